// The real executable in a real X server (Xvfb) on a machine with no sound device: it says so
// in one line of its own, with nothing from the sound libraries, and plays on; with SDL's disk
// driver the title music is written out as before. Skipped where Xvfb is missing or the
// machine may have a sound card, since then no start without a device can be arranged.
// A sound card's node that this user may not open is arranged in a mount namespace of the
// game's own, which takes root; without it those tests are skipped.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

// A /dev/snd holding one playback node, pcmC0D0p, as the game alone sees it.
struct FakeCard {
  const char* what;
  unsigned major, minor;
  mode_t mode;
  uid_t user;  // the game runs as this user (and its group of the same number)
  bool opens;  // whether that user can open the node for playing: checked before the game starts
};

// Like Spawn, but in a mount namespace of its own in which /dev is a tmpfs of links to the
// real entries plus the card's /dev/snd, and as the card's user. Nothing of it is seen outside
// the namespace. -1 with `why` when that cannot be arranged here.
pid_t SpawnWithCard(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const fs::path& cwd, const fs::path& out, const fs::path& err, const FakeCard& card,
                    std::string* why) {
  // Everything the child needs is made here: between fork and exec it only makes system calls.
  const fs::path realDev = cwd / "real-dev";
  fs::create_directories(realDev);
  std::vector<std::string> targets, links;
  for (const fs::directory_entry& e : fs::directory_iterator("/dev")) {
    targets.push_back((realDev / e.path().filename()).string());
    links.push_back(e.path().string());
  }
  const std::string node = "/dev/snd/pcmC0D0p";
  const std::string realDevPath = realDev.string(), cwdPath = cwd.string(), outPath = out.string(),
                    errPath = err.string();
  std::vector<std::string> a = argv, e = env;
  std::vector<char*> args, envp;
  for (std::string& s : a) args.push_back(s.data());
  args.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *why = "no pipe";
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    int step = 0;
    const auto fail = [&](int at) {
      const int what[2] = {at, errno};
      (void)!::write(report[1], what, sizeof what);
      ::_exit(127);
    };
    // Private first: nothing mounted below may reach the machine's own /dev.
    if (::unshare(CLONE_NEWNS) != 0) fail(step);
    ++step;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail(step);
    ++step;
    if (::mount("/dev", realDevPath.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) fail(step);
    ++step;
    if (::mount("tmpfs", "/dev", "tmpfs", MS_NOSUID, "mode=755") != 0) fail(step);
    ++step;
    for (size_t i = 0; i < links.size(); ++i) {
      if (::symlink(targets[i].c_str(), links[i].c_str()) != 0) fail(step);
    }
    ++step;
    if (::mkdir("/dev/snd", 0755) != 0 ||
        ::mknod(node.c_str(), S_IFCHR | card.mode, makedev(card.major, card.minor)) != 0 ||
        ::chmod(node.c_str(), card.mode) != 0)
      fail(step);
    ++step;
    if (::chdir(cwdPath.c_str()) != 0) fail(step);
    ++step;
    if (card.user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(card.user) != 0 || ::setuid(card.user) != 0))
      fail(step);
    ++step;
    const int fd = ::open(node.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const bool opened = fd >= 0 || errno == EBUSY;
    if (fd >= 0) ::close(fd);
    if (opened != card.opens) fail(step);
    ++step;
    const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int r = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || r < 0 || ::dup2(o, 1) < 0 || ::dup2(r, 2) < 0) fail(step);
    ++step;
    ::execve(args[0], args.data(), envp.data());
    fail(step);
  }
  ::close(report[1]);
  int what[2] = {0, 0};
  const ssize_t got = pid > 0 ? ::read(report[0], what, sizeof what) : -1;
  ::close(report[0]);
  if (pid > 0 && got == 0) return pid;  // the report pipe closed at exec
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  static const char* const steps[] = {"a mount namespace", "a private mount tree", "a second view of /dev",
                                      "a tmpfs over /dev", "links to /dev",  "the fake node",
                                      "the working folder", "the user",     "a node as arranged",
                                      "the output files",  "the program"};
  *why = pid <= 0 ? std::string("no fork")
                  : std::string("cannot arrange ") + steps[std::min<size_t>(size_t(what[0]), std::size(steps) - 1)] +
                        " (" + std::strerror(what[1]) + ")";
  return -1;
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
    std::string unarranged;  // why the fake card could not be set up
  };

  // The game with nothing of this machine's sound setting: no sound server to find, no driver
  // forced unless `extra` names one; with `card`, it sees that card's node in /dev/snd.
  Outcome RunGame(const std::vector<std::string>& extra, const FakeCard* card = nullptr) const {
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
    pid_t pid = -1;
    if (card == nullptr) {
      pid = Spawn({QUORVEL_EXE}, env, home_, home_ / "game.out", home_ / "game.err");
    } else {
      // The game's folders become the card's user's.
      std::error_code ignored;
      (void)!::chown(home_.c_str(), card->user, card->user);
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(home_, ignored))
        (void)!::lchown(e.path().c_str(), card->user, card->user);
      pid = SpawnWithCard({QUORVEL_EXE}, env, home_, home_ / "game.out", home_ / "game.err", *card, &o.unarranged);
    }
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

void ExpectOneLine(const std::string& err) {
  EXPECT_EQ(err.rfind("quorvel: ", 0), 0u) << err;
  EXPECT_NE(err.find("sound"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(NoSound, OneLineSaysSoAndTheGameRuns) {
  // An empty SDL_AUDIODRIVER asks for no driver, as if it were not set.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"SDL_AUDIODRIVER="}}) {
    SCOPED_TRACE(extra.empty() ? "no driver variable" : "an empty SDL_AUDIODRIVER");
    const Outcome o = RunGame(extra);
    EXPECT_TRUE(o.ranOn);
    EXPECT_EQ(o.exitCode, 0);
    ExpectOneLine(o.err);
  }
}

// A playback node that this user cannot open is no device: still the one line.
TEST_F(NoSound, ANodeThisUserMayNotOpenIsNoDevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "a fake /dev/snd needs root (a mount namespace)";
  constexpr uid_t kNobody = 65534;
  const FakeCard cards[] = {
      {"no driver behind the node (ENXIO)", 116, 16, 0660, 0, false},
      {"not in the node's group, as outside the audio group or away from the seat (EACCES)", 116, 16, 0660,
       kNobody, false},
  };
  for (const FakeCard& card : cards) {
    SCOPED_TRACE(card.what);
    const Outcome o = RunGame({}, &card);
    if (!o.unarranged.empty()) GTEST_SKIP() << o.unarranged;
    EXPECT_TRUE(o.ranOn);
    EXPECT_EQ(o.exitCode, 0);
    ExpectOneLine(o.err);
  }
}

// Where a node opens, a device may be there: ALSA is still tried (here it finds no card).
TEST_F(NoSound, ANodeThatOpensStillLeadsToAlsa) {
  if (::geteuid() != 0) GTEST_SKIP() << "a fake /dev/snd needs root (a mount namespace)";
  const FakeCard card{"a node anyone may open (the null device's numbers)", 1, 3, 0666, 65534, true};
  const Outcome o = RunGame({}, &card);
  if (!o.unarranged.empty()) GTEST_SKIP() << o.unarranged;
  EXPECT_TRUE(o.ranOn);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_NE(o.err.find("ALSA"), std::string::npos) << o.err;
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
