// The two music tracks play from their compressed data: every output frame equals that
// of the track decoded whole at load, through loops, restarts, halts, suspensions and
// volume changes.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/assets.h"
#include "core/sounds.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "platform/sound_compare.h"

namespace {

struct Memory {
  const uint8_t* data;
  size_t size, pos;
};
size_t MemRead(void* out, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  const size_t n = size ? std::min(count, (m->size - m->pos) / size) : 0;
  std::memcpy(out, m->data + m->pos, n * size);
  m->pos += n * size;
  return n;
}
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
  if (base + offset < 0 || base + offset > ogg_int64_t(m->size)) return -1;
  m->pos = size_t(base + offset);
  return 0;
}
long MemTell(void* src) { return long(static_cast<Memory*>(src)->pos); }

// The track's length in frames, as its last page states it.
int64_t TrackFrames(const AssetBlob& blob) {
  Memory mem{blob.data, blob.size, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, {MemRead, MemSeek, nullptr, MemTell}) != 0) return 0;
  const int64_t frames = ov_pcm_total(&vf, -1);
  ov_clear(&vf);
  return frames;
}

TEST(MusicStream, PlaysTheSamplesOfTheWholeDecode) {
  for (int sound : {SND_GAME_MUSIC, SND_TITLE_MUSIC}) {
    SCOPED_TRACE(sound);
    const AssetBlob blob = EmbeddedSound(sound);
    harness::SetWholeSoundDecode(true);
    ASSERT_EQ(LoadSoundFromMemory(sound, blob.data, blob.size), 1);
    const size_t wholeBytes = harness::SoundBytes();
    const int64_t frames = TrackFrames(blob);
    ASSERT_GT(frames, 44100 * 30);
    const auto whole = soundcmp::PlayScript(sound, frames, uint32_t(sound));

    harness::SetWholeSoundDecode(false);
    ASSERT_EQ(LoadSoundFromMemory(sound, blob.data, blob.size), 1);
    EXPECT_EQ(SoundLoaded(sound), 1);
    // The embedded bytes are read in place: the stream holds only what it is decoding.
    EXPECT_LT(harness::SoundBytes(), wholeBytes / 50);
    const auto streamed = soundcmp::PlayScript(sound, frames, uint32_t(sound));
    EXPECT_EQ(soundcmp::FirstDifference(whole, streamed), -1);
    LoadSoundFromMemory(sound, nullptr, 0);
  }
}

}  // namespace
