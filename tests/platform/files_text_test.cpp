#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The leading backslash stands for the data root: with the root at dir_ this names the same file
// as File().
const Text kScorePath = u"\\quorvel.dat";

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("quorvel-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    harness::SetDataDirectory(dir_.string());
  }
  void TearDown() override {
    // Some tests end with file 0 still open, so it is closed before its folder is removed. With
    // nothing open the call does no harm.
    CloseTextFile(0);
    harness::SetDataDirectory("");
    fs::remove_all(dir_);
  }

  fs::path File() const { return dir_ / "quorvel.dat"; }

  // The stream is a temporary, so it is flushed and closed when the statement ends, and the bytes
  // are in the file before the next call opens it.
  void WriteBytes(const std::string& bytes) const {
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  // A missing file gives an empty string too, just like an empty one.
  std::string ReadBytes() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directory order is unspecified, so a test that expects more than one name must sort the result
  // first.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(TextFiles, LineEndsAndUtf8Decoding) {
  struct Case {
    std::string bytes;
    std::vector<Text> lines;
  };
  // The explicit length 3 keeps the NUL, where a plain literal would end. "\xFF" and "b" are
  // separate literals because b would otherwise count as another hex digit.
  const Case cases[] = {
      {"a\r\nb", {u"a", u"b"}},
      {"a\rb", {u"a", u"b"}},
      {"a\nb", {u"a", u"b"}},
      {std::string("a\0b", 3), {u"a", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},  // LF then CR is two line ends
      {"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
      {"last line", {u"last line"}},
      {"", {}},
      {"\xC3\xA9t\xC3\xA9", {u"\u00E9t\u00E9"}},
      {"\xF0\x9F\x98\x80", {u"\U0001F600"}},
      {"\xEF\xBB\xBFx", {u"\uFEFFx"}},  // a byte-order mark is kept as it stands
      {"a\xFF" "b", {u"a\uFFFDb"}},
      {"\xE2\x82z", {u"\uFFFD\uFFFDz"}},         // cut sequence: one replacement per byte
      {"\xC0\xAF", {u"\uFFFD\uFFFD"}},           // overlong slash
      {"\xED\xA0\x80", {u"\uFFFD\uFFFD\uFFFD"}},  // encoded surrogate
      {"\xF4\x90\x80\x80", {u"\uFFFD\uFFFD\uFFFD\uFFFD"}},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    WriteBytes(c.bytes);
    OpenTextFile(0, kScorePath);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ReadTextLine(0), c.lines[i]) << "line " << i << " of case " << testing::PrintToString(c.bytes);
    }
    // At the end every further read is empty.
    EXPECT_EQ(ReadTextLine(0), u"") << testing::PrintToString(c.bytes);
    EXPECT_EQ(ReadTextLine(0), u"");
    CloseTextFile(0);
  }
}

TEST_F(TextFiles, OverlongLineIsCutAndItsRestSkipped) {
  std::string e;
  for (int i = 0; i < 3000; ++i) e += "\xC3\xA9";
  // Both long lines pass the 4096-byte limit: one has 10000 bytes, the other 1 + 3000 * 2 = 6001.
  // The single 'a' shifts the two-byte characters so that the limit falls inside one.
  WriteBytes(std::string(10000, 'x') + "\nnext\n" + "a" + e + "\r\nafter");
  OpenTextFile(0, kScorePath);
  EXPECT_EQ(ReadTextLine(0), Text(4096, u'x'));
  EXPECT_EQ(ReadTextLine(0), u"next");
  // 'a' and 2047 e-acute fill 4095 bytes; the character cut in half at the limit is dropped.
  EXPECT_EQ(ReadTextLine(0), u"a" + Text(2047, u'\u00E9'));
  EXPECT_EQ(ReadTextLine(0), u"after");
  EXPECT_EQ(ReadTextLine(0), u"");
}

