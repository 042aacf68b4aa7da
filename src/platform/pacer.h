// The frame pacer's decisions, apart from any clock so that they can be checked with made-up
// times. Internal to the platform layer.
//
// Mend: the game counts every duration in passes, so passes must come 60 a second whatever
// the display does, not one per refresh. Our own clock sets that pace: each present waits
// for a deadline that moves on by a 60th of a second. Only where the display refreshes at
// exactly 60 Hz is vsync left on, and then it paces instead; once it keeps missing retraces
// (a busy machine) or keeps not waiting at all, it has to go and the clock takes over.
#pragma once

#include <cstdint>

namespace pace {

using Ns = int64_t;  // a steady clock's nanoseconds
constexpr Ns kPeriod = 1000000000LL / 60;
constexpr Ns kNoWait = -1;
constexpr Ns kCatchUp = 8 * kPeriod;  // further behind than this is a stall, not made up
// A present with vsync that comes under three quarters of a period after the last did not
// wait for a retrace; one over one and a half periods missed one.
constexpr Ns kEarlyInterval = kPeriod * 3 / 4;
constexpr Ns kMissedInterval = kPeriod * 3 / 2;
// Vsync is given up when the last kVsyncWindow presents hold this many misses (a display
// that is not 60 Hz after all) or this many early ones (a driver whose vsync does not wait).
constexpr int kVsyncWindow = 32;  // two bits each in a 64-bit history
constexpr int kMissesToDrop = 3;
constexpr int kEarliesToDrop = 8;

class Pacer {
 public:
  // Start afresh (after a pause or a new screen): the next present is not waited for.
  void Reset() {
    started_ = false;
    history_ = 0;
  }
  // Vsync paces presents (a 60 Hz display with vsync on) or our clock does.
  void UseVsync(bool on) {
    if (on != vsync_) Reset();
    vsync_ = on;
    if (on) dropVsync_ = false;
  }
  bool Vsync() const { return vsync_; }
  // After presents with vsync missed retraces or did not wait for them too often.
  bool DropVsync() const { return dropVsync_; }

  // Right before the present: the moment to present at, or kNoWait.
  Ns BeforePresent(Ns now) {
    if (vsync_) return kNoWait;
    if (!started_) {
      started_ = true;
      deadline_ = now;
      return kNoWait;
    }
    deadline_ += kPeriod;
    if (now > deadline_ + kCatchUp) {
      // Far behind (a stall): start afresh rather than rush to catch up.
      deadline_ = now;
      return kNoWait;
    }
    // Behind by a few slow passes or presents (a busy machine): no wait, and the passes
    // after them catch up with the deadlines, so a second still holds 60 passes.
    return now < deadline_ ? deadline_ : kNoWait;
  }

  // Right after the present returned: a moment to wait for (vsync that did not wait), or kNoWait.
  Ns AfterPresent(Ns now) {
    if (!vsync_) return kNoWait;
    if (!started_) {
      started_ = true;
      deadline_ = now;
      return kNoWait;
    }
    const Ns interval = now - deadline_;
    const bool early = interval < kEarlyInterval;
    const bool missed = interval > kMissedInterval;
    history_ = (history_ << 2) | (early ? 1u : 0u) | (missed ? 2u : 0u);
    int earlies = 0, misses = 0;
    for (int i = 0; i < kVsyncWindow; ++i) {
      earlies += int((history_ >> (2 * i)) & 1u);
      misses += int((history_ >> (2 * i + 1)) & 1u);
    }
    if (misses >= kMissesToDrop || earlies >= kEarliesToDrop) dropVsync_ = true;
    if (early) {
      deadline_ += kPeriod;  // the retrace it should have waited for
      return deadline_;
    }
    deadline_ = now;
    return kNoWait;
  }

 private:
  bool vsync_ = false;
  bool dropVsync_ = false;
  bool started_ = false;
  Ns deadline_ = 0;  // clock: the last present's deadline; vsync: the last retrace
  uint64_t history_ = 0;
};

}  // namespace pace
