// What the benchmarks and quorvel-pace measure with, kept in one place so that their figures
// mean the same: CPU clocks, resident memory, percentiles, busy processes and temporary
// folders that go away with the run.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace measure {

// A run's first half second is left out of every pace figure: the screen's entry and its
// pictures' first draws.
constexpr size_t kFirstMeasuredPass = 31;

inline double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// The game's own thread, and the whole process with its decoding threads.
inline double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// A size line of /proc/self/status in MB: VmRSS resident now, VmHWM its peak since the last
// ResetPeakResident, RssFile the file-backed part.
inline double StatusMb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(f, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
  }
  return 0;
}
inline double ResidentMb() { return StatusMb("VmRSS"); }
inline double PeakResidentMb() { return StatusMb("VmHWM"); }
inline void ResetPeakResident() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

// The value at a fraction (0..1) of the sorted values, nearest rank; 0 when there is none.
inline double Percentile(std::vector<double> v, double fraction) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(fraction * double(v.size() - 1) + 0.5));
  return v[i];
}

// Processes that spin until StopBusy, and end on their own by an alarm should nobody stop
// them.
inline std::vector<pid_t> StartBusy(int count, unsigned seconds) {
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(seconds);
      volatile uint64_t x = 0;
      for (;;) x = x + 1;
    }
    if (pid > 0) pids.push_back(pid);
  }
  return pids;
}
inline void StopBusy(const std::vector<pid_t>& pids) {
  for (pid_t p : pids) kill(p, SIGKILL);
  for (pid_t p : pids) waitpid(p, nullptr, 0);
}

// A fresh folder under /tmp, removed with everything in it when this goes.
class TempFolder {
 public:
  explicit TempFolder(const char* name) {
    std::string tmpl = std::string("/tmp/") + name + "-XXXXXX";
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace measure
