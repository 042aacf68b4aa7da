#include <gtest/gtest.h>

#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_wav.h"

namespace {

constexpr int kLength = 1000;

// Sound 1 is a ramp: frame i holds i + 1 on the left and -(i + 1) on the right,
// so every output sample tells which frame of the sound was played.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int s = 1; s <= MAX_SOUND; ++s) HaltSound(s);
    std::vector<int32_t> ramp;
    for (int i = 0; i < kLength; ++i) ramp.push_back(i + 1), ramp.push_back(-(i + 1));
    const wav::Bytes clip = wav::Clip16(2, harness::MixRate(), ramp);
    ASSERT_EQ(LoadSoundFromMemory(1, clip.data(), clip.size()), 1);
    ASSERT_EQ(LoadSoundFromMemory(2, clip.data(), clip.size()), 1);  // one clip, two sounds
    const wav::Bytes loud = wav::Clip16(2, harness::MixRate(), std::vector<int32_t>(2 * 500, 20000));
    ASSERT_EQ(LoadSoundFromMemory(3, loud.data(), loud.size()), 1);
    ASSERT_EQ(LoadSoundFromMemory(4, loud.data(), loud.size()), 1);
  }
  void TearDown() override {
    for (int s = 1; s <= MAX_SOUND; ++s) HaltSound(s);
  }

  static std::vector<int16_t> Pull(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2, 0x5555);
    harness::MixAudio(out.data(), frames);
    return out;
  }
  // The ramp frame each output frame came from (0 for silence), checking both channels agree.
  static std::vector<int> RampFrames(int frames) {
    const auto out = Pull(frames);
    std::vector<int> f;
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(out[size_t(i) * 2], -out[size_t(i) * 2 + 1]);
      f.push_back(out[size_t(i) * 2]);
    }
    return f;
  }
  static std::vector<int> Count(int from, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(from + i);
    return v;
  }
};

TEST_F(Mixer, PlaysOnceThenFallsSilent) {
  EXPECT_EQ(RampFrames(10), std::vector<int>(10, 0));  // nothing plays before a start
  StartSound(1);
  auto f = RampFrames(kLength + 200);
  EXPECT_EQ(std::vector<int>(f.begin(), f.begin() + kLength), Count(1, kLength));
  EXPECT_EQ(std::vector<int>(f.begin() + kLength, f.end()), std::vector<int>(200, 0));
  // Started again after it ended, it plays from its start.
  StartSound(1);
  EXPECT_EQ(RampFrames(5), Count(1, 5));
}

TEST_F(Mixer, StartRestartsFromTheBeginning) {
  StartSound(1);
  EXPECT_EQ(RampFrames(300), Count(1, 300));
  StartSound(1);  // cut and started again: the sound never overlaps itself
  EXPECT_EQ(RampFrames(10), Count(1, 10));
}

TEST_F(Mixer, LoopRepeatsWithoutAGapUntilHalted) {
  StartSound(1, SOUND_LOOP);
  const auto f = RampFrames(kLength * 2 + 500);
  for (int i = 0; i < int(f.size()); ++i) ASSERT_EQ(f[size_t(i)], i % kLength + 1) << i;
  HaltSound(1);
  EXPECT_EQ(RampFrames(50), std::vector<int>(50, 0));

  // A later start without the flag plays once.
  StartSound(1, SOUND_LOOP);
  RampFrames(200);
  StartSound(1);
  const auto once = RampFrames(kLength + 10);
  EXPECT_EQ(once[kLength - 1], kLength);
  EXPECT_EQ(once[kLength], 0);
}

TEST_F(Mixer, HaltAndSuspendStopAtOnce) {
  for (bool halt : {true, false}) {
    SCOPED_TRACE(halt ? "halt" : "suspend");
    StartSound(1);
    EXPECT_EQ(RampFrames(300), Count(1, 300));
    if (halt) {
      HaltSound(1);
    } else {
      SuspendSound(1);
    }
    EXPECT_EQ(RampFrames(kLength), std::vector<int>(kLength, 0));
    StartSound(1);
    EXPECT_EQ(RampFrames(3), Count(1, 3));
    HaltSound(1);
  }
  // Halting or suspending a sound that is not playing changes nothing.
  HaltSound(1);
  SuspendSound(1);
  EXPECT_EQ(RampFrames(5), std::vector<int>(5, 0));
}

