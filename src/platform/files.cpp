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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

// A longer line is cut here and the rest of it skipped, so a huge file cannot exhaust memory.
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kReadChunk = 8192;
// Mend: reads are bounded. A file open for reading gives no byte past this: the score table
// is 44 short lines, so a file that goes on further is damaged, refused as quickly as a small one.
constexpr size_t kMaxReadBytes = 256 * 1024;
// Mend: a lock in the way, on the file or its folder, is waited for this long (a save takes
// milliseconds), rather than a reader failing at once.
constexpr int kLockWaitMs = 2000;

std::string dataDirectoryOverride;

// What went wrong in the last file operation that failed, for the message that reports it.
int lastFileError = 0;
constexpr int kNotRegular = -1;  // something other than a regular file is at the path
constexpr int kTaken = -2;       // a copy's name already holds other bytes

bool Fail(int error) {
  lastFileError = error;
  return false;
}
int Failed(int error) {
  lastFileError = error;
  return 0;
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
    if (home == nullptr || home[0] != '/') {  // a relative one, too: it would follow the current folder
      const passwd* pw = ::getpwuid(::getuid());
      home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.local/share";
  }
  return base + "/quorvel";
}

// "\quorvel.dat" is the game's data root; other backslashes are folder separators.
std::string ResolvePath(const Text& path, bool makeFolders = true) {
  std::string p = Utf16ToUtf8(path);
  if (p.find('\0') != std::string::npos) return {};
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == u'\\') {
    const std::string dir = DataDirectory();
    if (dir.empty()) return {};
    const std::string full = dir + p;
    if (makeFolders) MakeDirectories(full.substr(0, full.rfind('/')));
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

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Saves into one folder take turns, also between processes: while a save holds the folder's
// lock nobody else sweeps, creates or renames there, so two games saving at once never take
// each other's temporary file for a stray and each stores a whole table. A save nested in
// another (the copy of a refused file) shares the lock its process already holds.
struct HeldFolder {
  struct stat id;
  int fd;
  int depth;
};
std::vector<HeldFolder> heldFolders;
// Waits, briefly, for a lock on `fd` (LOCK_SH or LOCK_EX). False, with errno set, when
// someone keeps a lock in the way for longer. On a file system that takes no locks nobody
// holds one: true.
bool WaitForLock(int fd, int how) {
  for (int waited = 0; ::flock(fd, how | LOCK_NB) != 0;) {
    if (errno == EINTR) continue;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
    if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return false;
    ::usleep(2000);
    waited += 2;
  }
  return true;
}

// The same, noting the cause when it fails.
bool LockFile(int fd, int how) { return WaitForLock(fd, how) || Fail(errno); }

// The held folder's descriptor, or -1 when it cannot be locked: the save then goes on
// without, guarded by its temporary file's own lock.
int LockFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat id {};
  if (::fstat(fd, &id) != 0) {
    ::close(fd);
    return -1;
  }
  for (HeldFolder& h : heldFolders) {
    if (SameFile(h.id, id)) {
      ::close(fd);
      ++h.depth;
      return h.fd;
    }
  }
  if (!WaitForLock(fd, LOCK_EX)) {
    ::close(fd);
    return -1;
  }
  heldFolders.push_back({id, fd, 1});
  return fd;
}

void UnlockFolder(int fd) {
  for (size_t i = 0; i < heldFolders.size(); ++i) {
    if (heldFolders[i].fd != fd || --heldFolders[i].depth > 0) continue;
    ::close(fd);  // drops the lock
    heldFolders.erase(heldFolders.begin() + ptrdiff_t(i));
    return;
  }
}

// A temporary file of `base` or of a file named after it ("base.damaged-2"): the name, then
// optionally a dot and letters, digits or dashes, then the infix and mkstemp's tag.
bool IsTempName(const std::string& name, const std::string& base) {
  const size_t infix = sizeof kTempInfix - 1;
  if (name.size() < base.size() + infix + kTempTagLength || name.compare(0, base.size(), base) != 0) return false;
  const size_t at = name.size() - kTempTagLength - infix;
  if (name.compare(at, infix, kTempInfix) != 0) return false;
  for (size_t i = at + infix; i < name.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  if (at == base.size()) return true;
  if (name[base.size()] != '.' || at == base.size() + 1) return false;
  for (size_t i = base.size() + 1; i < at; ++i)
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0 && name[i] != '-') return false;
  return true;
}

// Removes temporary files a crashed save or copy left beside `path`. A save in progress
// holds a lock on its temporary file, so another running game's save is never disturbed.
void RemoveStrayTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string base = path.substr(path.rfind('/') + 1);
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  const int dirFd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (!IsTempName(name, base)) continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, named {};
    // Removed only while it is the very file locked here: the name may have gone to a new one.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
      ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(d);
}

