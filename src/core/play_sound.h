#pragma once

#include "core/state.h"
#include "platform/platform.h"

// Every sound start of a game is skipped while sound is switched off.
inline void PlaySound(int sound) {
  if (g.soundOn == 1) StartSound(sound);
}

inline void HaltIfLoaded(int sound) {
  if (SoundLoaded(sound)) HaltSound(sound);
}
