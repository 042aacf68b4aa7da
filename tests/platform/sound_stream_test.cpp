// Ogg Vorbis decoded as it plays gives the very samples of a whole decode at load: at the
// mixer's rate and resampled, mono and stereo, whole and cut short, through every
// operation, and from bytes the caller has since thrown away.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_compare.h"
#include "platform/sound_ogg.h"

namespace {

using oggclip::Bytes;

TEST(OggStream, PlaysTheSamplesOfTheWholeDecode) {
  ASSERT_EQ(harness::MixRate(), 44100);
  const Bytes stereo44 = oggclip::EncodeOgg(2, 44100, oggclip::Tone(2, 44100, 30000, 440, {0.5, 0.3}));
  const Bytes mono22 = oggclip::EncodeOgg(1, 22050, oggclip::Tone(1, 22050, 15000, 300, {0.6}));
  const Bytes stereo48 = oggclip::EncodeOgg(2, 48000, oggclip::Tone(2, 48000, 33000, 517, {0.4, 0.7}));
  struct Case {
    const char* name;
    Bytes clip;
    int64_t frames;  // at the mixer's rate, about
  };
  const Case cases[] = {
      {"stereo at the mixer's rate", stereo44, 30000},
      {"mono at half the rate", mono22, 30000},
      {"stereo at 48000", stereo48, 30319},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::SetWholeSoundDecode(true);
    ASSERT_EQ(LoadSoundFromMemory(3, c.clip.data(), c.clip.size()), 1);
    const auto whole = soundcmp::PlayScript(3, c.frames, 7);

    harness::SetWholeSoundDecode(false);
    Bytes gone = c.clip;
    ASSERT_EQ(LoadSoundFromMemory(3, gone.data(), gone.size()), 1);
    std::fill(gone.begin(), gone.end(), uint8_t(0xAA));  // the caller's bytes are not kept
    gone.clear();
    gone.shrink_to_fit();
    const auto streamed = soundcmp::PlayScript(3, c.frames, 7);
    EXPECT_EQ(soundcmp::FirstDifference(whole, streamed), -1);
  }
  LoadSoundFromMemory(3, nullptr, 0);
}

// A damaged stream (a cut, or a page spoilt part-way) loads or is refused as its whole
// decode is, and plays what that plays: the pages are skipped alike, the end comes alike.
TEST(OggStream, DamagedStreamsAgreeWithTheirWholeDecode) {
  // Noise makes many pages, so that cuts and spoilt bytes fall among them.
  std::vector<float> noisy = oggclip::Tone(2, 44100, 60000, 440, {0.5, 0.3});
  std::mt19937 random(3);
  for (float& x : noisy) x += float(int(random() % 2001) - 1000) / 4000.0f;
  const Bytes full = oggclip::EncodeOgg(2, 44100, noisy);
  int loaded = 0;
  for (int tenths = 1; tenths < 10; ++tenths) {
    for (bool spoilt : {false, true}) {
      SCOPED_TRACE(testing::Message() << tenths << (spoilt ? " spoilt" : " cut"));
      Bytes clip = full;
      const size_t at = full.size() * size_t(tenths) / 10;
      if (spoilt) {
        for (size_t i = at; i < at + 40; ++i) clip[i] ^= 0x5A;
      } else {
        clip.resize(at);
      }
      harness::SetWholeSoundDecode(true);
      const int whole = LoadSoundFromMemory(4, clip.data(), clip.size());
      const auto wholeOut = whole ? soundcmp::PlayScript(4, 60000, 9) : std::vector<uint64_t>{};
      harness::SetWholeSoundDecode(false);
      ASSERT_EQ(LoadSoundFromMemory(4, clip.data(), clip.size()), whole);
      if (!whole) continue;
      ++loaded;
      EXPECT_EQ(soundcmp::FirstDifference(wholeOut, soundcmp::PlayScript(4, 60000, 9)), -1);
    }
  }
  EXPECT_GT(loaded, 0);
  LoadSoundFromMemory(4, nullptr, 0);
}

}  // namespace