// A new temporary file beside `path`, locked, in `temp`; -1 when the folder takes none.
int MakeTemp(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = path + kTempInfix + std::string(kTempTagLength, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
      Fail(errno);
      return -1;
    }
    // Between its creation and the lock another game's sweep may have taken it for a stray
    // and removed it: it is used only when locked here and still under its name.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool noLocks = !locked && errno != EWOULDBLOCK && errno != EINTR;  // a file system without flock
    struct stat held {}, named {};
    if ((locked || noLocks) && ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
        ::lstat(temp.c_str(), &named) == 0 && SameFile(held, named))
      return fd;
    ::close(fd);  // whoever holds it removes it
  }
  Fail(EAGAIN);
  return -1;
}

// How a save will store its bytes, decided before anything is written.
struct SavePlan {
  std::string finalPath;  // the file itself, links followed
  std::string tempPath;   // empty: the file is rewritten in place
  int tempFd = -1;
  int inPlaceFd = -1;  // the existing file, open for writing
  int folderFd = -1;   // the folder's lock, while held
};

void DropPlan(SavePlan& plan) {
  if (plan.tempFd >= 0) {
    ::unlink(plan.tempPath.c_str());  // still ours: it is locked and the folder too
    ::close(plan.tempFd);
  }
  if (plan.inPlaceFd >= 0) ::close(plan.inPlaceFd);
  if (plan.folderFd >= 0) UnlockFolder(plan.folderFd);
  plan = SavePlan{};
}

// False when the file can be neither created nor emptied; then nothing has been touched.
// `newMode` is the mode of a file that does not exist yet; an existing file keeps its own.
bool PlanSave(const std::string& target, mode_t newMode, SavePlan& plan) {
  plan = SavePlan{};
  plan.finalPath = FollowLinks(target);
  if (plan.finalPath.empty()) return Fail(ELOOP);
  plan.folderFd = LockFolder(FolderOf(plan.finalPath));
  const char* path = plan.finalPath.c_str();
  struct stat st {};
  const bool exists = ::lstat(path, &st) == 0;
  if ((!exists && errno != ENOENT) || (exists && !S_ISREG(st.st_mode))) {
    Fail(exists ? kNotRegular : errno);
    DropPlan(plan);  // a folder or a device is never replaced
    return false;
  }
  if (exists) {
    // Mend: the file's own rights decide, whatever the folder allows: a file the player may
    // not write is never replaced.
    plan.inPlaceFd = ::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (plan.inPlaceFd < 0) {
      Fail(errno);
      DropPlan(plan);
      return false;
    }
  }
  RemoveStrayTemps(plan.finalPath);
  // A rename would cut a hard link; the file is then rewritten in place.
  if (exists && st.st_nlink > 1) return true;
  std::string temp;
  const int fd = MakeTemp(plan.finalPath, temp);
  if (fd < 0) {
    if (!exists) DropPlan(plan);
    return exists;  // a folder that takes no new file: in place, if the file is there
  }
  bool same = true;
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
    same = ::fchown(fd, st.st_uid, st.st_gid) == 0;
  same = same && ::fchmod(fd, exists ? (st.st_mode & 07777) : newMode) == 0;
  if (!same && exists) {
    // The replacement could not have the file's owner or mode: rewrite it in place instead.
    ::unlink(temp.c_str());
    ::close(fd);
    return true;
  }
  plan.tempFd = fd;
  plan.tempPath = temp;
  return true;
}

void SyncFolderOf(const std::string& path) {
  const int dirFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // make the rename itself durable
    ::close(dirFd);
  }
}

