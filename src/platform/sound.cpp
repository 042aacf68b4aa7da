// The sound operations: a number's sound loaded (WAV decoded whole, Ogg Vorbis kept to be
// decoded as it plays), started, halted, suspended, resumed and set louder or softer, and
// the harness's hooks into the mixer.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "platform/harness.h"
#include "platform/harness_state.h"
#include "platform/mixer.h"
#include "platform/ogg_decode.h"
#include "platform/ogg_stream.h"
#include "platform/pcm.h"
#include "platform/platform.h"
#include "platform/wav_decode.h"

int LoadSoundFromMemory(int sound, const uint8_t* data, size_t size) {
  if (sound < 1 || sound > MAX_SOUND) return 0;
  std::unique_ptr<audio::Voice> old;
  {
    // Stop the old voice before its samples go away.
    std::lock_guard<std::mutex> lock(audio::mixLock);
    old.swap(audio::sounds[size_t(sound)]);
  }
  old.reset();
  if (data == nullptr || size < 4) return 0;
  try {
    auto voice = std::make_unique<audio::Voice>();
    const bool ogg = std::memcmp(data, "OggS", 4) == 0;
    if (ogg && !gfx::Harness().wholeSoundDecode) voice->stream = audio::OpenStream(data, size, audio::mixRate);
    if (voice->stream) {
      // Nothing decoded yet: the first start plays from where the decoder stands.
      voice->frames = size_t(audio::ResampledFrames(voice->stream->total, voice->stream->rate, audio::mixRate));
    } else {
      // WAV clips, and any track a stream cannot serve (no stated length), decode now.
      audio::Pcm pcm;
      bool ok = false;
      if (std::memcmp(data, "RIFF", 4) == 0) {
        ok = audio::DecodeWav(data, size, pcm);
      } else if (ogg) {
        ok = audio::DecodeOgg(data, size, pcm);
      }
      if (!ok) return 0;
      voice->samples = audio::ToMixFormat(std::move(pcm), audio::mixRate);
      voice->frames = voice->samples.size() / 2;
    }
    if (voice->frames == 0) return 0;
    std::lock_guard<std::mutex> lock(audio::mixLock);
    audio::sounds[size_t(sound)] = std::move(voice);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void StartSound(int sound, int flags) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  audio::Voice* v = audio::Find(sound);
  if (v == nullptr) return;
  v->position = 0;
  v->playing = true;
  v->looping = (flags & SOUND_LOOP) != 0;
  v->suspended = false;
}

void HaltSound(int sound) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  audio::Voice* v = audio::Find(sound);
  if (v == nullptr) return;
  v->playing = false;
  v->position = 0;
  v->suspended = false;
}

void SuspendSound(int sound) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  audio::Voice* v = audio::Find(sound);
  if (v == nullptr) return;
  if (v->playing) v->suspended = true;
  v->playing = false;
}

// Mend: a suspended sound can be resumed (the game's pause needs it); only a sound that was
// playing when suspended goes on, from where it stopped.
void ResumeSound(int sound) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  audio::Voice* v = audio::Find(sound);
  if (v == nullptr || !v->suspended) return;
  v->suspended = false;
  v->playing = true;
}

void SetSoundVolume(int sound, int volume) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  audio::Voice* v = audio::Find(sound);
  if (v == nullptr) return;
  // 20 log10(v / 100) dB is an amplitude factor of exactly v / 100.
  v->volume = std::clamp(volume, 0, 100);
}

int SoundLoaded(int sound) {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  return audio::Find(sound) != nullptr ? 1 : 0;
}

namespace harness {

void MixAudio(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  audio::MixFrames(out, frames);
}

void SetWholeSoundDecode(bool whole) { gfx::Harness().wholeSoundDecode = whole; }

size_t SoundBytes() {
  std::lock_guard<std::mutex> lock(audio::mixLock);
  size_t bytes = 0;
  for (const auto& v : audio::sounds) {
    if (!v) continue;
    bytes += v->samples.capacity() * sizeof(int16_t);
    if (v->stream) bytes += v->stream->copy.capacity() + v->stream->window.capacity() * sizeof(int16_t);
  }
  return bytes;
}

int MixRate() { return audio::mixRate; }

}  // namespace harness
