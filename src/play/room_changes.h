#pragma once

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
