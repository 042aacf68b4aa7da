// The frame pacer's decisions with made-up times: our clock holds 60 presents a second
// whatever a pass or a present costs, catches up after a late pass but not after a stall,
// and vsync keeps pacing only while it waits for each retrace and keeps up with it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pacer.h"

namespace {

using pace::kPeriod;
using pace::Ns;

constexpr Ns kMs = 1000000;

// Runs passes through the pacer: work[i] is pass i's drawing and logic, present its show.
// Returns the moments each present was made.
struct Timeline {
  pace::Pacer pacer;
  Ns now = 1000 * kMs;
  std::vector<Ns> presentedAt;

  void Pass(Ns work, Ns present) {
    now += work;
    const Ns at = pacer.BeforePresent(now);
    if (at != pace::kNoWait) {
      ASSERT_GE(at, now);
      now = at;
    }
    presentedAt.push_back(now);
    now += present;
    const Ns after = pacer.AfterPresent(now);
    if (after != pace::kNoWait) {
      ASSERT_GE(after, now);
      now = after;
    }
  }
};

TEST(Pacer, OurClockPresentsEverySixtiethWhateverThePassCosts) {
  struct Case {
    const char* name;
    Ns work, present;
  };
  const Case cases[] = {
      {"cheap pass, instant present", 1 * kMs, 0},
      {"busy pass, slow present (software drawing)", 4 * kMs, 8 * kMs},
      {"nearly the whole budget", 9 * kMs, 7 * kMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Timeline r;
    for (int i = 0; i < 600; ++i) r.Pass(c.work, c.present);
    for (size_t i = 1; i < r.presentedAt.size(); ++i) {
      ASSERT_EQ(r.presentedAt[i] - r.presentedAt[i - 1], kPeriod) << i;
    }
  }
}

TEST(Pacer, ALatePassIsMadeUpButAStallIsNot) {
  Timeline r;
  for (int i = 0; i < 10; ++i) r.Pass(2 * kMs, 3 * kMs);
  const Ns start = r.presentedAt.back();
  r.Pass(25 * kMs, 3 * kMs);  // over budget once
  for (int i = 0; i < 9; ++i) r.Pass(2 * kMs, 3 * kMs);
  // A run of slow presents, as on a busy machine, each pass over its budget.
  for (int i = 0; i < 6; ++i) r.Pass(4 * kMs, 24 * kMs);
  for (int i = 0; i < 34; ++i) r.Pass(2 * kMs, 3 * kMs);
  // Fifty passes later the presents are back on the grid they started on.
  EXPECT_EQ(r.presentedAt.back() - start, 50 * kPeriod);
  EXPECT_LT(r.presentedAt[11] - r.presentedAt[10], kPeriod);  // the catching up

  // A stall of a second is not followed by a burst of passes to catch up with it.
  r.Pass(1000 * kMs, 3 * kMs);
  const size_t stalled = r.presentedAt.size() - 1;
  for (int i = 0; i < 5; ++i) r.Pass(2 * kMs, 3 * kMs);
  for (size_t i = stalled + 1; i < r.presentedAt.size(); ++i) {
    EXPECT_EQ(r.presentedAt[i] - r.presentedAt[i - 1], kPeriod) << i;
  }
}

TEST(Pacer, AResetStartsAfreshWithoutWaiting) {
  Timeline r;
  for (int i = 0; i < 5; ++i) r.Pass(2 * kMs, 1 * kMs);
  r.pacer.Reset();  // after a pause of the game's own
  const Ns before = r.now;
  r.Pass(0, 0);
  EXPECT_EQ(r.presentedAt.back(), before);
  r.Pass(0, 0);
  EXPECT_EQ(r.presentedAt.back(), before + kPeriod);
}

// A 60 Hz display whose presents wait for the next retrace after `busy` of blocking work.
struct Display {
  Ns phase = 3 * kMs;
  Ns NextRetrace(Ns t) const { return ((t - phase) / kPeriod + 1) * kPeriod + phase; }
};

TEST(Pacer, VsyncPacesWhileItKeepsUp) {
  Timeline r;
  r.pacer.UseVsync(true);
  const Display d;
  for (int i = 0; i < 300; ++i) {
    r.now += 3 * kMs;
    ASSERT_EQ(r.pacer.BeforePresent(r.now), pace::kNoWait);  // vsync waits, not we
    r.presentedAt.push_back(r.now);
    r.now = d.NextRetrace(r.now);
    ASSERT_EQ(r.pacer.AfterPresent(r.now), pace::kNoWait);
  }
  EXPECT_FALSE(r.pacer.DropVsync());
  // A single late pass does not cost vsync its place.
  r.now += 20 * kMs;
  r.now = d.NextRetrace(r.now);
  r.pacer.AfterPresent(r.now);
  EXPECT_FALSE(r.pacer.DropVsync());
}

TEST(Pacer, VsyncGoesWhenItKeepsMissingRetraces) {
  // A busy machine: the present only just misses its retrace and waits for the next.
  Timeline r;
  r.pacer.UseVsync(true);
  const Display d;
  int passes = 0;
  while (!r.pacer.DropVsync() && passes < 100) {
    r.now += (passes % 4 == 3 ? 17 : 3) * kMs;
    r.now = d.NextRetrace(r.now);
    r.pacer.AfterPresent(r.now);
    ++passes;
  }
  EXPECT_TRUE(r.pacer.DropVsync());
  EXPECT_LE(passes, 16);
  // Once the clock paces, passes come every sixtieth again.
  r.pacer.UseVsync(false);
  EXPECT_FALSE(r.pacer.Vsync());
  for (int i = 0; i < 10; ++i) r.Pass(3 * kMs, 5 * kMs);
  for (size_t i = 1; i < r.presentedAt.size(); ++i) EXPECT_EQ(r.presentedAt[i] - r.presentedAt[i - 1], kPeriod);
}

TEST(Pacer, VsyncThatDoesNotWaitIsMadeUpByTheClockThenDropped) {
  // A hidden window or a driver that ignores vsync: presents return at once.
  Timeline r;
  r.pacer.UseVsync(true);
  for (int i = 0; i < 9; ++i) r.Pass(2 * kMs, 0);
  for (size_t i = 2; i < r.presentedAt.size(); ++i) {
    EXPECT_EQ(r.presentedAt[i] - r.presentedAt[i - 1], kPeriod) << i;
  }
  EXPECT_TRUE(r.pacer.DropVsync());
}

}  // namespace
