// The headless game on a machine that refuses some or every thread: it plays on without the
// workers it could not have and shows the same pictures as with all of them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The title screen, a game started with Enter and a walk right through several rooms,
// pictures decoded ahead at each room change; shots of the title and along the walk.
const int kShots[] = {50, 300, 600, 900, 1200};

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> shots;
  std::string err;
};

Outcome Play(const fs::path& dir, const std::vector<std::string>& extraEnv) {
  fs::create_directories(dir);
  std::vector<std::string> argv = {QUORVEL_SHOT, "--seed", "7", "--hold", "28:100:104", "--hold",
                                   "205:200:1200", "--data-dir", dir.string()};
  for (int pass : kShots) {
    argv.push_back("--shot");
    argv.push_back(std::to_string(pass) + ":" + (dir / (std::to_string(pass) + ".png")).string());
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // The sanitizers' runtime need not come first: the refusing library is preloaded before it.
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) {
      env.push_back(std::string(*e) + ":verify_asan_link_order=0");
    } else if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) {
      env.push_back(*e);
    }
  }
  if (std::getenv("ASAN_OPTIONS") == nullptr) env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  for (const std::string& v : extraEnv) env.push_back(v);
  std::vector<char*> args, envp;
  for (std::string& s : argv) args.push_back(s.data());
  args.push_back(nullptr);
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const fs::path err = dir / "err.txt";
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Outcome run;
  pid_t pid = -1;
  if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  for (int pass : kShots) run.shots.push_back(Bytes(dir / (std::to_string(pass) + ".png")));
  run.err = Bytes(err);
  return run;
}

TEST(RefusedThreads, TheGamePlaysOnWithTheSamePictures) {
  const fs::path home = fs::temp_directory_path() / ("quorvel-threads-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const Outcome normal = Play(home / "normal", {});
  ASSERT_EQ(normal.exitCode, 0) << normal.err;
  for (const std::string& shot : normal.shots) ASSERT_FALSE(shot.empty());
  // No thread at all, and one given before the rest are refused.
  for (const char* given : {"0", "1"}) {
    SCOPED_TRACE(std::string("threads given: ") + given);
    const Outcome refused = Play(home / given, {std::string("LD_PRELOAD=") + QUORVEL_REFUSE_THREADS,
                                            std::string("QUORVEL_THREADS_GIVEN=") + given});
    EXPECT_EQ(refused.exitCode, 0) << refused.err;
    ASSERT_EQ(refused.shots.size(), normal.shots.size());
    for (size_t i = 0; i < normal.shots.size(); ++i) {
      EXPECT_TRUE(refused.shots[i] == normal.shots[i]) << "shot of pass " << kShots[i];
    }
  }
  fs::remove_all(home);
}

}  // namespace
