#pragma once

// The title screen's set-up at every entry: window, caption, screen, digit sprites,
// world, game music stop, best-ten texts, every sprite, reset.
void SetUpTitleScreen();
void CreateDigitSprites();
// Makes all sprite numbers from the catalogue (the 13 load groups).
void LoadSpriteSet();
