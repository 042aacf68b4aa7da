// Frame pacing and the millisecond sleep. The game counts every duration in passes, so the
// pace must be 60 passes a second whatever the display does (see internal_pace.h).
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/internal_gfx.h"
#include "platform/internal_pace.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

pace::Pacer pacer;

pace::Ns Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void WaitUntil(pace::Ns deadline) {
  if (deadline == pace::kNoWait) return;
  for (;;) {
    const pace::Ns left = deadline - Now();
    if (left <= 0) return;
    if (left > 2000000) {
      // Sleep the bulk; the last millisecond or so is spun for accuracy.
      std::this_thread::sleep_for(std::chrono::nanoseconds(left - 1000000));
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace

namespace gfx {

void ResetPacing() { pacer.Reset(); }

void UsePresentVsync(bool on) { pacer.UseVsync(on); }
bool PacedByVsync() { return pacer.Vsync(); }
bool VsyncMustGo() { return pacer.Vsync() && pacer.DropVsync(); }

void PaceBeforePresent() {
  if (VirtualClock()) {
    ++Harness().virtualPresents;
    return;
  }
  WaitUntil(pacer.BeforePresent(Now()));
}

void PaceAfterPresent() {
  if (VirtualClock()) return;
  WaitUntil(pacer.AfterPresent(Now()));
}

}  // namespace gfx

void SleepMs(int ms) {
  gfx::HarnessState& h = gfx::Harness();
  if (h.configured) h.sleepLog.push_back(ms);
  if (ms <= 0) return;
  if (gfx::VirtualClock()) {
    h.sleptMs += ms;
    return;
  }
  SDL_Delay(Uint32(ms));
  pacer.Reset();  // a pause is not a late frame
}
