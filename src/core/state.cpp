/*
 * Rebuilds the one game state in place, so its address never changes.
 */
#include "core/state.h"

#include <new>

GameState g;

void ResetGlobalState() {
  g.~GameState();
  new (&g) GameState();
}
