#pragma once

#include "core/state.h"

// The game-over screen with the initials entry; returns the screen to run next.
Screen RunGameOverScreen();

// Reads the best-ten table from the score file (defaults or "err" rows when it is missing
// or damaged), then pauses 508 ms.
void LoadScoreTable();
// Writes the best-ten table to the score file: the table the file holds, when good, with the
// row just entered added; otherwise the table in memory, a damaged file first copied aside.
void SaveScoreTable();
// Puts the row (name, score) into the table by the game-over screen's rule; the row it took,
// 0 when none.
int InsertScoreRow(const Text& name, int32_t score);
