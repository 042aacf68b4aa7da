#pragma once

#include "platform/platform.h"
#include "shell/state.h"

// Every sound start of a game is skipped while sound is switched off.
inline void PlaySound(int sound) {
  if (g.soundOn == 1) StartSound(sound);
}

inline void HaltIfLoaded(int sound) {
  if (SoundLoaded(sound)) HaltSound(sound);
}
