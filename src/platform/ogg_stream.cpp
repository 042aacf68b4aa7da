#include "platform/ogg_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/lasting.h"

namespace audio {

namespace {

// Places the decoder for output frame `out`.
void Reposition(Stream& s, uint64_t out) {
  const uint64_t source = std::min(out * uint64_t(s.rate) / uint64_t(s.to), s.total - 1);
  s.window.clear();
  s.head = 0;
  s.first = source;
  s.dry = ov_pcm_seek(&s.vf, ogg_int64_t(source)) == 0 ? UINT64_MAX : source;
  s.nextOut = out;
}

// Decodes the next stretch into the window; false when nothing more comes.
bool DecodeMore(Stream& s) {
  if (s.head > 0 && s.head * 2 >= s.window.size() / 2) {
    s.window.erase(s.window.begin(), s.window.begin() + ptrdiff_t(s.head * 2));
    s.head = 0;
  }
  char buffer[8192];
  for (;;) {
    int link = 0;
    const long got = ov_read(&s.vf, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == OV_HOLE) continue;
    if (got <= 0) return false;  // end of stream, or damage we cannot read past
    const vorbis_info* li = ov_info(&s.vf, link);
    if (li == nullptr || li->channels != s.channels || li->rate != s.rate) return false;
    const size_t frames = size_t(got) / 2 / size_t(s.channels);
    const size_t at = s.window.size();
    s.window.resize(at + frames * 2);
    int16_t* dst = s.window.data() + at;
    const auto* src = reinterpret_cast<const int16_t*>(buffer);
    if (s.channels == 2) {
      std::memcpy(dst, src, frames * 4);
    } else {
      for (size_t i = 0; i < frames; ++i) dst[i * 2] = dst[i * 2 + 1] = src[i];
    }
    if (frames > 0) return true;
  }
}

}  // namespace

std::unique_ptr<Stream> OpenStream(const uint8_t* data, size_t size, int to) {
  auto s = std::make_unique<Stream>();
  if (!gfx::IsLasting(data, size)) {
    // The caller's bytes may go away before the sound does.
    s->copy.assign(data, data + size);
    data = s->copy.data();
  }
  s->memory = MemoryStream{data, size, 0};
  if (ov_open_callbacks(&s->memory, &s->vf, nullptr, 0, kMemoryCallbacks) != 0) return nullptr;
  s->open = true;
  const vorbis_info* info = ov_info(&s->vf, -1);
  const ogg_int64_t total = ov_pcm_total(&s->vf, -1);
  if (!UsableFormat(info) || total <= 0) return nullptr;
  s->rate = int(info->rate);
  s->channels = info->channels;
  s->to = to;
  s->total = uint64_t(total);
  // The decoder sets itself up on its first packet; do that here, not on the audio thread.
  if (!DecodeMore(*s)) return nullptr;
  return s;
}

int Render(Stream& s, uint64_t from, int count, int16_t* out) {
  if (from != s.nextOut) Reposition(s, from);
  const uint64_t last = s.total - 1;
  int made = 0;
  if (s.rate == s.to) {
    // Output frame i is source frame i: copy whole runs.
    while (made < count) {
      const uint64_t a = from + uint64_t(made);
      if (a > last) break;
      while (s.Decoded() <= a && s.dry == UINT64_MAX) {
        if (!DecodeMore(s)) s.dry = s.Decoded();
      }
      if (a >= s.Decoded()) break;
      s.head += size_t(a - s.first);
      s.first = a;
      const size_t run = size_t(std::min<uint64_t>(uint64_t(count - made), std::min(s.Decoded(), last + 1) - a));
      std::memcpy(out + made * 2, s.window.data() + s.head * 2, run * 4);
      made += int(run);
    }
    s.nextOut = from + uint64_t(made);
    return made;
  }
  for (; made < count; ++made) {
    const uint64_t exact = (from + uint64_t(made)) * uint64_t(s.rate);
    const uint64_t a = std::min(exact / uint64_t(s.to), last);
    uint64_t b = std::min(a + 1, last);
    while (s.Decoded() <= b && s.dry == UINT64_MAX) {
      if (!DecodeMore(s)) s.dry = s.Decoded();
    }
    if (a >= s.Decoded()) break;
    if (b >= s.Decoded()) b = a;
    const int16_t* pa = s.window.data() + (s.head + size_t(a - s.first)) * 2;
    const int16_t* pb = s.window.data() + (s.head + size_t(b - s.first)) * 2;
    const int64_t frac = int64_t(exact % uint64_t(s.to));
    for (int c = 0; c < 2; ++c) {
      const int64_t sa = pa[c], sb = pb[c];
      out[made * 2 + c] = int16_t(sa + (sb - sa) * frac / s.to);
    }
    // Frames before a are never needed again on this run through the track.
    const uint64_t spent = a - s.first;
    s.head += size_t(spent);
    s.first = a;
  }
  s.nextOut = from + uint64_t(made);
  return made;
}

}  // namespace audio
