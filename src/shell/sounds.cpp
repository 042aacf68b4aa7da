/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "shell/sounds.h"

void LoadSoundSet() {}
void SetSoundVolumes() {}