TEST_F(TextFiles, WritesUtf8WithCrLfAndReadsItBack) {
  const std::vector<Text> lines = {u"abc", u"\u00E9\u20AC\U0001F600", u"", Text(u"x\0y", 3), u"\xD800z"};
  EXPECT_EQ(CreateTextFile(0, kScorePath), 1);
  for (const Text& l : lines) WriteTextLine(0, l);
  CloseTextFile(0);
  // The length is needed because of the NUL: 5 + 11 + 2 + 5 + 6 = 29 bytes. The lone surrogate has
  // no UTF-8 form and is written as U+FFFD, EF BF BD.
  EXPECT_EQ(ReadBytes(), std::string("abc\r\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n\r\nx\0y\r\n\xEF\xBF\xBDz\r\n", 29));

  OpenTextFile(0, kScorePath);
  EXPECT_EQ(ReadTextLine(0), u"abc");
  EXPECT_EQ(ReadTextLine(0), u"\u00E9\u20AC\U0001F600");
  EXPECT_EQ(ReadTextLine(0), u"");
  EXPECT_EQ(ReadTextLine(0), u"x");  // NUL ends a line
  EXPECT_EQ(ReadTextLine(0), u"y");
  EXPECT_EQ(ReadTextLine(0), u"\uFFFDz");
  EXPECT_EQ(ReadTextLine(0), u"");
  CloseTextFile(0);

  // Creating again empties the file.
  CreateTextFile(0, kScorePath);
  CloseTextFile(0);
  EXPECT_EQ(ReadBytes(), "");
}

TEST_F(TextFiles, NothingOpenMeansEmptyReadsAndNoWrites) {
  EXPECT_EQ(ReadTextLine(0), u"");
  WriteTextLine(0, u"lost");
  CloseTextFile(0);
  EXPECT_EQ(CreateTextFile(2, kScorePath), 0);  // only files 0 and 1 exist
  EXPECT_EQ(OpenTextFile(2, kScorePath), 0);
  EXPECT_EQ(OpenTextFile(-1, kScorePath), 0);
  WriteBytes("kept\r\n");
  OpenTextFile(0, kScorePath);
  EXPECT_EQ(ReadTextLine(1), u"");
  EXPECT_EQ(ReadTextLine(2), u"");
  EXPECT_EQ(ReadTextLine(0), u"kept");
  CloseTextFile(0);
  EXPECT_EQ(ReadTextLine(0), u"");
  EXPECT_TRUE(Entries() == std::vector<std::string>{"quorvel.dat"});
}

TEST_F(TextFiles, OpenCreatesMissingFileAndFolder) {
  const fs::path deeper = dir_ / "sub" / "deeper";
  harness::SetDataDirectory(deeper.string());
  // Opening a missing file succeeds and leaves an empty one, with both folder levels made on the
  // way.
  EXPECT_EQ(OpenTextFile(0, kScorePath), 1);
  EXPECT_EQ(ReadTextLine(0), u"");
  CloseTextFile(0);
  EXPECT_TRUE(fs::is_regular_file(deeper / "quorvel.dat"));
  EXPECT_EQ(fs::file_size(deeper / "quorvel.dat"), 0u);

  // Inner backslashes are folder separators.
  harness::SetDataDirectory(dir_.string());
  CreateTextFile(0, u"\\inner\\x.dat");
  WriteTextLine(0, u"1");
  CloseTextFile(0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "inner" / "x.dat"));
}

TEST_F(TextFiles, DataRootFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned. The old pointers
  // serve later only as null checks.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  harness::SetDataDirectory("");

  ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  OpenTextFile(0, kScorePath);
  CloseTextFile(0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "xdg" / "quorvel" / "quorvel.dat"));

  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", (dir_ / "home").c_str(), 1);
  OpenTextFile(0, kScorePath);
  CloseTextFile(0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "home" / ".local" / "share" / "quorvel" / "quorvel.dat"));

  // A variable that was absent is unset again rather than left empty. The checks above are EXPECT,
  // so a failure still gets here.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

