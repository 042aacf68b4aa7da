// The score file on a real disk: its own rights, links, modes, temporary files and the
// copy kept of a refused file. Root ignores file modes, so the cases that depend on them
// run in a child process that has dropped to an ordinary user.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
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

constexpr int kCannotDrop = 77;

// Runs `body` as a user who is not root and gives its exit code: 0 when it recorded no
// failure, kCannotDrop when this machine cannot drop to another user.
int RunAsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return ::testing::Test::HasFailure() ? 1 : 0;
  }
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) return kCannotDrop;
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0)
      ::_exit(kCannotDrop);
    body();
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#define AS_ORDINARY_USER(...)                                                                \
  do {                                                                                       \
    const int code = RunAsOrdinaryUser(__VA_ARGS__);                                            \
    if (code == kCannotDrop) GTEST_SKIP() << "cannot run as a user who is not root here";    \
    EXPECT_EQ(code, 0) << "the failures above were found by the ordinary user's process";    \
  } while (0)

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

class ScoreFileRights : public score_test::ScoreFolder {
 protected:
  ScoreFileRights() : ScoreFolder("quorvel-rights-") {}

  fs::path Copy() const { return dir_ / "quorvel.dat.damaged"; }
};

// A save never goes around the file's own rights: whatever the folder allows, a file the
// player may not write keeps its bytes and its mode, and nothing appears beside it.
TEST_F(ScoreFileRights, FileThePlayerMayNotWriteIsNeverChanged) {
  AS_ORDINARY_USER([&] {
    struct Case {
      mode_t file, folder;
      bool damaged;
    };
    const Case cases[] = {
        {0444, 0755, false}, {0000, 0755, false}, {0444, 0555, false},
        {0000, 0555, false}, {0444, 0755, true},  {0400, 0755, true},
    };
    for (const Case& c : cases) {
      const std::string what = "file " + std::to_string(c.file) + " folder " + std::to_string(c.folder) +
                               (c.damaged ? " damaged" : "");
      ::chmod(dir_.c_str(), 0755);
      fs::remove(File());
      SaveTable(u"own", 5000);
      if (c.damaged) {
        std::string bytes = Bytes(File());
        bytes[0] ^= 0x01;
        PutBytes(File(), bytes);
      }
      const std::string before = Bytes(File());
      ASSERT_EQ(::chmod(File().c_str(), c.file), 0) << what;
      ASSERT_EQ(::chmod(dir_.c_str(), c.folder), 0) << what;
      ASSERT_NE(::access(File().c_str(), W_OK), 0) << what << ": the file should not be writable";

      LoadScoreTable();
      SetTable(u"new", 100);
      SaveScoreTable();
      SaveScoreTable();

      ::chmod(dir_.c_str(), 0755);
      ::chmod(File().c_str(), 0600);
      EXPECT_EQ(Bytes(File()), before) << what;
      ::chmod(File().c_str(), c.file);
      EXPECT_EQ(ModeOf(File()), c.file) << what;
      EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"}) << what;
    }
  });
}

// A file the player may read but not write still gives the table, and so the first
// initials entry cannot write the default table over the player's own.
TEST_F(ScoreFileRights, ReadOnlyFileIsStillRead) {
  AS_ORDINARY_USER([&] {
    for (mode_t mode : {0444, 0400}) {
      ::chmod(File().c_str(), 0600);
      SaveTable(u"me", 7000 + int32_t(mode));
      ASSERT_EQ(::chmod(File().c_str(), mode), 0);
      EXPECT_TRUE(ReadsAs(u"me", 7000 + int32_t(mode))) << mode;
      EXPECT_EQ(g.scoreName[1], u"me") << mode;
    }
  });
}

// A folder the player may not write, holding a file the player may: the file is rewritten
// in place, keeps its mode, and a longer old file (a good table with more after its 44
// lines) is cut to the new length.
TEST_F(ScoreFileRights, UnwritableFolderWithWritableFileStillSaves) {
  AS_ORDINARY_USER([&] {
    for (mode_t mode : {0600, 0640}) {
      ::chmod(dir_.c_str(), 0755);
      SaveTable(u"old", 9000);
      const std::string table = Bytes(File());
      PutBytes(File(), table + std::string(100000, 'x'));
      ASSERT_EQ(::chmod(File().c_str(), mode), 0);
      ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
      SaveTable(u"inp", 3000);
      EXPECT_TRUE(ReadsAs(u"inp", 3000)) << mode;
      EXPECT_LT(Bytes(File()).size(), table.size() + 100) << mode;
      EXPECT_EQ(ModeOf(File()), mode);
      EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"});
    }
    // In place, a refused file cannot be copied beside it, so it is not replaced.
    ::chmod(dir_.c_str(), 0755);
    PutBytes(File(), "garbage\r\n");
    ::chmod(dir_.c_str(), 0555);
    LoadScoreTable();
    SaveScoreTable();
    EXPECT_EQ(Bytes(File()), "garbage\r\n");
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"});
  });
}

