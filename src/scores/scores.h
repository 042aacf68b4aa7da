#pragma once

#include "core/state.h"

// The game-over screen with the initials entry; returns the screen to run next.
Screen RunGameOverScreen();

// Reads the best-ten table from the score file (defaults or "err" rows when it is missing
// or damaged), then pauses 508 ms.
void LoadScoreTable();
// Writes the best-ten table to the score file.
void SaveScoreTable();
