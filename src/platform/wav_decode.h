// RIFF WAV clips read from memory: PCM of 8, 16, 24 or 32 bits, mono or stereo, with a plain
// or an extensible format header, other chunks skipped. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pcm.h"

namespace audio {

// The clip's length comes from its RIFF header, never past `size`; a cut clip keeps the
// whole frames there are. False when it is no clip we can play.
bool DecodeWav(const uint8_t* data, size_t size, Pcm& out);

}  // namespace audio
