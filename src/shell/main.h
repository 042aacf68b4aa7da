#pragma once

#include "core/state.h"
#include "play/play_loop.h"
#include "scores/scores.h"
#include "shell/title.h"

// The program: start-up, the screen loop, the program end. Returns the exit code.
int Main();
void ReleaseRuntime();