TEST_F(ScoreFileRights, SymbolicLinkTargetIsWrittenAndTheLinkStays) {
  fs::create_directories(dir_ / "keep" / "deeper");
  struct Case {
    const char* what;
    std::string link;    // what quorvel.dat points at
    fs::path target;     // the file that must receive the table
    fs::path secondLink; // a link the first one points at, when not empty
  };
  const Case cases[] = {
      {"absolute", (dir_ / "keep" / "a.dat").string(), dir_ / "keep" / "a.dat", {}},
      {"relative", "keep/deeper/b.dat", dir_ / "keep" / "deeper" / "b.dat", {}},
      {"link to a link", "keep/c.dat", dir_ / "keep" / "deeper" / "c.dat", dir_ / "keep" / "c.dat"},
      {"dangling", "keep/new.dat", dir_ / "keep" / "new.dat", {}},
  };
  for (const Case& c : cases) {
    fs::remove(File());
    fs::create_symlink(c.link, File());
    if (!c.secondLink.empty()) fs::create_symlink("deeper/c.dat", c.secondLink);
    if (std::string(c.what) != "dangling") {
      PutBytes(c.target, "old\r\n");
      ::chmod(c.target.c_str(), 0604);
    }
    SaveTable(u"lnk", 2000);
    EXPECT_TRUE(fs::is_symlink(File())) << c.what;
    EXPECT_EQ(fs::read_symlink(File()).string(), c.link) << c.what;
    if (!c.secondLink.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.secondLink)) << c.what;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.target))) << c.what;
    if (std::string(c.what) != "dangling") {
      EXPECT_EQ(ModeOf(c.target), 0604u) << c.what;
    }
    EXPECT_TRUE(ReadsAs(u"lnk", 2000)) << c.what;
    for (const fs::path& d : {dir_, dir_ / "keep", dir_ / "keep" / "deeper"})
      for (const std::string& name : Entries(d))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << c.what << ": " << name;
  }
}

TEST_F(ScoreFileRights, ModeIsKeptAndANewFileFollowsTheUmask) {
  for (mode_t mode : {0600, 0640, 0604, 0666}) {
    PutBytes(File(), "old\r\n");
    ASSERT_EQ(::chmod(File().c_str(), mode), 0);
    SaveTable(u"mod", 1500);
    EXPECT_EQ(ModeOf(File()), mode);
    EXPECT_TRUE(ReadsAs(u"mod", 1500)) << mode;
  }
  for (mode_t mask : {022, 077}) {
    fs::remove(File());
    const mode_t old = ::umask(mask);
    SaveTable(u"new", 1500);
    ::umask(old);
    EXPECT_EQ(ModeOf(File()), 0666 & ~mask);
  }
}

// A save, failed or not, leaves no temporary file; one a crash left behind goes with the
// next save. A stray still locked belongs to a save in progress elsewhere and stays, and
// names that only look alike are the player's own.
TEST_F(ScoreFileRights, NoTemporaryFileIsLeftAndStraysAreRemoved) {
  for (const char* stray : {"quorvel.dat.tmp-Ab12Cd", "quorvel.dat.tmp-zzzzzz", "quorvel.dat.tmp-locked"})
    PutBytes(dir_ / stray, "half a tab");
  for (const char* own : {"quorvel.dat.tmp-longer1", "quorvel.dat.backup", "other.dat.tmp-Ab12Cd"})
    PutBytes(dir_ / own, "mine");
  const int held = ::open((dir_ / "quorvel.dat.tmp-locked").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  SaveTable(u"tmp", 1200);
  ::close(held);
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"other.dat.tmp-Ab12Cd", "quorvel.dat", "quorvel.dat.backup",
                                                     "quorvel.dat.tmp-locked", "quorvel.dat.tmp-longer1"}));
  SaveTable(u"tmp", 1300);  // now unlocked: a stray like any other
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"other.dat.tmp-Ab12Cd", "quorvel.dat", "quorvel.dat.backup",
                                                     "quorvel.dat.tmp-longer1"}));
  EXPECT_TRUE(ReadsAs(u"tmp", 1300));
}

