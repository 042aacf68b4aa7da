#pragma once

// Room entry set-up for currentRoom: graph, area, creatures, guard.
void EnterRoom();
void SpawnScorpions();
void SpawnSpiders();
// Draws the current room's pictures and fixtures; runs EnterRoom on a room's first frame.
void DrawRoom();
