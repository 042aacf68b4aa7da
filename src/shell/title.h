#pragma once

#include "core/state.h"

// The title screen's passes after its set-up, until a start key or the window's close.
Screen RunTitleLoop();
