// Ogg Vorbis read in place from memory: the reading callbacks, the formats we play, and a
// whole decode at load. Internal to the platform layer.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

#include "platform/pcm.h"

namespace audio {

// Where vorbisfile stands in the bytes it reads.
struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// For ov_open_callbacks with a MemoryStream as the source; the bytes are never closed.
extern const ov_callbacks kMemoryCallbacks;

// One or two channels at a rate we can convert.
bool UsableFormat(const vorbis_info* info);

// Every sample of the track; false when it cannot be read or holds nothing.
bool DecodeOgg(const uint8_t* data, size_t size, Pcm& out);

}  // namespace audio
