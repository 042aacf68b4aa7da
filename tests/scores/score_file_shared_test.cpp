// The score file shared with other games and programs at the same moment: locks held
// elsewhere, tables saved or damaged after this game read its own, files rewritten in
// place, huge files, copies cut short, and what a save that stores nothing says.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/score_folder.h"
#include "scores/scores.h"

namespace fs = std::filesystem;

namespace {

using score_test::Bytes;
using score_test::Entries;
using score_test::kNobody;
using score_test::PutBytes;

// Another program holding a flock on `path` for `ms`, from when the constructor returns.
class LockHolder {
 public:
  LockHolder(const fs::path& path, int how, int ms) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    std::fflush(stdout);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, how) != 0) ::_exit(1);
      const char one = 1;
      if (::write(ready[1], &one, 1) != 1) ::_exit(1);
      ::usleep(useconds_t(ms) * 1000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    held_ = ::read(ready[0], &got, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Wait(); }
  bool held() const { return held_; }
  void Wait() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// Runs `body` as another game would, in a process of its own, and waits for it.
void AsAnotherGame(const std::function<void()>& body) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  ::waitpid(pid, nullptr, 0);
}

class ScoreFileShared : public score_test::ScoreFolder {
 protected:
  ScoreFileShared() : ScoreFolder("quorvel-shared-") {}
  // A finished game's initials entry on the game-over screen, which saves the table.
  void EnterInitials(int32_t score) const {
    harness::Reset();
    harness::Configure({});
    harness::SetDataDirectory(dir_.string());
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    harness::HoldKey(KEY_K, 0, 1 << 30);
    g.playerScore = score;
    RunGameOverScreen();
    harness::ClearKeyScript();
  }
  static std::string Said(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
  }

  fs::path Copy(int n = 1) const {
    return dir_ / (n == 1 ? std::string("quorvel.dat.damaged") : "quorvel.dat.damaged-" + std::to_string(n));
  }
  void Damage() const {
    std::string bytes = Bytes(File());
    bytes[2] ^= 0x01;
    PutBytes(File(), bytes);
  }
};

// A file another program or game holds for a moment is waited for, not taken for a missing
// one (which would show the default table); readers never shut each other out.
TEST_F(ScoreFileShared, AFileHeldElsewhereIsWaitedForAndReadersShareIt) {
  struct Case {
    const char* what;
    int how, ms;
  };
  const Case cases[] = {
      {"locked by a writer for a moment", LOCK_EX, 300},
      {"read by another game all along", LOCK_SH, 2500},
  };
  for (const Case& c : cases) {
    SaveTable(u"own", 9000);
    LockHolder other(File(), c.how, c.ms);
    ASSERT_TRUE(other.held()) << c.what;
    EXPECT_TRUE(ReadsAs(u"own", 9000)) << c.what;
  }
}

