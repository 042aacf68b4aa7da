// Ogg Vorbis tracks decoded as they play, in the mixer's format: the same samples a whole
// decode and Resample would give. Internal to the platform layer.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ogg_decode.h"

namespace audio {

// A track stays compressed; the mixer decodes the stretch it is about to play. Output
// frame i is made from source frames i * rate / to and the one after, exactly as
// Resample does for a whole decode, so a stream and its whole decode never differ.
struct Stream {
  std::vector<uint8_t> copy;  // the bytes, unless they are the embedded pack's
  MemoryStream memory{};
  OggVorbis_File vf{};
  bool open = false;
  int rate = 0, channels = 0;  // of the source
  int to = 0;                  // the mixer's rate
  uint64_t total = 0;          // source frames
  uint64_t dry = UINT64_MAX;   // the decoder ran dry here (damage): the sound ends there
  // Decoded source frames as stereo pairs; window[head] is source frame `first`.
  std::vector<int16_t> window;
  size_t head = 0;
  uint64_t first = 0;
  uint64_t nextOut = 0;  // the output frame the decoder stands at

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() {
    if (open) ov_clear(&vf);
  }
  uint64_t Decoded() const { return first + (window.size() / 2 - head); }
};

// A stream of the track at the mixer's rate `to`, its decoder set up; null when the track
// cannot be read or does not state its length.
std::unique_ptr<Stream> OpenStream(const uint8_t* data, size_t size, int to);

// Makes `count` output frames from output frame `from` into out (stereo); returns how
// many it could make, fewer only when the stream ran dry before its stated end.
// Called by the mixer with mixLock held (the lock rule is in mixer.h); it decodes on that
// thread as far as it needs.
int Render(Stream& s, uint64_t from, int count, int16_t* out);

}  // namespace audio
