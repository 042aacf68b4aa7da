#pragma once

#include <cstdint>

#include "rooms/rooms.h"

// A closed edge holds the player at its wall; past an open edge's exit he leaves the room.
constexpr int32_t WALL_LEFT_X = -13;
constexpr int32_t WALL_RIGHT_X = 870;
constexpr int32_t EXIT_LEFT_X = -80;    // left below it
constexpr int32_t EXIT_RIGHT_X = 1020;  // left above it

// Leaving a room over an edge, through a door or a gate, and the time count.
void ApplyWallsAndExits();
void CountDownTime();
void UseDoorsAndGates();

// Each is called while currentRoom still holds the room being left.
void ArriveFromLeftEdge();
void ArriveFromRightEdge();
void ArriveThroughDoor();
void ArriveThroughGate();

void ScatterLeaves();

// Leaves currentRoom by way for way.room: the arrival of that way, the fades a door, a gate or
// a helicopter landing restart, and the room change that the next pass's drawing completes.
void LeaveRoom(const RoomStep& way);

// The locks: true when the door or gate of room takes the player on now. The door of room
// 140 boards the helicopter.
bool DoorOpens(int32_t room);
bool GateOpens(int32_t room);

// Where an arrival puts the player, by the room being left: over its right edge into the
// next room's left, over its left edge into the next room's right.
int32_t LeftEdgeArrivalX(int32_t leaving);
int32_t RightEdgeArrivalX(int32_t leaving);
// Through a door or a gate from x; facing 0 where the player keeps his.
struct Arrival {
  int32_t x;
  int32_t facing;
};
Arrival DoorArrival(int32_t leaving, int32_t x);
Arrival GateArrival(int32_t leaving, int32_t x);
