/*
 * Each of these four functions returns at once, changing no state.
 */
#include "rooms/rooms.h"

void EnterRoom() {}
void SpawnScorpions() {}
void SpawnSpiders() {}
void DrawRoom() {}
