/*
 * Sums the playing voices block by block into clamped 16-bit stereo and moves each voice's
 * position on. Samples held whole are read straight from the voice, while a stream is decoded by
 * Render during the pull. Both count position and frames at mixRate, so a change of rate has to
 * convert these together with the samples or the stream's target rate.
 */
#include "platform/mixer.h"

#include <algorithm>

#include "platform/pcm.h"

namespace audio {

// Its rule is written where it is declared, in mixer.h.
std::mutex mixLock;
std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> sounds;
int mixRate = kPreferredRate;

Voice* Find(int sound) {
  // Numbers index the table directly, so slot 0 exists but is never used.
  if (sound < 1 || sound > MAX_SOUND) return nullptr;
  return sounds[size_t(sound)].get();
}

void MixFrames(int16_t* out, int frames) {
  constexpr int kBlock = 256;
  int32_t sum[kBlock * 2];
  int16_t decoded[kBlock * 2];
  std::lock_guard<std::mutex> lock(mixLock);
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    std::fill(sum, sum + n * 2, 0);
    for (int s = 1; s <= MAX_SOUND; ++s) {
      Voice* v = sounds[size_t(s)].get();
      if (v == nullptr || !v->playing) continue;
      const int32_t volume = v->volume;
      int at = 0;
      while (at < n && v->playing) {
        int take = int(std::min<size_t>(size_t(n - at), v->frames - v->position));
        const int16_t* src = nullptr;
        if (v->stream) {
          const int made = Render(*v->stream, v->position, take, decoded);
          if (made < take) {
            v->frames = v->position + size_t(made);  // damage: the sound ends there
            // With no frames at all, a looping voice would come back here for ever without filling
            // the block, so it is stopped.
            if (v->frames == 0) {
              v->playing = false;
              break;
            }
          }
          take = made;
          src = decoded;
        } else {
          src = v->samples.data() + v->position * 2;
        }
        // At volume 0 nothing is added, yet the position still advances, so the sound keeps its
        // place in time.
        int32_t* dst = sum + at * 2;
        if (volume == 100) {
          for (int k = 0; k < take * 2; ++k) dst[k] += src[k];
        } else if (volume > 0) {
          for (int k = 0; k < take * 2; ++k) dst[k] += src[k] * volume / 100;
        }
        v->position += size_t(take);
        at += take;
        if (v->position >= v->frames) {
          v->position = 0;  // a loop starts again at once, so there is no gap
          if (!v->looping) v->playing = false;
        }
      }
    }
    int16_t* o = out + done * 2;
    // Clamped only once every voice is in, so loud voices can still cancel: 30000 + 10000 - 15000
    // gives 25000, while 40000 alone would become 32767.
    for (int k = 0; k < n * 2; ++k) o[k] = int16_t(std::clamp(sum[k], -32768, 32767));
    done += n;
  }
}

void ChangeMixRate(int rate) {
  std::lock_guard<std::mutex> lock(mixLock);
  for (auto& v : sounds) {
    if (!v) continue;
    if (v->stream) {
      // A stream is brought from its source rate straight to the new one.
      Stream& st = *v->stream;
      // Scaled from the old mixRate, which is why that is replaced only after the loop: frame
      // 44100 at 44100 Hz becomes frame 48000 at 48000 Hz.
      v->position = size_t(uint64_t(v->position) * uint64_t(rate) / uint64_t(mixRate));
      st.to = rate;
      v->frames = size_t(ResampledFrames(std::min(st.total, st.dry), st.rate, st.to));
      st.nextOut = UINT64_MAX;  // placed afresh at the next render
      if (v->position >= v->frames) v->position = 0;
      continue;
    }
    v->samples = Resample(v->samples, mixRate, rate);
    v->position = size_t(uint64_t(v->position) * uint64_t(rate) / uint64_t(mixRate));
    v->frames = v->samples.size() / 2;
    if (v->position >= v->frames) v->position = 0;
  }
  mixRate = rate;
}

std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> TakeAllVoices() {
  std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> taken;
  std::lock_guard<std::mutex> lock(mixLock);
  taken.swap(sounds);
  return taken;
}

}  // namespace audio