// Resume goes on from where a suspend stopped a playing sound, loop and all, however
// often it was suspended meanwhile; it starts nothing that was not playing then.
TEST_F(Mixer, ResumeGoesOnWhereSuspendStopped) {
  StartSound(1);
  RampFrames(300);
  SuspendSound(1);
  SuspendSound(1);  // a second suspend of the stopped sound keeps it resumable
  EXPECT_EQ(RampFrames(20), std::vector<int>(20, 0));
  ResumeSound(1);
  EXPECT_EQ(RampFrames(5), Count(301, 5));
  ResumeSound(1);  // already playing: no restart, no skip
  EXPECT_EQ(RampFrames(5), Count(306, 5));
  HaltSound(1);

  StartSound(2, SOUND_LOOP);
  RampFrames(kLength - 2);
  SuspendSound(2);
  ResumeSound(2);
  EXPECT_EQ(RampFrames(4), (std::vector<int>{kLength - 1, kLength, 1, 2}));
  HaltSound(2);

  struct Case {
    const char* what;
    void (*before)();
  };
  const Case cases[] = {
      {"never started", [] {}},
      {"ended on its own", [] { StartSound(1); RampFrames(kLength + 5); SuspendSound(1); }},
      {"halted after the suspend", [] { StartSound(1); RampFrames(10); SuspendSound(1); HaltSound(1); }},
      {"halted, then suspended", [] { StartSound(1); RampFrames(10); HaltSound(1); SuspendSound(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    ResumeSound(1);
    EXPECT_EQ(RampFrames(5), std::vector<int>(5, 0));
  }
  // Started again after a suspend, it plays from its start and a resume changes nothing.
  StartSound(1);
  RampFrames(10);
  SuspendSound(1);
  StartSound(1);
  ResumeSound(1);
  EXPECT_EQ(RampFrames(3), Count(1, 3));
}

TEST_F(Mixer, SoundsFromOneClipPlayIndependently) {
  StartSound(1);
  RampFrames(100);
  StartSound(2);
  const auto out = Pull(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[size_t(i) * 2], (101 + i) + (1 + i)) << i;
  SetSoundVolume(2, 0);  // each has its own volume
  EXPECT_EQ(RampFrames(1)[0], 111);
}

TEST_F(Mixer, VolumeIsALinearGain) {
  struct Case {
    int volume;
    int16_t sample;
  };
  // 20 log10(v/100) dB: 50 is about -6 dB (half), 1 is -40 dB, 0 silent.
  const Case cases[] = {{100, 20000}, {50, 10000}, {25, 5000}, {1, 200}, {0, 0}, {150, 20000}, {-20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    SetSoundVolume(3, c.volume);
    StartSound(3);
    const auto out = Pull(4);
    EXPECT_EQ(out[0], c.sample);
    EXPECT_EQ(out[7], c.sample);
    HaltSound(3);
  }
  // The volume stays until set again, and a change applies to a playing sound at once.
  SetSoundVolume(3, 50);
  HaltSound(3);
  StartSound(3);
  EXPECT_EQ(Pull(1)[0], 10000);
  SetSoundVolume(3, 10);
  EXPECT_EQ(Pull(1)[0], 2000);
  // A silent sound still moves on and ends at its usual time.
  SetSoundVolume(3, 0);
  Pull(497);
  SetSoundVolume(3, 100);
  const auto end = Pull(2);
  EXPECT_EQ(end[0], 20000);  // the last of its 500 frames
  EXPECT_EQ(end[2], 0);
}

TEST_F(Mixer, SumIsClampedToSixteenBits) {
  const wav::Bytes low = wav::Clip16(2, harness::MixRate(), std::vector<int32_t>(2 * 500, -20000));
  ASSERT_EQ(LoadSoundFromMemory(5, low.data(), low.size()), 1);
  ASSERT_EQ(LoadSoundFromMemory(6, low.data(), low.size()), 1);
  StartSound(3);
  StartSound(4);
  EXPECT_EQ(Pull(1)[0], 32767);
  StartSound(5);
  StartSound(6);
  EXPECT_EQ(Pull(1)[0], 0);
  HaltSound(3);
  EXPECT_EQ(Pull(1)[0], -20000);
  HaltSound(4);
  EXPECT_EQ(Pull(1)[0], -32768);
}

TEST_F(Mixer, ReloadingStopsTheVoiceAndEmptyNumbersDoNothing) {
  StartSound(1, SOUND_LOOP);
  RampFrames(100);
  const wav::Bytes other = wav::Clip16(1, harness::MixRate(), std::vector<int32_t>(50, 7));
  ASSERT_EQ(LoadSoundFromMemory(1, other.data(), other.size()), 1);
  EXPECT_EQ(RampFrames(10), std::vector<int>(10, 0));  // the new sound waits for its start
  StartSound(1);
  EXPECT_EQ(Pull(1)[0], 7);

  const uint8_t junk[8] = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  StartSound(1);
  EXPECT_EQ(LoadSoundFromMemory(1, junk, sizeof junk), 0);
  EXPECT_EQ(SoundLoaded(1), 0);
  EXPECT_EQ(RampFrames(5), std::vector<int>(5, 0));
  for (int s : {0, 1, 31, 32, -1}) {
    if (s == 31) LoadSoundFromMemory(31, junk, sizeof junk);
    StartSound(s, SOUND_LOOP);
    SetSoundVolume(s, 50);
    SuspendSound(s);
    HaltSound(s);
    EXPECT_EQ(SoundLoaded(s), 0);
  }
}

}  // namespace

namespace {

// Without an audio device the game still sees every sound loaded and playing; only output is missing.
TEST(SoundDevice, HeadlessPlatformLoadsAndMixesThenReleasesOnStop) {
  harness::Configure({});
  ASSERT_EQ(StartPlatform(PLATFORM_BASE), 1);
  ASSERT_EQ(StartPlatform(PLATFORM_MEDIA), 1);
  const wav::Bytes clip = wav::Clip16(2, harness::MixRate(), std::vector<int32_t>(2 * 100, 321));
  ASSERT_EQ(LoadSoundFromMemory(9, clip.data(), clip.size()), 1);
  EXPECT_EQ(SoundLoaded(9), 1);
  StartSound(9);
  int16_t out[4] = {};
  harness::MixAudio(out, 2);
  EXPECT_EQ(out[0], 321);
  EXPECT_EQ(out[3], 321);
  harness::Reset();  // stops the platform, which frees every sound
  EXPECT_EQ(SoundLoaded(9), 0);
}

}  // namespace
