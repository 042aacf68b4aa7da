#pragma once

#include "core/state.h"

// The program: start-up, the screen loop, the program end. Returns the exit code.
int Main();
void ReleaseRuntime();

// The three screens; each returns the screen to run next.
Screen RunTitleScreen();
Screen RunPlayLoop();
Screen RunGameOverScreen();