// A save adds its row to the table the file holds when it saves: a table this game could
// not read at its start, or that another game stored after it, is never lost to the
// default or "err" rows this game showed.
TEST_F(ScoreFileShared, ASaveKeepsATableThisGameDidNotRead) {
  struct Case {
    const char* what;
    std::function<void()> beforeStart, afterStart;
    std::vector<std::string> entries;
  };
  std::unique_ptr<LockHolder> lock;
  const auto othersTable = [] { AsAnotherGame([] { SaveTable(u"own", 9000); }); };
  const Case cases[] = {
      {"locked elsewhere through the whole start",
       [&] {
         othersTable();
         lock = std::make_unique<LockHolder>(File(), LOCK_EX, 2600);
       },
       [&] { lock.reset(); },
       {"quorvel.dat"}},
      {"missing at the start, saved by another game since", [] {}, othersTable, {"quorvel.dat"}},
      {"damaged at the start, saved by another game since (which kept a copy)",
       [&] { PutBytes(File(), "damaged\r\n"); },
       othersTable,
       {"quorvel.dat", "quorvel.dat.damaged"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Entries(dir_)) fs::remove(dir_ / name);
    ResetGlobalState();
    SetTable(u"dfl", 600);
    c.beforeStart();
    LoadScoreTable();
    c.afterStart();
    EnterInitials(8955);  // between rows 4 (8960) and 5 (8950) of the other table
    EXPECT_EQ(g.scoreName[5], u"kkk");
    SetTable(u"zzz", 5);
    LoadScoreTable();
    for (int i = 1; i <= 10; ++i) {
      const int32_t want = i < 5 ? 9000 - 10 * i : i == 5 ? 8955 : 9000 - 10 * (i - 1);
      EXPECT_EQ(g.scoreName[i], i == 5 ? u"kkk" : u"own") << i;
      EXPECT_EQ(g.scoreValue[i], want) << i;
    }
    EXPECT_EQ(Entries(dir_), c.entries);
  }
}

// Whether a save keeps a copy is decided from the file it replaces, not from what the game
// read at its start; bytes already kept in a copy spend no further copy.
TEST_F(ScoreFileShared, TheCopyIsDecidedFromTheFileTheSaveReplaces) {
  // Damaged while the game ran.
  SaveTable(u"own", 9000);
  LoadScoreTable();
  Damage();
  const std::string damaged = Bytes(File());
  SaveTable(u"new", 5000);
  EXPECT_EQ(Bytes(Copy()), damaged);
  EXPECT_TRUE(ReadsAs(u"new", 5000));

  // Two games read one damaged file; the second saves the first one's good table: no copy.
  fs::remove(Copy());
  PutBytes(File(), "damaged\r\n");
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(stdout);
  const pid_t second = ::fork();
  if (second == 0) {
    LoadScoreTable();
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(1);
    SaveScoreTable();
    ::_exit(0);
  }
  SetTable(u"zzz", 5);
  LoadScoreTable();
  EXPECT_TRUE(AllErr());
  SaveScoreTable();
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  ::waitpid(second, nullptr, 0);
  EXPECT_EQ(Bytes(Copy()), "damaged\r\n");
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"quorvel.dat", "quorvel.dat.damaged"}));

  // The same damaged bytes once more: the copy there already holds them.
  PutBytes(File(), "damaged\r\n");
  LoadScoreTable();
  SaveScoreTable();
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"quorvel.dat", "quorvel.dat.damaged"}));
  EXPECT_NE(Bytes(File()), "damaged\r\n");
}

// A file rewritten in place (here, one with a second hard link) is not written while
// another game reads it; a reader that keeps it too long makes the save fail and say so,
// and the old file stays whole.
TEST_F(ScoreFileShared, InPlaceSaveWaitsForReaders) {
  SaveTable(u"old", 9000);
  fs::create_hard_link(File(), dir_ / "second-name");
  {
    LockHolder reader(File(), LOCK_SH, 300);
    ASSERT_TRUE(reader.held());
    EXPECT_EQ(Said([] { SaveTable(u"new", 5000); }), "");
  }
  EXPECT_TRUE(ReadsAs(u"new", 5000));
  EXPECT_EQ(Bytes(dir_ / "second-name"), Bytes(File()));  // still one file
  const std::string before = Bytes(File());
  std::string said;
  {
    LockHolder reader(File(), LOCK_SH, 2600);
    ASSERT_TRUE(reader.held());
    said = Said([] { SaveTable(u"lst", 3000); });
  }
  EXPECT_EQ(Bytes(File()), before);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(File().string()), std::string::npos) << said;
  EXPECT_NE(said.find("locked"), std::string::npos) << said;
}

