// Text files (file number 0): UTF-8 lines on disk, UTF-16 texts in the game.
// Writing goes to a temporary file that replaces the old one only once complete,
// so a crash or a full disk never leaves the score file half written.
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

enum class FileMode { Closed, Reading, Writing };

struct OpenFile {
  FileMode mode = FileMode::Closed;
  int fd = -1;
  // Reading: bytes fetched but not yet consumed.
  std::string buffer;
  size_t bufferPos = 0;
  bool atEnd = false;
  // Writing: the temporary file and where it goes when complete.
  std::string tempPath;
  std::string finalPath;
  bool failed = false;
};

OpenFile file0;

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
    // Only a file written, flushed and closed without a single error replaces the old one.
    bool ok = !f.failed && ::fsync(f.fd) == 0;
    ok = ::close(f.fd) == 0 && ok;
    ok = ok && ::rename(f.tempPath.c_str(), f.finalPath.c_str()) == 0;
    if (ok) {
      const std::string dir = f.finalPath.substr(0, f.finalPath.rfind('/') + 1);
      const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        ::fsync(dirFd);  // make the rename itself durable
        ::close(dirFd);
      }
    } else {
      ::unlink(f.tempPath.c_str());
    }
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
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return 0;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // mkstemp makes the file private; give it the usual permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file0.mode = FileMode::Writing;
  file0.fd = fd;
  file0.tempPath = temp;
  file0.finalPath = target;
  return 1;
}

int OpenTextFile(int file, const Text& path) {
  if (file != 0) return 0;
  CloseTextFile(0);
  const std::string target = ResolvePath(path);
  if (target.empty()) return 0;
  const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
  if (!f.failed && !WriteAll(f.fd, bytes.data(), bytes.size())) f.failed = true;
}
