#include "core/sounds.h"

#include "core/assets.h"
#include "platform/platform.h"

namespace {

// New-game volume of every sound, by number (index 0 unused).
constexpr int kVolume[32] = {0,  6,  15, 59, 50, 50, 5,  11, 67, 80, 80, 89, 70, 5,  46, 14,
                             38, 6,  5,  5,  5,  1,  15, 58, 19, 60, 5,  50, 80, 50, 98, 60};

// As designed: sound 7 is the throw clip played as the player's swing; 5 and 7 share it,
// yet each plays from its own start.
void LoadOne(int sound) {
  AssetBlob clip = EmbeddedSound(sound == SND_SWING ? SND_THROW : sound);
  if (clip.data == nullptr) return;
  LoadSoundFromMemory(sound, clip.data, clip.size);
}

}  // namespace

void LoadSoundSet() {
  // The clips first, then the two music tracks, which take longest to decode.
  for (int s = 1; s <= 14; ++s) LoadOne(s);
  for (int s = 16; s <= 30; ++s) LoadOne(s);
  LoadOne(SND_GAME_MUSIC);
  LoadOne(SND_TITLE_MUSIC);
}

void SetSoundVolumes() {
  for (int s = 1; s <= 14; ++s) SetSoundVolume(s, kVolume[s]);
  for (int s = 16; s <= 30; ++s) SetSoundVolume(s, kVolume[s]);
  SetSoundVolume(SND_GAME_MUSIC, kVolume[SND_GAME_MUSIC]);
  SetSoundVolume(SND_TITLE_MUSIC, kVolume[SND_TITLE_MUSIC]);
}
