// Text files (file number 0): UTF-8 lines on disk, UTF-16 texts in the game.
// A save normally goes to a temporary file that replaces the old one only once complete,
// so a crash or a full disk never leaves the score file half written. It never goes
// around the file's own rights: a file the player may not write is left alone.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pwd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/harness.h"
#include "platform/platform.h"

namespace {

// A longer line is cut here and the rest of it skipped, so a huge file cannot exhaust memory.
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kReadChunk = 8192;

std::string dataDirectoryOverride;

std::string ToUtf8(const Text& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are refused,
// and every byte that does not start a valid sequence becomes one U+FFFD.
Text FromUtf8(const std::string& bytes) {
  Text out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(char16_t(b));
      ++i;
      continue;
    }
    int length = 0;
    uint32_t c = 0, lowest = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, c = b & 0x1F, lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, c = b & 0x0F, lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, c = b & 0x07, lowest = 0x10000;
    }
    bool valid = length > 0 && i + size_t(length) <= n;
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char t = s[i + size_t(k)];
      if ((t & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (t & 0x3F);
    }
    if (valid && (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(u'\xFFFD');
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(char16_t(0xD800 + (c >> 10)));
      out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(char16_t(c));
    }
    i += size_t(length);
  }
  return out;
}

void MakeDirectories(const std::string& dir) {
  // mkdir -p: each prefix in turn; existing folders are fine.
  for (size_t slash = dir.find('/', 1); ; slash = dir.find('/', slash + 1)) {
    const std::string prefix = dir.substr(0, slash);
    if (!prefix.empty()) ::mkdir(prefix.c_str(), 0755);
    if (slash == std::string::npos) break;
  }
}

std::string DataDirectory() {
  if (!dataDirectoryOverride.empty()) return dataDirectoryOverride;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;  // relative values are to be ignored
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    base = std::string(home) + "/.local/share";
  }
  return base + "/quorvel";
}

// "\quorvel.dat" is the game's data root; other backslashes are folder separators.
std::string ResolvePath(const Text& path) {
  std::string p = ToUtf8(path);
  if (p.find('\0') != std::string::npos) return {};
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == u'\\') {
    const std::string dir = DataDirectory();
    if (dir.empty()) return {};
    const std::string full = dir + p;
    MakeDirectories(full.substr(0, full.rfind('/')));
    return full;
  }
  return p;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its last part's symbolic links are followed: a save writes
// the link's target and leaves the link itself alone. Empty for a loop of links.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || size_t(n) >= link.size()) return {};
    link.resize(size_t(n));
    path = link[0] == '/' ? link : path.substr(0, path.rfind('/') + 1) + link;
  }
  return {};
}

// Temporary files are named after the file they replace, with this between name and tag.
constexpr char kTempInfix[] = ".tmp-";
constexpr size_t kTempTagLength = 6;  // mkstemp's XXXXXX

// Removes temporary files a crashed save left beside `path`. A save in progress holds a
// lock on its temporary file, so another running game's save is never disturbed.
void RemoveStrayTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + kTempInfix;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  const int dirFd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + kTempTagLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(d);
}

// How a save will store its bytes, decided before anything is written.
struct SavePlan {
  std::string finalPath;  // the file itself, links followed
  std::string tempPath;   // empty: the file is rewritten in place
  int tempFd = -1;
  int inPlaceFd = -1;  // the existing file, open for writing
};

void DropPlan(SavePlan& plan) {
  if (plan.tempFd >= 0) {
    ::close(plan.tempFd);
    ::unlink(plan.tempPath.c_str());
  }
  if (plan.inPlaceFd >= 0) ::close(plan.inPlaceFd);
  plan = SavePlan{};
}

