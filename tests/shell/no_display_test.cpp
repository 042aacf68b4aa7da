// The real executable on a machine without a display: one line, exit code 1, at once,
// and nothing written. Run as a child process with no display variables and no driver forced.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string err, out;
  double seconds = 0;
};

std::string Drain(int fd) {
  std::string all;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, size_t(n));
  ::close(fd);
  return all;
}

Outcome RunGame(const fs::path& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
        name == "SDL_AUDIODRIVER" || name == "HOME" || name == "XDG_DATA_HOME")
      continue;
    env.push_back(var);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);

  int err[2], out[2];
  if (::pipe(err) != 0 || ::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
  std::string exe = QUORVEL_EXE;
  char* argv[] = {exe.data(), nullptr};
  Outcome o;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(err[0]);
    ::close(out[0]);
    return o;
  }
  o.err = Drain(err[0]);
  o.out = Drain(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

TEST(NoDisplay, TheGameSaysSoAtOnceAndWritesNothing) {
  const fs::path home = fs::temp_directory_path() / ("quorvel-nodisplay-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const Outcome o = RunGame(home);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.out, "");
  // Exactly one line, ours: no library chatter before or after it.
  EXPECT_EQ(o.err.rfind("quorvel: ", 0), 0u) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_EQ(o.err.back(), '\n');
  // Within 0.2 s on an idle machine; the bound leaves room for a loaded or sanitized run
  // and still catches the old start-up, which slept 508 ms before trying the window.
  EXPECT_LT(o.seconds, 0.5);
  EXPECT_TRUE(fs::is_empty(home)) << "the game wrote into its home folder";
  fs::remove_all(home);
}

}  // namespace