// One flipped byte must not destroy a table without a trace: the refused file is copied
// byte for byte beside it before the first save replaces it, and only then.
TEST_F(ScoreFileRights, RefusedFileIsKeptBeforeTheFirstSaveReplacesIt) {
  SaveTable(u"bit", 8000);
  std::string damaged = Bytes(File());
  damaged[3] ^= 0x01;  // one bit of the cross-check line
  damaged += std::string("\0\xff\r\r\n\xc3", 6);  // bytes a line reader would not give back
  PutBytes(File(), damaged);
  ::chmod(File().c_str(), 0600);

  LoadScoreTable();
  ASSERT_TRUE(AllErr());
  EXPECT_FALSE(fs::exists(Copy()));  // reading alone keeps nothing
  g.scoreName[1] = u"new";
  SaveScoreTable();
  EXPECT_EQ(Bytes(Copy()), damaged);
  EXPECT_EQ(ModeOf(Copy()), 0600u);  // as private as the file it copies
  EXPECT_EQ(Bytes(File()).find(damaged), std::string::npos);

  // The file is good now: later saves leave the copy alone.
  PutBytes(Copy(), "the first copy");
  SaveScoreTable();
  EXPECT_EQ(Bytes(Copy()), "the first copy");
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"quorvel.dat", "quorvel.dat.damaged"}));

  // A later refused file is copied beside the earlier copy, which stays; the copy is made
  // with the first save of a run that read a refused file, whatever that run saw before.
  PutBytes(File(), "refused again\r\n");
  LoadScoreTable();
  SaveScoreTable();
  EXPECT_EQ(Bytes(Copy()), "the first copy");
  EXPECT_EQ(Bytes(dir_ / "quorvel.dat.damaged-2"), "refused again\r\n");
  EXPECT_NE(Bytes(File()), "refused again\r\n");
}

TEST_F(ScoreFileRights, GoodMissingOrEmptyFilesAreNotCopied) {
  LoadScoreTable();  // missing: the open creates it empty
  SaveScoreTable();
  PutBytes(File(), "\r\nwhatever\r\n");  // empty first line: the table is kept, nothing refused
  LoadScoreTable();
  SaveScoreTable();
  LoadScoreTable();  // good
  SaveScoreTable();
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"});
}

// Where no copy of a refused file can be made, the refused file itself is kept and the save
// says in one line that it stored nothing; a copy that can be made goes beside the others.
TEST_F(ScoreFileRights, RefusedBytesSurviveEveryWayTheCopyCanFail) {
  AS_ORDINARY_USER([&] {
    struct Case {
      const char* what;
      std::function<void()> arrange;
      bool saved;  // the new table replaced the refused file
    };
    const std::string damaged = "refused\r\nrows\r\n";
    const Case cases[] = {
        {"older copy read-only",
         [&] {
           PutBytes(Copy(), "older");
           ::chmod(Copy().c_str(), 0444);
         },
         true},
        {"copy target a folder", [&] { fs::create_directory(Copy()); }, true},
        {"folder read-only, file writable", [&] { ::chmod(dir_.c_str(), 0555); }, false},
        {"every copy name taken",
         [&] {
           PutBytes(Copy(), "older");
           for (int n = 2; n <= 5; ++n) PutBytes(dir_ / ("quorvel.dat.damaged-" + std::to_string(n)), "older");
         },
         false},
    };
    for (const Case& c : cases) {
      ::chmod(dir_.c_str(), 0755);
      for (const std::string& name : Entries(dir_)) {
        ::chmod((dir_ / name).c_str(), 0700);
        fs::remove_all(dir_ / name);
      }
      PutBytes(File(), damaged);
      LoadScoreTable();
      ASSERT_TRUE(AllErr()) << c.what;
      c.arrange();
      const std::vector<std::string> before = Entries(dir_);
      ::testing::internal::CaptureStderr();
      SaveScoreTable();
      const std::string said = ::testing::internal::GetCapturedStderr();
      ::chmod(dir_.c_str(), 0755);

      int holders = 0;
      for (const std::string& name : Entries(dir_))
        if (fs::is_regular_file(dir_ / name) && Bytes(dir_ / name) == damaged) ++holders;
      EXPECT_EQ(holders, 1) << c.what << ": the refused bytes must be kept exactly once";
      for (const std::string& name : before) {
        if (name != "quorvel.dat" && fs::is_regular_file(dir_ / name)) {
          EXPECT_EQ(Bytes(dir_ / name), "older") << c.what;
        }
      }
      EXPECT_EQ(Bytes(File()) != damaged, c.saved) << c.what;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.saved ? 0 : 1) << c.what << ": " << said;
      if (c.saved) {
        EXPECT_TRUE(fs::exists(dir_ / "quorvel.dat.damaged-2")) << c.what;
        LoadScoreTable();
        EXPECT_TRUE(AllErr()) << c.what;  // the table held in memory was stored
      }
    }
  });
}

