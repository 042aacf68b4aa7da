/*
 * Lets vorbisfile read a track from memory as if it were a file, and decodes a whole track into
 * 16-bit samples. The callbacks share one MemoryStream, whose position stays between 0 and size.
 * DecodeOgg opens the track, checks its format, then appends blocks until the end, keeping what it
 * has if damage stops it early.
 */
#include "platform/ogg_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audio {

namespace {

size_t StreamRead(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  // Only whole items are copied; 0 at the end of the bytes is how vorbisfile learns that the data
  // is over.
  const size_t n = std::min(count, (s->size - s->pos) / size);
  std::memcpy(ptr, s->data + s->pos, n * size);
  s->pos += n * size;
  return n;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = ogg_int64_t(s->pos);
  } else if (whence == SEEK_END) {
    base = ogg_int64_t(s->size);
  } else if (whence != SEEK_SET) {
    return -1;
  }
  const ogg_int64_t target = base + offset;
  // The end itself is a valid target, since vorbisfile seeks there to find the length; a refused
  // seek leaves the position alone.
  if (target < 0 || target > ogg_int64_t(s->size)) return -1;
  s->pos = size_t(target);
  return 0;
}

long StreamTell(void* source) { return long(static_cast<MemoryStream*>(source)->pos); }

}  // namespace

const ov_callbacks kMemoryCallbacks{StreamRead, StreamSeek, nullptr, StreamTell};

bool UsableFormat(const vorbis_info* info) {
  return info != nullptr && info->channels >= 1 && info->channels <= 2 && info->rate >= 1000 &&
         info->rate <= 192000;
}

bool DecodeOgg(const uint8_t* data, size_t size, Pcm& out) {
  MemoryStream stream{data, size, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!UsableFormat(info)) {
    ov_clear(&vf);
    return false;
  }
  out.channels = info->channels;
  out.rate = int(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // Only saves regrowing; the loop below decides the real length.
  if (total > 0) out.samples.reserve(size_t(total) * size_t(out.channels));

  char buffer[16384];
  for (;;) {
    int link = 0;
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link);
    // A hole is a gap in the data, and decoding can go on after it.
    if (got == OV_HOLE) continue;
    if (got <= 0) break;  // end of stream, or damage we cannot read past
    const vorbis_info* li = ov_info(&vf, link);
    // A chained track may change format between links; one Pcm holds a single format, so the sound
    // ends there.
    if (li == nullptr || li->channels != out.channels || li->rate != out.rate) break;
    const size_t count = size_t(got) / 2;
    const size_t at = out.samples.size();
    out.samples.resize(at + count);
    std::memcpy(out.samples.data() + at, buffer, count * 2);
  }
  ov_clear(&vf);
  out.samples.resize(out.samples.size() - out.samples.size() % size_t(out.channels));
  return !out.samples.empty();
}

}  // namespace audio
