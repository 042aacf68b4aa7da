// Frame pacing and the millisecond sleep. The game counts every duration in passes, so the
// pace must be 60 passes a second whatever the display does: vsync only stops tearing.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/internal_gfx.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kPeriod =
    std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL / 60));

bool started = false;
Clock::time_point lastDeadline;

void WaitUntil(Clock::time_point deadline) {
  for (;;) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return;
    if (left > std::chrono::milliseconds(2)) {
      // Sleep the bulk; the last millisecond or so is spun for accuracy.
      std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace

namespace gfx {

void ResetPacing() { started = false; }

void PaceFrame() {
  if (VirtualClock()) {
    ++Harness().virtualPresents;
    return;
  }
  const auto now = Clock::now();
  if (!started) {
    started = true;
    lastDeadline = now;
    return;
  }
  const auto next = lastDeadline + kPeriod;
  if (now > next + 2 * kPeriod) {
    // Far behind (a long sleep, a stall): start afresh rather than rush to catch up.
    lastDeadline = now;
    return;
  }
  WaitUntil(next);
  lastDeadline = next;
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
}
