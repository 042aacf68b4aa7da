// libFuzzer target: any bytes as the score file must read without a crash, and a table it
// the game could hold must survive a save and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "scores/scores.h"

// The reader's caption and pause need no window or clock here.
void SetWindowCaption(int, const Text&) {}
void SleepMs(int) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("quorvel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    harness::SetDataDirectory(d.string());
    return d.string();
  }();
  // Every input starts in an empty folder: the copies of earlier refused inputs would
  // otherwise take every copy name, and each later refused input would never be saved.
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
  {
    std::ofstream out(dir + "/quorvel.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  ResetGlobalState();
  LoadScoreTable();
  Text names[11];
  int32_t values[11];
  bool playable = true;  // a table the game itself could hold
  for (int i = 1; i <= 10; ++i) {
    names[i] = g.scoreName[i];
    values[i] = g.scoreValue[i];
    if (values[i] < 0 || values[i] > 99999 || names[i].size() > 3) playable = false;
    for (char16_t c : names[i])
      if (c < u'a' || c > u'z') playable = false;
  }
  if (!playable) return 0;
  SaveScoreTable();
  LoadScoreTable();
  for (int i = 1; i <= 10; ++i)
    if (g.scoreName[i] != names[i] || g.scoreValue[i] != values[i]) std::abort();
  return 0;
}
