// The voices and the mixer: one voice a sound number, summed into S16 stereo at the mixer's
// rate for the device or for a test that pulls by hand. Internal to the platform layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ogg_stream.h"
#include "platform/platform.h"

namespace audio {

constexpr int kPreferredRate = 44100;

struct Voice {
  std::vector<int16_t> samples;  // interleaved stereo at mixRate
  std::unique_ptr<Stream> stream;  // instead of samples: decoded as it plays
  size_t frames = 0;
  size_t position = 0;  // next frame to play
  bool playing = false;
  bool looping = false;
  bool suspended = false;  // stopped by SuspendSound while playing: ResumeSound goes on
  int volume = 100;
};

// The one lock of the sound layer. It guards the table `sounds` and all that a voice holds:
// its fields and, for a track decoded as it plays, the decoder and what it has decoded.
// - The mixing thread (SDL's audio callback, or a test pulling by hand through
//   harness::MixAudio) takes it once a pull, in MixFrames, and holds it to the end of the
//   pull. Under it MixFrames calls Render for a voice with a stream, and Render calls
//   Reposition and DecodeMore; none of the three takes a lock of its own, so a track's
//   next stretch is decoded there, on the mixing thread, under the lock.
// - The game thread takes it briefly in every operation: a start, halt, suspension, resume,
//   volume or SoundLoaded only changes or reads a voice's fields under it. A load decodes
//   without it (a new voice and its stream are seen by no other thread until they are put
//   in the table, so the first DecodeMore of OpenStream needs no lock) and takes it only to
//   take the old voice out and to put the new one in; the old voice is freed once the lock
//   is let go. A change of the mixer's rate and the release of every voice take it likewise.
// - Nothing done under the lock calls into SDL or takes another lock. SDL_CloseAudioDevice
//   waits for the callback to end, and the callback may be waiting for this lock: it is
//   never called with the lock held.
extern std::mutex mixLock;
extern std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> sounds;
// The rate of every voice's samples: written on the game thread only, under mixLock; the
// game thread reads it without.
extern int mixRate;

// The voice of a sound number, or null; with mixLock held.
Voice* Find(int sound);

// Every playing voice summed into `frames` stereo frames; takes mixLock.
void MixFrames(int16_t* out, int frames);

// Brings every voice to `rate`, the one the device granted; takes mixLock.
void ChangeMixRate(int rate);

// Takes every voice out of the table; the caller frees them, without the lock.
std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> TakeAllVoices();

}  // namespace audio
