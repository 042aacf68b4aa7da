#pragma once

#include <cstdint>

#include "core/state.h"

// One game's passes; returns the screen to run next.
Screen RunPlayLoop();

// The controls-board timer: lives for one run of the play loop, 0 whenever it is entered.
extern int32_t startBannerTimer;
// Where the current pass hands over to; SCREEN_PLAY while the game goes on.
extern Screen playHandOver;

// The loop's own steps.
void UpdateCaption();
void TickMachineHum();
void HandlePauseKey();
void SuspendPausedSounds();
void HandleSoundKeys();
void CheckAbandonKey();
void FormatPanelTexts();
void AdvanceEndFade();
void ClampRunCounters();
