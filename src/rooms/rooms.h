#pragma once

#include <cstdint>
#include <vector>

// Least distance in x between two floor creatures of one room.
constexpr double CREATURE_MIN_SPACING = 55.0;

// Base heights of the hint arrows; up arrows rise and down arrows sink by arrowBob.
constexpr float ARROW_UP_Y = 280.0f;
constexpr float ARROW_DOWN_Y = 351.0f;
constexpr float ARROW_DOWN_LOW_Y = 400.0f;
constexpr float ARROW_UP_HIGH_Y = 231.0f;
constexpr float ARROW_UP_ROOM162_Y = 281.0f;

// Room entry set-up for currentRoom: graph, area, creatures, guard.
void EnterRoom();
void SpawnScorpions();
void SpawnSpiders();
// A fresh flight of bats and butterflies for the room being entered.
void SpawnFlyers();
// Draws helicopter `first` (rotor frames first + 1..3) and tilts its rotor frames.
void DrawHelicopter(int first, int x, int y, int rotor, float tilt);
// The ways out of a room, each to the room it leads to (a door or gate target as the world
// build set it, checked by no lock).
constexpr int WAY_LEFT_EDGE = 1;
constexpr int WAY_RIGHT_EDGE = 2;
constexpr int WAY_DOOR = 3;
constexpr int WAY_GATE = 4;
constexpr int WAY_FLIGHT = 5;  // a helicopter ride
struct RoomStep {
  int way;
  int room;
};
// In this order: the left edge, the right edge, the door, the gate, a flight.
std::vector<RoomStep> WaysOn(int room);
// Where the helicopter ride out of room lands: room 140's where the room's door leads, room
// 143's in the finale's sky; 0 where no ride leaves.
int FlightTarget(int room);
// The rooms one step from room, locked or not, each once, never room itself.
std::vector<int> NextRooms(int room);
// Has the pictures of currentRoom and of every room one step from it decoded ahead.
void PrepareNextRooms();
// Draws the current room's pictures and fixtures; runs EnterRoom on a room's first frame.
void DrawRoom();

// True when the first n x values keep CREATURE_MIN_SPACING pairwise.
bool CreaturesSpaced(const int32_t* x, int n);
// The hint arrows, at intensity arrowAlpha, bobbing by arrowBob.
void DrawUpArrow(int x, float baseY);
void DrawDownArrow(int x, float baseY);
