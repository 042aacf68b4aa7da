#pragma once

// Loads the 31 sounds (once, at start-up).
void LoadSoundSet();
// Sets every sound's volume to its new-game value.
void SetSoundVolumes();
