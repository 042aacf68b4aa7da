#pragma once

#include "core/state.h"
#include "play/play_loop.h"
#include "scores/scores.h"
#include "shell/title.h"

// The program: start-up, the screen loop, the program end. Returns the exit code.
int Main();
// The start-up before the sounds load: the global state zeroed, the platform's services up,
// the window's defaults, the default best-ten table and the sound switch on.
void StartRuntime();
void ReleaseRuntime();
