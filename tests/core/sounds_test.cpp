// The sound set: every embedded clip is in the format its role was made for and loads,
// 5 and 7 are two sounds from one clip, and a new game sets every volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/sounds.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_wav.h"

namespace {

// Each test starts from a default harness configuration with both platform parts running, and
// TearDown stops the platform before resetting the harness.
class SoundSet : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Configure({});
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
  }
  void TearDown() override {
    StopPlatform();
    harness::Reset();
  }
  // The loudest sample of the next frames of mixed output.
  static int Peak(int frames) {
    // A frame is one left and one right sample, so 256 frames need 512 values.
    std::vector<int16_t> out(size_t(frames) * 2);
    harness::MixAudio(out.data(), frames);
    int peak = 0;
    // Widening to int first gives -32768 a magnitude of 32768, which int16_t cannot hold.
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    return peak;
  }
};

// What one clip must look like. For an Ogg entry only the leading bytes are compared, so its rate,
// channels and bits go unchecked.
struct Format {
  int sound;
  bool ogg;
  bool extensible;
  int rate, channels, bits;
};

// Format tag, rate, channels and bits of a RIFF clip, from its "fmt " chunk.
bool ReadWavFormat(const AssetBlob& b, int* tag, int* rate, int* channels, int* bits) {
  // RIFF numbers are little-endian: bytes 44 AC read as 0xAC44, which is 44100.
  auto u16 = [&](size_t p) { return int(b.data[p] | b.data[p + 1] << 8); };
  auto u32 = [&](size_t p) { return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16; };
  if (b.size < 12 || std::memcmp(b.data, "RIFF", 4) != 0 || std::memcmp(b.data + 8, "WAVE", 4) != 0) return false;
  // Chunks begin after the 12-byte RIFF header, and each needs its own 8-byte header inside the
  // data before its length can be read.
  for (size_t p = 12; p + 8 <= b.size;) {
    const uint32_t len = u32(p + 4);
    // The bits field is the last two bytes of a 16-byte body, so a shorter or cut chunk is passed
    // over rather than read past its end.
    if (std::memcmp(b.data + p, "fmt ", 4) == 0 && len >= 16 && p + 8 + len <= b.size) {
      *tag = u16(p + 8);
      *channels = u16(p + 10);
      *rate = int(u32(p + 12));
      *bits = u16(p + 22);
      return true;
    }
    // Chunks are padded to even length: a body of 5 bytes advances 8 + 5 + 1 = 14.
    p += 8 + size_t(len) + (len & 1);
  }
  return false;
}