// Stores `bytes` as planned.
// Mend: a save goes through a temporary file and a rename, so a crash or a full disk never
// leaves the score file half written. Only a temporary file written and flushed without a
// single error replaces the old file; it stays locked until it has its final name, and not longer.
bool FinishSave(SavePlan& plan, const std::string& bytes) {
  bool ok = false;
  if (plan.tempFd >= 0) {
    ok = (WriteAll(plan.tempFd, bytes.data(), bytes.size()) || Fail(errno)) &&
         (::fsync(plan.tempFd) == 0 || Fail(errno)) &&
         (::rename(plan.tempPath.c_str(), plan.finalPath.c_str()) == 0 || Fail(errno));
    if (ok) {
      ::close(plan.tempFd);  // readers wait for its lock
      plan.tempFd = -1;
      SyncFolderOf(plan.finalPath);
    }
  } else if (plan.inPlaceFd >= 0) {
    // Readers hold a shared lock while they read, so the file is rewritten only while nobody
    // reads it and read only once it is whole again. Written over from the start and then
    // cut to length: a write that fails part-way leaves a file that fails its check, never
    // one that passes with wrong rows.
    ok = LockFile(plan.inPlaceFd, LOCK_EX) && (::lseek(plan.inPlaceFd, 0, SEEK_SET) == 0 || Fail(errno)) &&
         (WriteAll(plan.inPlaceFd, bytes.data(), bytes.size()) || Fail(errno)) &&
         (::ftruncate(plan.inPlaceFd, off_t(bytes.size())) == 0 || Fail(errno));
    if (ok) ::flock(plan.inPlaceFd, LOCK_UN);  // whole again: readers need not wait for the flush
    ok = ok && (::fsync(plan.inPlaceFd) == 0 || Fail(errno));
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
  // Reading: bytes fetched but not yet consumed, and how many were fetched in all.
  std::string buffer;
  size_t bufferPos = 0;
  size_t fetched = 0;
  bool atEnd = false;
  // Writing: the lines so far, stored by CloseTextFile.
  std::string pending;
  SavePlan plan;
};

// File 0, and file 1 to read a file while file 0 is being written.
constexpr int kFiles = 2;
OpenFile files[kFiles];

OpenFile* FileNumbered(int file) { return file >= 0 && file < kFiles ? &files[file] : nullptr; }

// Ensures at least one unread byte is buffered; false at the end of the file.
bool FillBuffer(OpenFile& f) {
  if (f.bufferPos < f.buffer.size()) return true;
  if (f.atEnd) return false;
  const size_t want = std::min(kReadChunk, kMaxReadBytes - f.fetched);
  f.buffer.resize(kReadChunk);
  f.bufferPos = 0;
  for (;;) {
    const ssize_t n = want == 0 ? 0 : ::read(f.fd, f.buffer.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      f.buffer.clear();
      f.atEnd = true;
      return false;
    }
    f.buffer.resize(size_t(n));
    f.fetched += size_t(n);
    return true;
  }
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error.
ssize_t ReadFully(int fd, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, data + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += size_t(n);
  }
  return ssize_t(got);
}

constexpr size_t kCopyChunk = 64 * 1024;

// True when the two open files hold the same bytes, read from where each stands.
bool SameBytes(int a, int b) {
  std::vector<char> x(kCopyChunk), y(kCopyChunk);
  for (;;) {
    const ssize_t n = ReadFully(a, x.data(), x.size());
    const ssize_t m = ReadFully(b, y.data(), y.size());
    if (n < 0 || m < 0 || n != m || std::memcmp(x.data(), y.data(), size_t(n)) != 0) return false;
    if (n == 0) return true;
  }
}

}  // namespace

namespace harness {
void SetDataDirectory(const std::string& dir) { dataDirectoryOverride = dir; }
}  // namespace harness

int CloseTextFile(int file) {
  OpenFile* f = FileNumbered(file);
  if (f == nullptr || f->mode == FileMode::Closed) return 0;
  bool ok = true;
  if (f->mode == FileMode::Writing) {
    ok = FinishSave(f->plan, f->pending);
  } else {
    ::close(f->fd);  // also drops the lock
  }
  *f = OpenFile{};
  return ok ? 1 : 0;
}

void DiscardTextFile(int file) {
  OpenFile* f = FileNumbered(file);
  if (f == nullptr || f->mode != FileMode::Writing) {
    CloseTextFile(file);
    return;
  }
  DropPlan(f->plan);
  *f = OpenFile{};
}

