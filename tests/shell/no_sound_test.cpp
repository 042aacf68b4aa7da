// The real executable in a real X server (Xvfb) on a machine with no sound device: it says so
// in one line of its own, with nothing from the sound libraries, and plays on; with SDL's disk
// driver the title music is written out as before. Skipped where Xvfb is missing or the
// machine may have a sound card, since then no start without a device can be arranged.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A sound card's node, or an ALSA configuration that may lead to one.
bool MachineMayHaveSound() {
  if (DIR* d = ::opendir("/dev/snd")) {
    bool card = false;
    while (const dirent* e = ::readdir(d)) card = card || std::strncmp(e->d_name, "pcmC", 4) == 0;
    ::closedir(d);
    if (card) return true;
  }
  if (fs::exists("/etc/asound.conf")) return true;
  std::error_code ec;
  return fs::is_directory("/etc/alsa/conf.d", ec) && !fs::is_empty("/etc/alsa/conf.d", ec);
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& cwd,
            const fs::path& out, const fs::path& err, int keepFd = -1) {
  std::vector<char*> args, envp;
  std::vector<std::string> a = argv, e = env;
  for (std::string& s : a) args.push_back(s.data());
  args.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  if (::posix_spawn(&pid, a[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Exit code, or -1 when the process had not ended within `seconds`.
int WaitFor(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class NoSound : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is missing";
    if (MachineMayHaveSound()) GTEST_SKIP() << "this machine may have a sound device";
    home_ = fs::temp_directory_path() / ("quorvel-nosound-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    // -displayfd: the server picks a free display itself, so runs side by side never collide.
    int display[2];
    ASSERT_EQ(::pipe(display), 0);
    xvfb_ = Spawn({xvfb, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                  {"PATH=/usr/bin:/bin"}, home_, home_ / "xvfb.out", home_ / "xvfb.err", display[1]);
    ::close(display[1]);
    ASSERT_GT(xvfb_, 0);
    std::string number;
    char c;
    while (::read(display[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(display[0]);
    ASSERT_FALSE(number.empty()) << Bytes(home_ / "xvfb.err");
    display_ = ":" + number;
  }
  void TearDown() override {
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      ::waitpid(xvfb_, nullptr, 0);
    }
    std::error_code ignored;
    if (!home_.empty()) fs::remove_all(home_, ignored);
  }

  struct Outcome {
    bool ranOn = false;  // still running after a second and a half
    int exitCode = -1;   // after SIGTERM
    std::string err;
  };

  // The game with nothing of this machine's sound setting: no sound server to find, no driver
  // forced unless `extra` names one.
  Outcome RunGame(const std::vector<std::string>& extra) const {
    std::vector<std::string> env;
    const char* dropped[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "HOME",
                             "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER",
                             "PIPEWIRE_REMOTE", "ALSA_CONFIG_PATH", "AUDIODEVICE"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('='));
      if (name == "ASAN_OPTIONS") {
        // Under the sanitizers: D-Bus and the X libraries SDL loads and unloads keep memory
        // to the end, and their leak report is not what this test reads.
        env.push_back(var + ":detect_leaks=0");
      } else if (std::none_of(std::begin(dropped), std::end(dropped), [&](const char* d) { return name == d; })) {
        env.push_back(var);
      }
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("HOME=" + home_.string());
    env.push_back("XDG_DATA_HOME=" + (home_ / "data").string());
    env.push_back("PULSE_SERVER=unix:" + (home_ / "no-server").string());  // and none is started
    for (const std::string& v : extra) env.push_back(v);
    Outcome o;
    const pid_t pid = Spawn({QUORVEL_EXE}, env, home_, home_ / "game.out", home_ / "game.err");
    if (pid <= 0) return o;
    o.ranOn = WaitFor(pid, 1.5) == -1;
    ::kill(pid, SIGTERM);  // as a window manager ending the session would
    o.exitCode = WaitFor(pid, 20);
    if (o.exitCode == -1) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    o.err = Bytes(home_ / "game.err");
    return o;
  }

  fs::path home_;
  pid_t xvfb_ = -1;
  std::string display_;
};

TEST_F(NoSound, OneLineSaysSoAndTheGameRuns) {
  const Outcome o = RunGame({});
  EXPECT_TRUE(o.ranOn);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.err.rfind("quorvel: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("sound"), std::string::npos) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

TEST_F(NoSound, TheDiskDriverStillGetsTheMusic) {
  const fs::path written = home_ / "sound.raw";
  const Outcome o = RunGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + written.string()});
  EXPECT_TRUE(o.ranOn);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.err.find("quorvel:"), std::string::npos) << o.err;  // SDL's own notice of the driver is all
  const std::string samples = Bytes(written);
  EXPECT_GT(samples.size(), 44100u) << "less than a quarter of a second of sound";
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](char b) { return b != 0; })) << "only silence";
}

}  // namespace