// The bytes this process has read, by the kernel's count.
int64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The peak resident memory since `ResetPeakMemory`, in KiB.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
int64_t PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// A huge file (one endless line) is refused after a bounded read, and the copy its save
// keeps is streamed: the bytes stay, the memory does not grow with them.
TEST_F(ScoreFileShared, AHugeFileIsReadBoundedAndCopiedInChunks) {
  constexpr size_t kHuge = size_t(64) << 20;
  {
    std::ofstream out(File(), std::ios::binary);
    const std::string chunk(1 << 20, 'x');
    for (size_t n = 0; n < kHuge; n += chunk.size()) out << chunk;
  }
  const int64_t before = BytesReadSoFar();
  ASSERT_GE(before, 0);
  LoadScoreTable();
  const int64_t read = BytesReadSoFar() - before;
  EXPECT_TRUE(AllErr());
  EXPECT_LT(read, int64_t(1) << 20) << "bytes read to refuse a file of " << kHuge;

  std::fflush(stdout);
  const pid_t saver = ::fork();
  if (saver == 0) {
    ResetPeakMemory();
    const int64_t start = PeakMemoryKiB();
    SaveScoreTable();
    const int64_t grown = PeakMemoryKiB() - start;
    ::_exit(start > 0 && grown < 16 * 1024 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(saver, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save's memory grew by 16 MiB or more";
  EXPECT_EQ(fs::file_size(Copy()), kHuge);
  EXPECT_EQ(Bytes(Copy()), std::string(kHuge, 'x'));
  SetTable(u"zzz", 5);
  LoadScoreTable();
  EXPECT_TRUE(AllErr());
}

// A copy cut short by a kill leaves a temporary file; the next save sweeps it, as it sweeps
// its own. One still locked belongs to a copy in progress and stays.
TEST_F(ScoreFileShared, CopiesCutShortLeaveNothingBehind) {
  for (const char* stray : {"quorvel.dat.damaged.tmp-Ab12Cd", "quorvel.dat.damaged-3.tmp-Zz99Yy",
                            "quorvel.dat.damaged-2.tmp-locked"})
    PutBytes(dir_ / stray, "part of a copy");
  const int held = ::open((dir_ / "quorvel.dat.damaged-2.tmp-locked").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SaveTable(u"tmp", 1200);
  ::close(held);
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"quorvel.dat", "quorvel.dat.damaged-2.tmp-locked"}));

  // A real kill in the middle of copying a large damaged file.
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    const std::string chunk(1 << 20, 'y');
    for (int n = 0; n < 64; ++n) out << chunk;
  }
  std::fflush(stdout);
  const pid_t saver = ::fork();
  if (saver == 0) {
    LoadScoreTable();
    SaveScoreTable();
    ::_exit(0);
  }
  bool sawTemp = false;
  for (int waited = 0; waited < 20000 && !sawTemp; ++waited) {
    for (const std::string& name : Entries(dir_))
      if (name.rfind("quorvel.dat.damaged.tmp-", 0) == 0) sawTemp = true;
    if (!sawTemp) ::usleep(100);
  }
  ::kill(saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  if (!sawTemp) GTEST_SKIP() << "the copy was over before it could be cut short";
  SaveScoreTable();
  for (const std::string& name : Entries(dir_)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// A save that stores nothing says, in its one line, which file, why, and what to do.
TEST_F(ScoreFileShared, ASaveThatStoresNothingSaysWhereWhyAndWhatToDo) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"five copies kept already",
       [&] {
         for (int n = 1; n <= 5; ++n) PutBytes(Copy(n), "older " + std::to_string(n));
         PutBytes(File(), "damaged\r\n");
       },
       {"five copies", "-5", "remove the copies"}},
      {"no room for the file",
       [&] {
         rlimit small{64, 64};
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       {"File too large", "free some space"}},
      {"a folder at the path",
       [&] { fs::create_directory(File()); },
       {"not a regular file", "move it away"}},
  };
  for (const Case& c : cases) {
    for (const std::string& name : Entries(dir_)) fs::remove_all(dir_ / name);
    std::fflush(stdout);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t game = ::fork();
    if (game == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      ::dup2(out[1], 2);
      c.arrange();
      LoadScoreTable();
      SaveScoreTable();
      ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    ::close(out[0]);
    ::waitpid(game, nullptr, 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find(File().string()), std::string::npos) << c.what << ": " << said;
    for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
  }
}

TEST_F(ScoreFileShared, AReadOnlyFolderIsNamedAsTheCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to drop to another user";
  PutBytes(File(), "damaged\r\n");
  ::chown(File().c_str(), kNobody, kNobody);
  ::chmod(dir_.c_str(), 0555);
  std::fflush(stdout);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t game = ::fork();
  if (game == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(77);
    ::dup2(out[1], 2);
    LoadScoreTable();
    SaveScoreTable();
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(game, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop to another user";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(File().string()), std::string::npos) << said;
  EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
  EXPECT_NE(said.find("writable"), std::string::npos) << said;
  EXPECT_EQ(Bytes(File()), "damaged\r\n");
}

}  // namespace
