#include "shell/screen_setup.h"

void SetUpTitleScreen() {}
void CreateDigitSprites() {}
void LoadSpriteSet() {}