// False when the file can be neither created nor emptied; then nothing has been touched.
// `newMode` is the mode of a file that does not exist yet; an existing file keeps its own.
bool PlanSave(const std::string& target, mode_t newMode, SavePlan& plan) {
  plan = SavePlan{};
  plan.finalPath = FollowLinks(target);
  if (plan.finalPath.empty()) return false;
  const char* path = plan.finalPath.c_str();
  struct stat st {};
  const bool exists = ::lstat(path, &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return false;  // a folder or a device is never replaced
    // The file's own rights decide, whatever the folder allows.
    plan.inPlaceFd = ::open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (plan.inPlaceFd < 0) return false;
  }
  RemoveStrayTemps(plan.finalPath);
  // A rename would cut a hard link; the file is then rewritten in place.
  if (exists && st.st_nlink > 1) return true;
  std::string temp = plan.finalPath + kTempInfix + std::string(kTempTagLength, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return exists;  // a folder that takes no new file: in place, if the file is there
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::flock(fd, LOCK_EX | LOCK_NB);  // in use: no other save removes it as a stray
  bool same = true;
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
    same = ::fchown(fd, st.st_uid, st.st_gid) == 0;
  same = same && ::fchmod(fd, exists ? (st.st_mode & 07777) : newMode) == 0;
  if (!same && exists) {
    // The replacement could not have the file's owner or mode: rewrite it in place instead.
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
  }
  plan.tempFd = fd;
  plan.tempPath = temp;
  return true;
}

// Stores `bytes` as planned. Only a temporary file written, flushed and closed without a
// single error replaces the old file.
bool FinishSave(SavePlan& plan, const std::string& bytes) {
  bool ok = false;
  if (plan.tempFd >= 0) {
    ok = WriteAll(plan.tempFd, bytes.data(), bytes.size()) && ::fsync(plan.tempFd) == 0;
    ok = ::close(plan.tempFd) == 0 && ok;
    plan.tempFd = -1;
    ok = ok && ::rename(plan.tempPath.c_str(), plan.finalPath.c_str()) == 0;
    if (ok) {
      const int dirFd = ::open(FolderOf(plan.finalPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        ::fsync(dirFd);  // make the rename itself durable
        ::close(dirFd);
      }
    } else {
      ::unlink(plan.tempPath.c_str());
    }
  } else if (plan.inPlaceFd >= 0) {
    // Written over from the start and then cut to length: a write that fails part-way
    // leaves a file that fails its check, never one that passes with wrong rows.
    ok = ::lseek(plan.inPlaceFd, 0, SEEK_SET) == 0 && WriteAll(plan.inPlaceFd, bytes.data(), bytes.size()) &&
         ::ftruncate(plan.inPlaceFd, off_t(bytes.size())) == 0 && ::fsync(plan.inPlaceFd) == 0;
  }
  DropPlan(plan);
  return ok;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

enum class FileMode { Closed, Reading, Writing };

struct OpenFile {
  FileMode mode = FileMode::Closed;
  int fd = -1;
  // Reading: bytes fetched but not yet consumed.
  std::string buffer;
  size_t bufferPos = 0;
  bool atEnd = false;
  // Writing: the lines so far, stored by CloseTextFile.
  std::string pending;
  SavePlan plan;
};

OpenFile file0;

// Ensures at least one unread byte is buffered; false at the end of the file.
bool FillBuffer(OpenFile& f) {
  if (f.bufferPos < f.buffer.size()) return true;
  if (f.atEnd) return false;
  f.buffer.resize(kReadChunk);
  f.bufferPos = 0;
  for (;;) {
    const ssize_t n = ::read(f.fd, f.buffer.data(), kReadChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f.buffer.clear();
      f.atEnd = true;
      return false;
    }
    f.buffer.resize(size_t(n));
    return true;
  }
}

}  // namespace

namespace harness {
void SetDataDirectory(const std::string& dir) { dataDirectoryOverride = dir; }
}  // namespace harness

void CloseTextFile(int file) {
  if (file != 0 || file0.mode == FileMode::Closed) return;
  OpenFile& f = file0;
  if (f.mode == FileMode::Writing) {
    FinishSave(f.plan, f.pending);
  } else {
    ::close(f.fd);  // also drops the lock
  }
  f = OpenFile{};
}

int CreateTextFile(int file, const Text& path) {
  if (file != 0) return 0;
  CloseTextFile(0);
  const std::string target = ResolvePath(path);
  if (target.empty()) return 0;
  if (!PlanSave(target, NewFileMode(), file0.plan)) return 0;
  file0.mode = FileMode::Writing;
  return 1;
}

int OpenTextFile(int file, const Text& path) {
  if (file != 0) return 0;
  CloseTextFile(0);
  const std::string target = ResolvePath(path);
  if (target.empty()) return 0;
  int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A file the player may read but not write is still read.
  if (fd < 0) fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // No sharing: a file held open elsewhere counts as not openable.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return 0;
  }
  file0.mode = FileMode::Reading;
  file0.fd = fd;
  return 1;
}

int CopyTextFile(const Text& from, const Text& to) {
  const std::string source = ResolvePath(from);
  const std::string target = ResolvePath(to);
  if (source.empty() || target.empty()) return 0;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return 0;
  struct stat st {};
  std::string bytes;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
  char chunk[kReadChunk];
  while (ok) {
    const ssize_t n = ::read(in, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(chunk, size_t(n));
  }
  ::close(in);
  SavePlan plan;
  // A new copy is as private as the file it copies.
  if (!ok || !PlanSave(target, st.st_mode & 0777, plan)) return 0;
  return FinishSave(plan, bytes) ? 1 : 0;
}

Text ReadTextLine(int file) {
  if (file != 0 || file0.mode != FileMode::Reading) return {};
  OpenFile& f = file0;
  std::string line;
  bool cut = false;
  while (FillBuffer(f)) {
    const char c = f.buffer[f.bufferPos++];
    if (c == '\n' || c == '\0') break;
    if (c == '\r') {
      if (FillBuffer(f) && f.buffer[f.bufferPos] == '\n') ++f.bufferPos;
      break;
    }
    if (line.size() < kMaxLineBytes) {
      line.push_back(c);
    } else {
      cut = true;
    }
  }
  if (cut) {
    // Do not leave half a character at the cut: find the last lead byte and drop an incomplete tail.
    size_t start = line.size();
    for (int back = 0; start > 0 && back < 3 && (static_cast<unsigned char>(line[start - 1]) & 0xC0) == 0x80; ++back) --start;
    if (start > 0) {
      const auto b = static_cast<unsigned char>(line[start - 1]);
      const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (need > line.size() - (start - 1)) line.resize(start - 1);
    }
  }
  return FromUtf8(line);
}

void WriteTextLine(int file, const Text& line) {
  if (file != 0 || file0.mode == FileMode::Closed) return;
  OpenFile& f = file0;
  const std::string bytes = ToUtf8(line) + "\r\n";
  if (f.mode == FileMode::Reading) {
    // A file opened for reading is written where reading has got to.
    const off_t logical = ::lseek(f.fd, 0, SEEK_CUR) - off_t(f.buffer.size() - f.bufferPos);
    if (::lseek(f.fd, logical, SEEK_SET) < 0) return;
    f.buffer.clear();
    f.bufferPos = 0;
    f.atEnd = false;
    WriteAll(f.fd, bytes.data(), bytes.size());
    return;
  }
  f.pending += bytes;  // stored whole by CloseTextFile
}