// Something at the path that is not a regular file reads as a file that cannot be opened:
// start-up goes on at once with the table it has, and nothing there is touched, not even by
// a save. A pipe would otherwise block the first read for ever.
TEST_F(ScoreFileRights, WhatIsNotARegularFileIsNeitherReadNorWritten) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); },
       [&] { return fs::is_fifo(fs::symlink_status(File())); }},
      {"folder", [&] { fs::create_directory(File()); },
       [&] { return fs::is_directory(fs::symlink_status(File())) && fs::is_empty(File()); }},
      {"link to /dev/null", [&] { fs::create_symlink("/dev/null", File()); },
       [&] { return fs::is_symlink(File()) && fs::read_symlink(File()) == "/dev/null"; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(File());
    c.make();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(10);  // a hang ends the child, and the test fails
      SetTable(u"mem", 4000);
      LoadScoreTable();
      const bool kept = TableIs(u"mem", 4000);
      ::testing::internal::CaptureStderr();
      SaveScoreTable();
      ::testing::internal::GetCapturedStderr();
      ::_exit(kept ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << c.what << ": start-up hung";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << c.what << ": the table changed";
    EXPECT_TRUE(c.unchanged()) << c.what;
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"}) << c.what;
  }
}

// Two games saving into one folder at once: every save that says nothing went wrong has
// replaced the file, every other one has said so, and the file always reads as one whole
// table of one of the two, never as a missing one.
TEST_F(ScoreFileRights, TwoGamesSavingAtOnceLoseNoSave) {
  constexpr int kSaves = 300;
  SaveTable(u"aaa", 10000);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_MOVED_FROM), 0);
  // A stored save is the rename of its own temporary file, whose name no other save has:
  // events about different names are never merged, as back-to-back ones about one name
  // may be. The queue is drained as the games run, so it does not overflow.
  int stored = 0;
  bool overflowed = false;
  const auto drain = [&] {
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if ((e->mask & IN_Q_OVERFLOW) != 0) overflowed = true;
        if ((e->mask & IN_MOVED_FROM) != 0 && e->len > 0 && std::string(e->name).rfind("quorvel.dat.tmp-", 0) == 0)
          ++stored;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
  };

  struct Game {
    pid_t pid;
    fs::path said;
  };
  std::vector<Game> games;
  std::fflush(stdout);
  for (const char16_t* name : {u"aaa", u"bbb"}) {
    const fs::path said = dir_ / ".." / (dir_.filename().string() + "-" + char(name[0]) + ".err");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, 2);
      for (int k = 1; k <= kSaves; ++k) SaveTable(name, 10000 + k * 10);
      ::_exit(0);
    }
    games.push_back({pid, said});
  }
  // A third game keeps starting meanwhile: it never sees anything but a whole table.
  int reads = 0, refused = 0, missed = 0;
  for (bool running = true; running;) {
    SetTable(u"zzz", 5);
    LoadScoreTable();
    ++reads;
    if (AllErr()) ++refused;
    if (TableIs(u"zzz", 5)) ++missed;
    drain();
    running = false;
    for (const Game& game : games) running = running || ::waitpid(game.pid, nullptr, WNOHANG) == 0;
  }
  for (const Game& game : games) ::waitpid(game.pid, nullptr, 0);
  drain();
  ::close(watch);
  int failed = 0;
  for (const Game& game : games) {
    const std::string said = Bytes(game.said);
    failed += int(std::count(said.begin(), said.end(), '\n'));
    fs::remove(game.said);
  }
  if (!overflowed) {
    EXPECT_EQ(stored + failed, 2 * kSaves) << stored << " saves stored, " << failed << " said they failed";
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(refused, 0) << "of " << reads << " reads";
  EXPECT_EQ(missed, 0) << "of " << reads << " reads showed no table";
  SetTable(u"zzz", 5);
  LoadScoreTable();
  EXPECT_TRUE(TableIs(u"aaa", 10000 + kSaves * 10) || TableIs(u"bbb", 10000 + kSaves * 10));
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"quorvel.dat"});
}

}  // namespace