TEST_F(SoundSet, EveryEmbeddedClipHasItsFormatAndLoads) {
  const Format formats[] = {
      {1, false, true, 44100, 1, 32},   {2, false, true, 11025, 1, 32},  {3, false, false, 44100, 2, 16},
      {4, false, false, 44100, 2, 16},  {5, false, false, 44100, 2, 16}, {6, false, false, 44100, 2, 16},
      {7, false, false, 44100, 2, 16},  {8, false, false, 48000, 2, 24}, {9, false, false, 44100, 2, 16},
      {10, false, false, 44100, 2, 16}, {11, false, false, 44100, 2, 16}, {12, false, false, 44100, 2, 16},
      {13, false, false, 44100, 2, 24}, {14, false, false, 44100, 2, 16}, {15, true, false, 44100, 2, 0},
      {16, false, false, 44100, 2, 16}, {17, false, false, 44100, 2, 16}, {18, false, false, 44100, 1, 16},
      {19, false, false, 44100, 2, 16}, {20, false, false, 44100, 2, 24}, {21, false, false, 22050, 1, 8},
      {22, false, false, 44100, 2, 16}, {23, false, false, 44100, 2, 24}, {24, false, false, 44100, 1, 16},
      {25, false, false, 44100, 2, 16}, {26, false, false, 44100, 2, 16}, {27, false, false, 48000, 1, 24},
      {28, false, false, 44100, 2, 16}, {29, false, false, 44100, 2, 16}, {30, false, false, 44100, 1, 16},
      {31, true, false, 44100, 2, 0},
  };
  LoadSoundSet();
  std::string missing;
  for (const Format& f : formats) {
    // The swing is the throw's clip; the pack holds it once.
    const AssetBlob clip = EmbeddedSound(f.sound == SND_SWING ? SND_THROW : f.sound);
    // An absent clip is noted instead of failing, but its number must then report as not loaded.
    if (clip.data == nullptr) {
      missing += ' ';
      missing += std::to_string(f.sound);
      EXPECT_FALSE(SoundLoaded(f.sound)) << f.sound;
      continue;
    }
    if (f.ogg) {
      ASSERT_GE(clip.size, 4u);
      EXPECT_EQ(std::memcmp(clip.data, "OggS", 4), 0) << f.sound;
    } else {
      int tag = 0, rate = 0, channels = 0, bits = 0;
      ASSERT_TRUE(ReadWavFormat(clip, &tag, &rate, &channels, &bits)) << f.sound;
      EXPECT_EQ(tag, f.extensible ? 0xFFFE : 1) << f.sound;
      EXPECT_EQ(rate, f.rate) << f.sound;
      EXPECT_EQ(channels, f.channels) << f.sound;
      EXPECT_EQ(bits, f.bits) << f.sound;
    }
    EXPECT_TRUE(SoundLoaded(f.sound)) << f.sound;
  }
  EXPECT_EQ(EmbeddedSound(SND_SWING).data, nullptr) << "the swing needs no clip of its own";
  // Skipping only after the loop lets every clip that is present be checked first.
  if (!missing.empty()) GTEST_SKIP() << "not in the pack yet:" << missing;
}

// Two numbers, one clip: each plays and stops on its own.
TEST_F(SoundSet, ThrowAndSwingAreIndependentSounds) {
  if (EmbeddedSound(SND_THROW).data == nullptr) GTEST_SKIP() << "no throw clip in the pack yet";
  LoadSoundSet();
  SetSoundVolumes();
  StartSound(SND_THROW);
  StartSound(SND_SWING);
  // Both sounds are already playing here, so a state shared between the two numbers would silence
  // the swing as well.
  HaltSound(SND_THROW);
  EXPECT_GT(Peak(8000), 0) << "the swing goes on when the throw stops";
  HaltSound(SND_SWING);
  EXPECT_EQ(Peak(512), 0);
  StartSound(SND_THROW);
  EXPECT_GT(Peak(8000), 0) << "the throw plays after the swing stopped";
}

// A steady clip in every number: each plays at its new-game volume, v percent of full.
TEST_F(SoundSet, NewGameVolumes) {
  // Indexed by sound number; entry 0 is filler, as the loops run from 1 to 31.
  const int volumes[32] = {0,  6,  15, 59, 50, 50, 5,  11, 67, 80, 80, 89, 70, 5,  46, 14,
                           38, 6,  5,  5,  5,  1,  15, 58, 19, 60, 5,  50, 80, 50, 98, 60};
  const int level = 20000;
  // A constant level at the mixer's own rate gives the same peak wherever it is measured, and 8000
  // frames outlast the 256 mixed per sound.
  const wav::Bytes clip = wav::Clip16(2, harness::MixRate(), std::vector<int32_t>(2 * 8000, level));
  for (int s = 1; s <= 31; ++s) {
    LoadSoundFromMemory(s, clip.data(), clip.size());
    // Full volume first, so a number that SetSoundVolumes missed would peak near 20000, above even
    // the 19600 expected at 98 percent.
    SetSoundVolume(s, 100);
  }
  SetSoundVolumes();
  for (int s = 1; s <= 31; ++s) {
    StartSound(s);
    // Sound 1 at 6 percent should peak at 20000 * 6 / 100 = 1200; the margin of 2 allows for
    // rounding in the mix.
    EXPECT_NEAR(Peak(256), level * volumes[s] / 100, 2) << "sound " << s;
    // Without this halt the sound would still be mixed into the next number's peak.
    HaltSound(s);
  }
}

}  // namespace
