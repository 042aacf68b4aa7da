// The embedded sounds: every number is there in the sample format it is stored in, loads
// through the platform, is mastered near full scale without clipping, and the title
// music comes round its loop without a seam.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/assets.h"
#include "core/sounds.h"
#include "platform/platform.h"

namespace {

// Reads the embedded sounds by number and measures them in the test itself, then hands each to the
// platform's loader. For the WAV clips, the kWavs table drives two tests: ParseWav finds the
// format and the sample bytes, and WavPeak scans those bytes. The two music tracks go through
// DecodeTrack, which lets the Vorbis library read from memory by way of the Mem callbacks and
// returns interleaved samples. Parsed results point into the embedded bytes and own nothing.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
// Joins single bytes, so neither alignment nor the machine's byte order matters. The bytes 44 AC
// 00 00 in hex give 0xAC44, which is 44100. The caller must have checked that four bytes are
// there.
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// The header values expected of one clip. An extensible clip carries the tag 0xFFFE and names its
// real format further on; the others carry tag 1, plain PCM.
struct WavSpec {
  int sound;
  bool extensible;
  int rate, channels, bits;
};

// Sound 7 is not stored: it is loaded from the data of 5.
const WavSpec kWavs[] = {
    {SND_STEP_GRASS, true, 44100, 1, 32},       {SND_PLAYER_DIES, true, 11025, 1, 32},
    {SND_GUARD_DOWN, false, 44100, 2, 16},      {SND_HIT, false, 44100, 2, 16},
    {SND_THROW, false, 44100, 2, 16},           {SND_FIGHT, false, 44100, 2, 16},
    {SND_PICKUP_SHURIKEN, false, 48000, 2, 24}, {SND_DOOR, false, 44100, 2, 16},
    {SND_PICKUP_STASH, false, 44100, 2, 16},    {SND_PICKUP_MEDKIT, false, 44100, 2, 16},
    {SND_PICKUP_FLOPPY, false, 44100, 2, 16},   {SND_STEP_INDOOR, false, 44100, 2, 24},
    {SND_GATE, false, 44100, 2, 16},            {SND_PICKUP_SPECIAL, false, 44100, 2, 16},
    {SND_STEP_CELLAR, false, 44100, 2, 16},     {SND_STEP_VAULT, false, 44100, 1, 16},
    {SND_STEP_BAMBOO, false, 44100, 2, 16},     {SND_STEP_CAVE, false, 44100, 2, 24},
    {SND_DOG, false, 22050, 1, 8},              {SND_TOKEN_GAME_WON, false, 44100, 2, 16},
    {SND_TOKEN_PLUS, false, 44100, 2, 24},      {SND_TOKEN_MINUS, false, 44100, 1, 16},
    {SND_ROTOR, false, 44100, 2, 16},           {SND_STEP_YARD, false, 44100, 2, 16},
    {SND_PLASMA, false, 48000, 1, 24},          {SND_FINALE, false, 44100, 2, 16},
    {SND_MACHINE_HUM, false, 44100, 2, 16},     {SND_ALARM, false, 44100, 1, 16},
};

// What ParseWav found. A tag of 0 and a null data pointer mean that the chunk in question has not
// been seen. The data pointer borrows from the blob.
struct WavInfo {
  uint32_t tag = 0;
  int rate = 0, channels = 0, bits = 0;
  bool pcmSubFormat = false;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
};

// Walks the RIFF chunks; false when the clip is not a well-formed WAV within its blob.
bool ParseWav(const AssetBlob& blob, WavInfo& info) {
  // The length is tested first, so both comparisons stay inside the blob.
  if (blob.size < 12 || std::memcmp(blob.data, "RIFF", 4) != 0 || std::memcmp(blob.data + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF length leaves out its own eight leading bytes. Demanding an exact match rejects a
  // cut-off clip and one with bytes left over at the end.
  if (size_t(Le32(blob.data + 4)) + 8 != blob.size) return false;
  size_t at = 12;
  while (at + 8 <= blob.size) {
    const uint8_t* chunk = blob.data + at;
    const size_t size = Le32(chunk + 4);
    // The chunk's claimed size is checked against the blob before anything in its body is read.
    if (at + 8 + size > blob.size) return false;
    // Offsets count from the chunk header, so the format fields start at 8 and the bit depth, 14
    // bytes into the body, is at 22.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      info.tag = Le16(chunk + 8);
      info.channels = int(Le16(chunk + 10));
      info.rate = int(Le32(chunk + 12));
      info.bits = int(Le16(chunk + 22));
      // In an extensible header the sub-format identifier starts 24 bytes into the body, and its
      // first two bytes hold the ordinary tag, where 1 is PCM. Reading it requires the longer
      // 40-byte body.
      if (info.tag == 0xFFFE && size >= 40) info.pcmSubFormat = Le16(chunk + 32) == 1;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      info.data = chunk + 8;
      info.dataBytes = size;
    }
    // Chunks start on even offsets, so an odd size is followed by a padding byte: a body of 5
    // bytes advances 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return info.tag != 0 && info.data != nullptr;
}

// Peak of every sample, as a fraction of full scale.
double WavPeak(const WavInfo& w) {
  const size_t bytes = size_t(w.bits / 8);
  double peak = 0;
  // Steps through samples rather than frames, since the loudest one counts whatever its channel.
  for (size_t i = 0; i + bytes <= w.dataBytes; i += bytes) {
    const uint8_t* p = w.data + i;
    double v = 0;
    switch (w.bits) {
      // WAV stores 8-bit samples unsigned with silence at 128, so 0 becomes -1.0 and 255 about
      // 0.99.
      case 8: v = (double(p[0]) - 128.0) / 128.0; break;
      case 16: v = double(int16_t(Le16(p))) / 32768.0; break;
      // The three bytes fill the top of a 32-bit value, and shifting back down carries the sign
      // along: FF FF FF becomes -256 and then -1.
      case 24: v = double(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) / 8388608.0; break;
      default: v = double(int32_t(Le32(p))) / 2147483648.0; break;
    }
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

TEST(SoundAssets, EveryClipIsStoredInItsOwnFormat) {
  for (const WavSpec& spec : kWavs) {
    SCOPED_TRACE(spec.sound);
    const AssetBlob blob = EmbeddedSound(spec.sound);
    WavInfo w;
    ASSERT_TRUE(ParseWav(blob, w));
    EXPECT_EQ(w.tag, spec.extensible ? 0xFFFEu : 1u);
    if (spec.extensible) {
      EXPECT_TRUE(w.pcmSubFormat);
    }
    EXPECT_EQ(w.rate, spec.rate);
    EXPECT_EQ(w.channels, spec.channels);
    EXPECT_EQ(w.bits, spec.bits);
    // One frame holds a sample for each channel: stereo at 24 bits takes 6 bytes. A remainder
    // would mean that the data ends in the middle of a frame.
    const size_t frameBytes = size_t(spec.channels * spec.bits / 8);
    EXPECT_EQ(w.dataBytes % frameBytes, 0u);
    // Short clips stay short; only the machine's drone runs long.
    const double seconds = double(w.dataBytes / frameBytes) / spec.rate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LE(seconds, spec.sound == SND_MACHINE_HUM ? 10.5 : 6.5);
  }
}

TEST(SoundAssets, ClipsAreMasteredNearFullScaleWithoutClipping) {
  for (const WavSpec& spec : kWavs) {
    SCOPED_TRACE(spec.sound);
    WavInfo w;
    ASSERT_TRUE(ParseWav(EmbeddedSound(spec.sound), w));
    const double peak = WavPeak(w);
    EXPECT_GT(peak, 0.7);
    // Samples flattened at full scale would read about 1.0, so the upper limit leaves a small
    // margin; for 16 bits it lies near 32440 of 32768.
    EXPECT_LT(peak, 0.99);
  }
}

TEST(SoundAssets, SwingSharesTheThrowClip) { EXPECT_EQ(EmbeddedSound(SND_SWING).size, 0u); }

// Decodes a whole Ogg Vorbis track from memory into interleaved 16-bit samples.
struct Memory {
  const uint8_t* data;
  // The position never exceeds the size, so the subtraction in MemRead cannot wrap round.
  size_t size, pos;
};
// Follows fread: copies what is left at most and returns whole items, with 0 at the end of the
// data. The test on size avoids dividing by zero.
size_t MemRead(void* out, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  const size_t n = std::min(size * count, m->size - m->pos);
  std::memcpy(out, m->data + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
  // A refused seek leaves the position alone. Landing exactly on the end is allowed, which the
  // library needs to learn the length.
  if (base + offset < 0 || base + offset > ogg_int64_t(m->size)) return -1;
  m->pos = size_t(base + offset);
  return 0;
}
long MemTell(void* src) { return long(static_cast<Memory*>(src)->pos); }

// Appends to the output, so callers pass an empty vector. It returns false when the track cannot
// be opened or yields no samples.
bool DecodeTrack(const AssetBlob& blob, std::vector<int16_t>& out, int& rate, int& channels) {
  Memory mem{blob.data, blob.size, 0};
  OggVorbis_File vf;
  // With no close callback, the library leaves the memory to its owner.
  const ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  rate = int(vi->rate);
  channels = vi->channels;
  char buf[16384];
  int section = 0;
  for (;;) {
    // Asks for little-endian, two-byte, signed samples; the result is a count of bytes, hence the
    // halving below.
    const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    // A hole is a gap in the stream that decoding can get past. Zero marks the end, and any other
    // negative value stops the loop.
    if (n == OV_HOLE) continue;
    if (n <= 0) break;
    const size_t at = out.size();
    out.resize(at + size_t(n) / 2);
    std::memcpy(out.data() + at, buf, size_t(n));
  }
  ov_clear(&vf);
  return !out.empty();
}

TEST(SoundAssets, MusicTracksAreStereoVorbisAtTheMixRate) {
  for (int sound : {SND_GAME_MUSIC, SND_TITLE_MUSIC}) {
    SCOPED_TRACE(sound);
    const AssetBlob blob = EmbeddedSound(sound);
    ASSERT_GE(blob.size, 4u);
    EXPECT_EQ(std::memcmp(blob.data, "OggS", 4), 0);
    std::vector<int16_t> pcm;
    int rate = 0, channels = 0;
    ASSERT_TRUE(DecodeTrack(blob, pcm, rate, channels));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    const double seconds = double(pcm.size() / 2) / rate;
    EXPECT_GT(seconds, 60.0);
    EXPECT_LT(seconds, 130.0);
  }
}

// Played in a loop, the step from the last frame to the first must look like any other
// step in the music: no click, no gap of silence at either end.
TEST(SoundAssets, TitleMusicLoopsWithoutASeam) {
  std::vector<int16_t> pcm;
  int rate = 0, channels = 0;
  ASSERT_TRUE(DecodeTrack(EmbeddedSound(SND_TITLE_MUSIC), pcm, rate, channels));
  ASSERT_EQ(channels, 2);
  const size_t frames = pcm.size() / 2;
  // More than a second of music keeps the subtractions of 8 frames and of a tenth of a second
  // below from going under zero.
  ASSERT_GT(frames, 44100u);
  // Wraps past the end, so the frame after the last is the first, just as in a loop.
  auto at = [&](size_t frame, int ch) { return double(pcm[(frame % frames) * 2 + size_t(ch)]); };
  // The largest second difference anywhere in the track, against that across the seam.
  double inside = 0, seam = 0;
  for (int ch = 0; ch < 2; ++ch) {
    // The second difference is 0 on a straight slope and large at a sudden jump: 0, 0, 1000 gives
    // 1000. That makes a click stand out from music that is merely loud.
    for (size_t f = 1; f + 1 < frames; ++f)
      inside = std::max(inside, std::fabs(at(f + 1, ch) - 2 * at(f, ch) + at(f - 1, ch)));
    // Covers eight frames on either side of the join, relying on the wrap for those past the end.
    for (size_t f = frames - 8; f < frames + 8; ++f)
      seam = std::max(seam, std::fabs(at(f + 1, ch) - 2 * at(f, ch) + at(f - 1, ch)));
  }
  EXPECT_LT(seam, inside * 0.5);
  auto rms = [&](size_t from, size_t count) {
    double sum = 0;
    for (size_t f = from; f < from + count; ++f) sum += at(f, 0) * at(f, 0) + at(f, 1) * at(f, 1);
    return std::sqrt(sum / double(2 * count));
  };
  const size_t tenth = size_t(rate / 10);
  const double overall = rms(0, frames);
  // Each end must hold at least a fifth of the track's overall level, which a stretch of silence
  // would fail.
  EXPECT_GT(rms(0, tenth), overall * 0.2);
  EXPECT_GT(rms(frames - tenth, tenth), overall * 0.2);
  // And the level on both sides of the seam matches.
  EXPECT_NEAR(rms(frames - tenth, tenth) / rms(0, tenth), 1.0, 0.6);
}

TEST(SoundAssets, EverySoundLoadsThroughThePlatform) {
  for (int sound = 1; sound <= 31; ++sound) {
    SCOPED_TRACE(sound);
    // The swing has no data of its own, so it borrows the throw's, and every number can be put
    // through the same load.
    const AssetBlob blob = EmbeddedSound(sound == SND_SWING ? SND_THROW : sound);
    EXPECT_EQ(LoadSoundFromMemory(sound, blob.data, blob.size), 1);
    EXPECT_EQ(SoundLoaded(sound), 1);
    LoadSoundFromMemory(sound, nullptr, 0);  // leave the number empty again
  }
}

}  // namespace