void ReportProblem(const Text& text) {
  const std::string line = "quorvel: " + Utf16ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

Text DescribeFileError() {
  const int e = lastFileError;
  const std::string reason = e > 0 ? std::strerror(e) : "";
  std::string out;
  switch (e) {
    case 0: out = "no cause was given"; break;
    case kNotRegular: out = "something that is not a regular file is there (move it away)"; break;
    case kTaken: out = "a file of that name already holds other bytes"; break;
    case EACCES:
    case EPERM: out = reason + " (make the file and its folder writable for you)"; break;
    case EROFS: out = reason + " (keep the game's data on a disk you may write: set XDG_DATA_HOME)"; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: out = reason + " (free some space on that disk)"; break;
    case EWOULDBLOCK: out = "another program keeps the file locked (close it)"; break;
    case ELOOP: out = reason + " (mend the symbolic links on the way to it)"; break;
    case ENOENT:
      out = dataDirectoryOverride.empty() && DataDirectory().empty()
                ? "no home folder is known (set HOME or XDG_DATA_HOME to a full path)"
                : reason + " (make sure its folder can be created)";
      break;
    default: out = reason; break;
  }
  return FromUtf8(out);
}

Text ResolveFilePath(const Text& path) { return FromUtf8(ResolvePath(path, false)); }

int CreateTextFile(int file, const Text& path) {
  lastFileError = 0;
  OpenFile* f = FileNumbered(file);
  if (f == nullptr) return 0;
  CloseTextFile(file);
  const std::string target = ResolvePath(path);
  if (target.empty()) {
    Fail(ENOENT);
    return 0;
  }
  if (!PlanSave(target, NewFileMode(), f->plan)) return 0;
  f->mode = FileMode::Writing;
  return 1;
}

int OpenTextFile(int file, const Text& path) {
  lastFileError = 0;
  OpenFile* f = FileNumbered(file);
  if (f == nullptr) return 0;
  CloseTextFile(file);
  const std::string target = ResolvePath(path);
  if (target.empty()) return Failed(ENOENT);
  // Mend: only a regular file is read: a pipe would block the first read for ever, and a device
  // or a folder holds no table. Looked at before the open, which could already block or
  // act on a device, and again after it, for what was put there in between.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Failed(kNotRegular);
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(target.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  // A file the player may read but not write is still read.
  if (fd < 0) fd = ::open(target.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return Failed(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failed(kNotRegular);
  }
  // Mend: readers share the file. A file rewritten in place is locked while it is written, and
  // a save's temporary file until it has the file's name: both are waited for, briefly.
  // A file some other program keeps locked for longer counts as not openable.
  if (!LockFile(fd, LOCK_SH)) {
    ::close(fd);
    return 0;
  }
  f->mode = FileMode::Reading;
  f->fd = fd;
  return 1;
}

int CopyTextFile(const Text& from, const Text& to) {
  lastFileError = 0;
  const std::string source = ResolvePath(from);
  const std::string target = ResolvePath(to);
  if (source.empty() || target.empty()) return Failed(ENOENT);
  const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return Failed(errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Failed(kNotRegular);
  }
  struct stat there {};
  const bool present = ::lstat(target.c_str(), &there) == 0;
  if (!present && errno != ENOENT) {
    Fail(errno);
    ::close(in);
    return 0;
  }
  if (present) {
    // Never replaces anything; a copy that holds these very bytes already is as good as a new one.
    bool same = false;
    if (S_ISREG(there.st_mode) && there.st_size == st.st_size) {
      const int out = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (out >= 0) {
        same = SameBytes(in, out);
        ::close(out);
      }
    }
    ::close(in);
    if (same) return 1;
    Fail(kTaken);
    return -1;
  }

  const int folderFd = LockFolder(FolderOf(target));
  std::string temp;
  const int fd = MakeTemp(target, temp);
  if (fd < 0) {
    ::close(in);
    if (folderFd >= 0) UnlockFolder(folderFd);
    return 0;
  }
  // A new copy is as private as the file it copies; its bytes go through in chunks, so a
  // huge file needs no more memory than a small one.
  bool ok = ::fchmod(fd, st.st_mode & 0777) == 0 || Fail(errno);
  std::vector<char> chunk(kCopyChunk);
  while (ok) {
    const ssize_t n = ReadFully(in, chunk.data(), chunk.size());
    if (n < 0) ok = Fail(errno);
    if (n <= 0) break;
    ok = WriteAll(fd, chunk.data(), size_t(n)) || Fail(errno);
  }
  ::close(in);
  ok = ok && (::fsync(fd) == 0 || Fail(errno));
  bool taken = false;
  if (ok) {
    // Given its name only where nothing has appeared under it meanwhile.
    ok = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    if (ok) {
      temp.clear();  // the copy's name now
    } else if (errno == EINVAL || errno == ENOSYS) {
      ok = ::link(temp.c_str(), target.c_str()) == 0;  // a file system without that rename
    }
    if (!ok) {
      taken = errno == EEXIST;
      Fail(taken ? kTaken : errno);
    }
  }
  if (!temp.empty()) ::unlink(temp.c_str());
  ::close(fd);
  if (ok) SyncFolderOf(target);
  if (folderFd >= 0) UnlockFolder(folderFd);
  return ok ? 1 : taken ? -1 : 0;
}

Text ReadTextLine(int file) {
  OpenFile* fp = FileNumbered(file);
  if (fp == nullptr || fp->mode != FileMode::Reading) return {};
  OpenFile& f = *fp;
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
  OpenFile* fp = FileNumbered(file);
  if (fp == nullptr || fp->mode == FileMode::Closed) return;
  OpenFile& f = *fp;
  const std::string bytes = Utf16ToUtf8(line) + "\r\n";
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