// A relative HOME would put the file under whatever folder the game was started from: it is
// ignored, as a relative XDG_DATA_HOME is, for the home the user database gives. Run as a
// user whose home does not exist, so nothing is made anywhere.
TEST_F(TextFiles, RelativeHomeIsIgnored) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to run as a user whose home does not exist";
  harness::SetDataDirectory("");
  ::chmod(dir_.c_str(), 0777);  // the other user may make folders here
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    const std::string here = dir_.string();
    ::unsetenv("XDG_DATA_HOME");
    for (const char* home : {"relative", "./dot", ""}) {
      ::setenv("HOME", home, 1);
      if (::chdir(here.c_str()) != 0) ::_exit(77);
      CreateTextFile(0, kScorePath);
      WriteTextLine(0, u"x");
      CloseTextFile(0);
      OpenTextFile(0, kScorePath);
      CloseTextFile(0);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop to another user";
  EXPECT_TRUE(Entries().empty()) << Entries().front();
}

// A lock kept by another program beyond the brief wait counts as a file that cannot be opened.
TEST_F(TextFiles, FileHeldOpenElsewhereReadsEmpty) {
  WriteBytes("secret\r\n");
  const int other = ::open(File().c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  // A flock belongs to the open file description, so this second descriptor conflicts even within
  // one process. Closing it releases the lock.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(OpenTextFile(0, kScorePath), 0);
  EXPECT_EQ(ReadTextLine(0), u"");
  ::close(other);
  EXPECT_EQ(OpenTextFile(0, kScorePath), 1);
  EXPECT_EQ(ReadTextLine(0), u"secret");
}

TEST_F(TextFiles, CompletedWriteReplacesTheOldFile) {
  WriteBytes("old\r\n");
  CreateTextFile(0, kScorePath);
  WriteTextLine(0, u"new");
  EXPECT_EQ(ReadBytes(), "old\r\n");  // nothing changes until the file is complete
  CloseTextFile(0);
  EXPECT_EQ(ReadBytes(), "new\r\n");
  EXPECT_TRUE(Entries() == std::vector<std::string>{"quorvel.dat"});  // no temporary left behind
}

TEST_F(TextFiles, FailedWriteKeepsTheOldFile) {
  WriteBytes("old\r\n");
  // A file size limit makes the write fail part-way, like a full disk.
  struct sigaction ignore {}, previous {};
  // By default SIGXFSZ ends the process; when ignored, the write fails with an error instead.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. The first line alone
  // takes 200 + 2 bytes, well over 64.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  CreateTextFile(0, kScorePath);
  WriteTextLine(0, Text(200, u'n'));
  WriteTextLine(0, u"tail");
  CloseTextFile(0);

  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(ReadBytes(), "old\r\n");
  EXPECT_TRUE(Entries() == std::vector<std::string>{"quorvel.dat"});
}

TEST_F(TextFiles, UnwritablePlacesLeaveEverythingAsItWas) {
  // The data folder lies under a plain file, so nothing can be created there.
  std::ofstream(dir_ / "plain") << "x";
  // A path through a plain file fails even for root, which a test based on permissions would not.
  harness::SetDataDirectory((dir_ / "plain" / "sub").string());
  EXPECT_EQ(CreateTextFile(0, kScorePath), 0);
  WriteTextLine(0, u"lost");
  CloseTextFile(0);
  EXPECT_EQ(OpenTextFile(0, kScorePath), 0);
  EXPECT_EQ(ReadTextLine(0), u"");

  // The target cannot be replaced (it is a folder): nothing is written, no temporary file left.
  harness::SetDataDirectory(dir_.string());
  fs::create_directories(dir_ / "quorvel.dat" / "inside");
  EXPECT_EQ(CreateTextFile(0, kScorePath), 0);
  WriteTextLine(0, u"lost");
  CloseTextFile(0);
  EXPECT_TRUE(fs::is_directory(dir_ / "quorvel.dat" / "inside"));
  std::vector<std::string> names = Entries();
  std::sort(names.begin(), names.end());
  // The extra parentheses stop the macro from taking the comma in the braces as an argument
  // separator.
  EXPECT_TRUE(names == (std::vector<std::string>{"plain", "quorvel.dat"}));
}

}  // namespace
