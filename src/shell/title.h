#pragma once

#include "core/state.h"

// The title screen: its set-up, then its passes; returns the screen to run next.
Screen RunTitleScreen();
// The title screen's passes after its set-up, until a start key or the window's close.
Screen RunTitleLoop();
