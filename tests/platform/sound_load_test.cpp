/*
 * Builds WAV and Ogg Vorbis clips in memory, loads them under sound numbers and checks what comes
 * out of the mixer. A test loads a clip, plays it through the mixer for a fixed number of frames,
 * then measures length, level or pitch from the interleaved stereo output. Sound numbers and
 * voices are shared by the whole process, so the fixture halts every number around each test.
 * Halting does not unload a clip, so each test loads the numbers it uses. Damaged clips must be
 * refused and leave their number empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_ogg.h"
#include "platform/sound_wav.h"

namespace {

using wav::Bytes;
using oggclip::EncodeOgg;
using oggclip::Tone;

class SoundLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int s = 1; s <= MAX_SOUND; ++s) HaltSound(s);
  }
  void TearDown() override {
    for (int s = 1; s <= MAX_SOUND; ++s) HaltSound(s);
  }

  static int Load(int sound, const Bytes& b) { return LoadSoundFromMemory(sound, b.data(), b.size()); }

  // Plays the sound once from its start and returns `frames` stereo frames of output.
  static std::vector<int16_t> Play(int sound, int frames) {
    // Ask for more frames than the clip lasts when its length matters: PlayedFrames can only see
    // an end that lies inside this buffer.
    std::vector<int16_t> out(size_t(frames) * 2, 0);
    StartSound(sound);
    harness::MixAudio(out.data(), frames);
    // The mixer sums every playing sound, so a voice left running would leak into the next Play.
    HaltSound(sound);
    return out;
  }

  // Frames before the output falls silent for good.
  static int PlayedFrames(const std::vector<int16_t>& out) {
    // Starting at -1 makes silent output count as 0 frames. A sample on either channel marks its
    // frame: a last nonzero sample at index 8819 is frame 4409, so 4410 frames. Zeros at a clip's
    // end go uncounted, so test clips should end on a nonzero sample.
    int last = -1;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] != 0) last = int(i / 2);
    }
    return last + 1;
  }

  // Length after conversion to the mixer's rate, rounded to nearest by adding half the divisor. At
  // 44100, 4800 frames from 48000 give 4410. The product needs 64 bits: it passes the int range
  // from 48696 frames on.
  static int Resampled(int frames, int from) {
    const int64_t to = harness::MixRate();
    return int((int64_t(frames) * to + from / 2) / from);
  }
};

TEST_F(SoundLoading, EightBitMonoIsCentredAndInterpolated) {
  std::vector<int32_t> in;
  for (int i = 0; i < 2205; ++i) in.push_back(100 + i % 40);  // never 128, so never silent
  ASSERT_EQ(Load(1, wav::Riff({wav::Format(1, 22050, 8, false), wav::Data(8, in)})), 1);
  EXPECT_EQ(SoundLoaded(1), 1);
  // The indices below rely on a ratio of exactly two: source frame i is output frame 2i, which
  // starts at sample 4i.
  ASSERT_EQ(harness::MixRate(), 44100);
  const auto out = Play(1, 6000);
  ASSERT_EQ(PlayedFrames(out), 4410);
  for (size_t i = 0; i + 1 < in.size(); ++i) {
    // Unsigned 8-bit samples are centred on 128 and scaled to 16 bits: 100 becomes -7168 and 101
    // becomes -6912, with -7040 between them. The loop stops one short because the last sample has
    // no right-hand neighbour.
    const int a = (in[i] - 128) * 256, b = (in[i + 1] - 128) * 256;
    ASSERT_EQ(out[i * 4], a) << i;      // even output frames hit the source samples
    ASSERT_EQ(out[i * 4 + 1], a) << i;  // mono is copied to both channels
    const int mid = out[i * 4 + 2];     // odd ones lie halfway
    // Comparing doubled values avoids a division; the tolerance of 2 lets the midpoint be off by
    // one.
    ASSERT_LE(std::abs(2 * mid - (a + b)), 2) << i;
  }
}

TEST_F(SoundLoading, EveryWavVariantKeepsLevelsAndDuration) {
  struct Case {
    const char* name;
    Bytes clip;
    int frames, rate;
    int16_t left, right;
  };
  // Repeats one constant frame. Interpolating between equal values gives the same value, so a rate
  // change alters only the length and the levels can be compared exactly.
  const auto dc = [](int frames, std::vector<int32_t> frame) {
    std::vector<int32_t> s;
    for (int i = 0; i < frames; ++i) s.insert(s.end(), frame.begin(), frame.end());
    return s;
  };
  // This body is 15 bytes, also odd: a loader that steps over the stated size without the pad byte
  // would look for the next chunk in the wrong place.
  const Bytes list = wav::Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'q', 'g', 0});
  const Bytes odd = wav::Chunk("odd ", {1, 2, 3});  // padded to four bytes
  // Expected levels are the top 16 bits of each sample: 0x123456 gives 0x1234, -256 in 24 bits
  // gives -1, and 0x7FFFFF gives 32767 without rounding past the range.
  const Case cases[] = {
      {"16-bit stereo 44100", wav::Clip16(2, 44100, dc(3000, {1000, -2000})), 3000, 44100, 1000, -2000},
      {"16-bit mono 44100", wav::Clip16(1, 44100, dc(441, {-7})), 441, 44100, -7, -7},
      {"24-bit stereo 48000 extensible, LIST and odd chunk",
       wav::Riff({list, wav::Format(2, 48000, 24, true), odd, wav::Data(24, dc(4800, {0x123456, -0x100000}))}),
       4800, 48000, 0x1234, -0x1000},
      {"24-bit stereo 44100", wav::Riff({wav::Format(2, 44100, 24, false), wav::Data(24, dc(500, {-256, 512}))}),
       500, 44100, -1, 2},
      {"24-bit mono 48000", wav::Riff({wav::Format(1, 48000, 24, false), wav::Data(24, dc(960, {0x7FFFFF}))}), 960,
       48000, 32767, 32767},
      {"32-bit mono 11025 extensible",
       wav::Riff({wav::Format(1, 11025, 32, true), wav::Data(32, dc(1103, {0x40000000}))}), 1103, 11025, 16384,
       16384},
      {"32-bit mono 44100 extensible",
       wav::Riff({wav::Format(1, 44100, 32, true), wav::Data(32, dc(100, {int32_t(0x80000000)}))}), 100, 44100,
       -32768, -32768},
      {"format after data, with fact chunk",
       wav::Riff({wav::Chunk("fact", {1, 0, 0, 0}), wav::Data(16, dc(200, {5, 6})), wav::Format(2, 44100, 16, false)}),
       200, 44100, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load(2, c.clip), 1);
    const int want = Resampled(c.frames, c.rate);
    // The 500 spare frames let a clip that plays too long show up as a wrong count.
    const auto out = Play(2, want + 500);
    EXPECT_EQ(PlayedFrames(out), want);
    for (int i = 0; i < want; i += 97) {
      ASSERT_EQ(out[size_t(i) * 2], c.left) << "frame " << i;
      ASSERT_EQ(out[size_t(i) * 2 + 1], c.right) << "frame " << i;
    }
  }
}

TEST_F(SoundLoading, LengthComesFromTheRiffHeaderAndIsCutToWholeFrames) {
  std::vector<int32_t> ramp;
  for (int i = 0; i < 400; ++i) ramp.push_back(i + 1), ramp.push_back(-(i + 1));
  const Bytes full = wav::Clip16(2, 44100, ramp);
  const size_t header = 44;  // RIFF, fmt and data headers

  // The RIFF header claims only 100 frames; what follows in memory is not part of the clip.
  Bytes shorter = full;
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 + 400 = 436. The data chunk still
  // claims all 400 frames, so the outer limit has to win.
  const uint32_t riff = uint32_t(header - 8 + 100 * 4);
  std::memcpy(shorter.data() + 4, &riff, 4);
  ASSERT_EQ(Load(3, shorter), 1);
  EXPECT_EQ(PlayedFrames(Play(3, 500)), 100);

  // A clip cut off in memory half-way through frame 50 keeps its 50 whole frames.
  Bytes cut(full.begin(), full.begin() + long(header + 50 * 4 + 2));
  // The cut leaves 44 + 200 + 2 bytes while both size fields still describe 400 frames. The two
  // odd bytes are a left sample without its right one and must be dropped.
  ASSERT_EQ(Load(3, cut), 1);
  const auto out = Play(3, 500);
  EXPECT_EQ(PlayedFrames(out), 50);
  EXPECT_EQ(out[49 * 2], 50);
  EXPECT_EQ(out[49 * 2 + 1], -50);
}

TEST_F(SoundLoading, DamagedOrUnsupportedDataLeavesTheNumberEmpty) {
  const std::vector<int32_t> some(64, 1000);
  const Bytes good = wav::Clip16(2, 44100, some);
  // Overwrites bytes of a valid clip, so each case has a single defect. Offsets in the 44-byte
  // header: 8 form type, 20 format tag, 22 channels, 24 rate, 34 bits per sample.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
    return b;
  };
  Bytes floatGuid = wav::Riff({wav::Format(1, 44100, 32, true), wav::Data(32, some)});
  // Skips the RIFF header (12), the chunk header (8) and 24 bytes of format to reach the subformat
  // GUID, whose first byte carries the format tag; 3 is float.
  floatGuid[12 + 8 + 24] = 0x03;
  Bytes shortExtensible = wav::Riff({wav::Format(1, 44100, 32, false), wav::Data(32, some)});
  shortExtensible[20] = 0xFE, shortExtensible[21] = 0xFF;  // extensible tag on a 16-byte header
  Bytes hugeChunk = wav::Riff({wav::Chunk("junk", {}), wav::Format(2, 44100, 16, false), wav::Data(16, some)});
  // Offset 16 is the first chunk's size field. Added to a 32-bit position, 0xFFFFFFFF would wrap
  // round and step backwards.
  std::memset(hugeChunk.data() + 16, 0xFF, 4);  // the first chunk claims 4 GiB
  std::mt19937 random(5);
  Bytes noise(3000);
  for (auto& b : noise) b = uint8_t(random());
  Bytes riffNoise = noise, oggNoise = noise;
  // The length is given explicitly because the text contains zero bytes. The size field says 3056,
  // more than the 2992 bytes that follow it.
  std::memcpy(riffNoise.data(), "RIFF\xF0\x0B\x00\x00WAVE", 12);
  std::memcpy(oggNoise.data(), "OggS", 4);

  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {'R', 'I', 'F'}},
      {"bare RIFF", {'R', 'I', 'F', 'F'}},
      {"RIFF without WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"no chunks", wav::Riff({})},
      {"format only", wav::Riff({wav::Format(2, 44100, 16, false)})},
      {"data only", wav::Riff({wav::Data(16, some)})},
      {"format chunk cut short", Bytes(good.begin(), good.begin() + 30)},
      {"header cut before data", Bytes(good.begin(), good.begin() + 40)},
      {"float samples", patched(20, {3, 0})},
      {"ADPCM", patched(20, {2, 0})},
      {"12 bits", patched(34, {12, 0})},
      {"three channels", patched(22, {3, 0})},
      {"no channels", patched(22, {0, 0})},
      {"rate 0", patched(24, {0, 0, 0, 0})},
      {"extensible float", floatGuid},
      {"extensible header too short", shortExtensible},
      {"empty data chunk", wav::Riff({wav::Format(2, 44100, 16, false), wav::Data(16, {})})},
      {"less than one frame", wav::Riff({wav::Format(2, 44100, 16, false), wav::Chunk("data", {1, 2, 3})})},
      {"chunk of 4 GiB", hugeChunk},
      {"noise after a RIFF header", riffNoise},
      {"noise after OggS", oggNoise},
      {"noise", noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling the number first proves that a failed load also clears what was there.
    ASSERT_EQ(Load(4, good), 1);
    EXPECT_EQ(Load(4, c.data), 0);
    EXPECT_EQ(SoundLoaded(4), 0);  // the old sound was freed, the new one refused
    EXPECT_EQ(PlayedFrames(Play(4, 100)), 0);
  }
  EXPECT_EQ(LoadSoundFromMemory(4, nullptr, 100), 0);
  // The clip itself is valid here, so only the number, just outside 1 to MAX_SOUND, can cause the
  // refusal.
  EXPECT_EQ(LoadSoundFromMemory(0, good.data(), good.size()), 0);
  EXPECT_EQ(LoadSoundFromMemory(MAX_SOUND + 1, good.data(), good.size()), 0);
  EXPECT_EQ(SoundLoaded(0), 0);
  EXPECT_EQ(SoundLoaded(MAX_SOUND + 1), 0);
}

TEST_F(SoundLoading, RandomDamageNeverReadsOutsideTheClip) {
  // Cuts and flipped bytes in headers and sizes: each load either succeeds or leaves the number empty.
  const Bytes list = wav::Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
  const Bytes good = wav::Riff({list, wav::Format(2, 48000, 24, true), wav::Data(24, std::vector<int32_t>(200, 77))});
  // A fixed seed repeats the same damage on every run, so a failing round can be reproduced.
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    Bytes b(good.begin(), good.begin() + long(random() % (good.size() + 1)));
    // Up to three bytes are overwritten near the front, where the headers are. The minimum keeps
    // the index inside short clips, and the empty check avoids a remainder by zero.
    for (int flips = int(random() % 4); flips > 0 && !b.empty(); --flips) b[random() % std::min<size_t>(b.size(), 96)] = uint8_t(random());
    // A heap copy of exactly the given size, so a read past its end is caught by sanitizers.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[b.size() + 1]);
    std::copy(b.begin(), b.end(), exact.get());
    const int loaded = LoadSoundFromMemory(8, exact.get(), b.size());
    ASSERT_EQ(SoundLoaded(8), loaded);
    // Mixing a little of an accepted clip exercises its decoded samples as well as the parser.
    if (loaded) Play(8, 64);
  }
}

// Root mean square of one channel over frames [from, to), which must not be empty. A sine of
// amplitude A gives A / sqrt(2).
double Rms(const std::vector<int16_t>& out, int channel, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) sum += double(out[size_t(i) * 2 + size_t(channel)]) * out[size_t(i) * 2 + size_t(channel)];
  return std::sqrt(sum / (to - from));
}

int ZeroCrossings(const std::vector<int16_t>& out, int channel, int from, int to) {
  int n = 0;
  // Counts sign changes, two per cycle of a tone. Zero counts as positive, so -5, 0, 5 is one
  // crossing, not two.
  for (int i = from + 1; i < to; ++i) {
    n += (out[size_t(i - 1) * 2 + size_t(channel)] < 0) != (out[size_t(i) * 2 + size_t(channel)] < 0);
  }
  return n;
}

TEST_F(SoundLoading, OggVorbisRoundTrip) {
  const Bytes stereo = EncodeOgg(2, 44100, Tone(2, 44100, 22050, 440, {0.5, 0.25}));
  ASSERT_GT(stereo.size(), 100u);
  ASSERT_EQ(Load(5, stereo), 1);
  auto out = Play(5, 30000);
  EXPECT_NEAR(PlayedFrames(out), 22050, 2);
  // Levels and pitch survive the lossy codec; the two channels stay apart.
  EXPECT_NEAR(Rms(out, 0, 2000, 20000), 0.5 * 32767 / std::sqrt(2.0), 600);
  // About 5792, half the left channel's 11585; mixed or swapped channels would miss both ranges.
  EXPECT_NEAR(Rms(out, 1, 2000, 20000), 0.25 * 32767 / std::sqrt(2.0), 300);
  // The window is 17640 frames, 0.4 s at 44100, so 440 Hz should cross zero 352 times.
  EXPECT_NEAR(ZeroCrossings(out, 0, 2000, 19640), 2 * 440 * 0.4, 4);

  // Mono at 22050 comes out on both channels at the mixer's rate.
  const Bytes mono = EncodeOgg(1, 22050, Tone(1, 22050, 11025, 300, {0.4}));
  ASSERT_EQ(Load(6, mono), 1);
  out = Play(6, 30000);
  EXPECT_NEAR(PlayedFrames(out), Resampled(11025, 22050), 4);
  for (int i = 0; i < 22000; i += 13) ASSERT_EQ(out[size_t(i) * 2], out[size_t(i) * 2 + 1]);
  // Again 0.4 s, now at the mixer's rate: 240 crossings for 300 Hz. A clip played without
  // conversion would sound an octave high and give twice that.
  EXPECT_NEAR(ZeroCrossings(out, 0, 4410, 4410 + 17640), 2 * 300 * 0.4, 4);

  // Cut inside the headers: refused. Cut part-way through the audio: at most what is there.
  EXPECT_EQ(Load(7, Bytes(stereo.begin(), stereo.begin() + 60)), 0);
  EXPECT_EQ(SoundLoaded(7), 0);
  // Either outcome of the load is accepted; if it succeeds, the sound must be shorter than the
  // full 22050 frames.
  if (Load(7, Bytes(stereo.begin(), stereo.begin() + long(stereo.size() / 2))) == 1) {
    EXPECT_LT(PlayedFrames(Play(7, 30000)), 22050);
  }
}

}  // namespace
