#pragma once

#include <cstdint>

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
