// Frame pacing and the millisecond sleep. The game counts every duration in passes, so the
// pace must be 60 passes a second whatever the display does (see pacer.h).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/harness_state.h"
#include "platform/pacer.h"
#include "platform/timing.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

pace::Pacer pacer;

pace::Ns Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// How early a sleep must end so that the rest can be spun. A quiet machine wakes a
// sleeper within tens of microseconds; a busy one only at its next scheduler tick, a few
// milliseconds on. So the margin follows how late wake-ups have lately been.
constexpr pace::Ns kMinMargin = 1000000, kMaxMargin = 5000000;
pace::Ns margin = kMinMargin;

void WaitUntil(pace::Ns deadline) {
  if (deadline == pace::kNoWait) return;
  const pace::Ns wake = deadline - margin;
  pace::Ns now = Now();
  if (wake > now) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(wake - now));
    now = Now();
    const pace::Ns late = now - wake;
    if (late + kMinMargin / 2 > margin) {
      margin = std::min(kMaxMargin, late + kMinMargin / 2);
    } else {
      margin = std::max(kMinMargin, margin - margin / 100);
    }
  }
  // The last stretch is spun: giving up the processor now could cost a whole tick.
  while (Now() < deadline) {
  }
}

}  // namespace

namespace gfx {

void ResetPacing() { pacer.Reset(); }

void UsePresentVsync(bool on) { pacer.UseVsync(on); }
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
