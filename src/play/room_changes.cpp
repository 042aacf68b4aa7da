// Leaving a room. A change only sets currentRoom and roomJustEntered: the new room's
// graph, creatures and guard are set up by the next pass's room drawing.
#include "play/room_changes.h"

#include <initializer_list>

#include "platform/platform.h"
#include "play/hotspots.h"
#include "play/play_sound.h"
#include "shell/sounds.h"

namespace {

bool OneOf(int32_t room, std::initializer_list<int32_t> rooms) {
  for (int32_t r : rooms)
    if (r == room) return true;
  return false;
}

bool EnterHeld() { return IsKeyDown(KEY_ENTER) != 0; }

// Every room change ends in one of the arrivals. The near flags belong to the room left:
// they are computed afresh in the new one, so the rest of this pass takes nothing there.
void StartArrival() {
  g.framesInRoom = 0;
  g.arrowAlpha = 255;
  ClearNearFlags();
}

void DoorPassage() {
  SleepMs(111);
  PlaySound(SND_DOOR);
  g.roomJustEntered = 1;
  g.roomFadeAlpha = 0;
  const int32_t left = g.currentRoom;
  ArriveThroughDoor();
  g.currentRoom = g.roomDoorTarget[left];
}

void GatePassage() {
  SleepMs(151);
  PlaySound(SND_GATE);
  g.roomJustEntered = 1;
  g.dayAlpha = 0;
  g.nightAlpha = 0;
  g.roomFadeAlpha = 0;
  const int32_t left = g.currentRoom;
  ArriveThroughGate();
  g.currentRoom = g.roomGateTarget[left];
}

// True when the door chain took the player out of the room.
bool UseDoor() {
  if (g.nearDoor != 1 || !EnterHeld()) return false;
  const int32_t room = g.currentRoom;
  bool open = true;
  if (room == 74) open = g.key70 == 1;
  else if (room == 78) open = g.key92 == 1;
  else if (OneOf(room, {109, 111, 113})) open = g.key107 == 1;
  else if (room == 117) open = g.key142 == 1;
  else if (room == 140) {
    // This door boards the helicopter instead of leading anywhere.
    if (g.floppyCount >= 5 && g.key131 == 1 && g.heliRightFlying == 0) {
      SleepMs(111);
      g.playerScore += 2000;
      g.heliRightFlying = 1;
    }
    return false;
  }
  if (!open) return false;
  DoorPassage();
  return true;
}

void UseGate() {
  if (g.nearGate != 1 || !EnterHeld()) return;
  const int32_t room = g.currentRoom;
  bool open = true;
  if (room == 14) open = g.floppyCount >= 1;
  else if (room == 39) open = g.floppyCount >= 2;
  else if (room == 68) open = g.floppyCount >= 3;
  else if (room == 75) open = g.key75 == 1;
  else if (room == 95) open = g.floppyCount >= 4;
  if (open) GatePassage();
}

}  // namespace

void ApplyWallsAndExits() {
  if (g.wallLeft == 1 && g.playerX < -13) g.playerX = -13;
  if (g.wallRight == 1 && g.playerX > 870) g.playerX = 870;
  if (g.playerX < -80) {
    ScatterLeaves();
    ArriveFromRightEdge();
    g.currentRoom = g.leftRoom;
    g.roomJustEntered = 1;
  } else if (g.playerX > 1020) {
    ScatterLeaves();
    ArriveFromLeftEdge();
    g.currentRoom = g.rightRoom;
    g.roomJustEntered = 1;
  }
}

void CountDownTime() {
  if (g.heliLeftBoarded == 1 || g.stashOpen == 1) return;
  if (g.timeTick > g.timeTickFrames) {
    --g.timeLeft;
    g.timeTick = 0;
  }
  ++g.timeTick;
}

// One Enter takes one passage: a door passage ends the pass's door and gate use, so the
// near flags of the room just left can never open a gate of the room entered.
void UseDoorsAndGates() {
  if (UseDoor()) return;
  UseGate();
}

void ArriveFromLeftEdge() {
  StartArrival();
  int32_t x = -80;  // the left edge, where the exit test does not fire
  switch (g.currentRoom) {
    case 8: x = 322; break;
    case 9: x = 151; break;
    case 20: case 36: case 37: x = 660; break;
    case 21: case 23: case 25: case 27: case 38: x = 200; break;
    case 22:
      x = 660;
      g.orbPuzzleASpinDone = 0;
      g.orbPuzzleASpinFrames = 0;
      break;
    case 44: x = 740; break;
    case 45: case 142: case 161: x = 800; break;
    case 46: case 76: x = 220; break;
    case 52: x = 320; break;
    case 53: x = 450; break;
    case 59:
      x = 350;
      g.orbPuzzleBSpinDone = 0;
      g.orbPuzzleBSpinFrames = 0;
      break;
    case 60: x = 520; break;
    case 62: x = 700; break;
    case 67: case 115: case 132: x = 400; break;
    case 69: x = 265; break;
    case 81: x = 300; break;
    case 82: x = 380; break;
    case 121: x = 701; break;
    case 122: x = 211; break;
    case 130: case 131: x = 250; break;
    case 141: x = 308; break;
    case 148: x = 350; break;
    case 160: x = 10; break;
    case 162:
      x = 200;
      HaltIfLoaded(SND_MACHINE_HUM);
      break;
    case 164:
      x = 0;
      HaltIfLoaded(SND_MACHINE_HUM);
      break;
    default: break;
  }
  g.playerX = x;
}

void ArriveFromRightEdge() {
  StartArrival();
  switch (g.currentRoom) {
    case 99: g.playerX = 300; break;
    case 129: g.playerX = 390; break;
    case 152: g.playerX = 590; break;
    default: g.playerX = 990; break;
  }
}

void ArriveThroughDoor() {
  StartArrival();
  const int32_t room = g.currentRoom;
  if (room == 1) {
    g.playerX = 0;
  } else if (room == 68) {
    g.playerX = 20;
  } else if (OneOf(room, {75, 78, 83, 111, 153})) {
    g.playerX = 16;
    g.playerFacing = FACING_RIGHT;
  } else if (OneOf(room, {4,  5,  15, 16, 19, 24,  26,  30,  31,  32,  35,  39,  42,
                          43, 47, 50, 56, 58, 61,  66,  74,  79,  80,  90,  109, 113,
                          117, 118, 125, 128, 133, 135, 140, 147, 159, 160, 162})) {
    g.playerX = 869;
    g.playerFacing = FACING_LEFT;
  }
}

void ArriveThroughGate() {
  StartArrival();
  const int32_t room = g.currentRoom;
  if (room == 61 || room == 103) {
    g.playerX = 35;
    g.playerFacing = FACING_RIGHT;
  } else if (room == 68) {
    g.playerX = 865;
    g.playerFacing = FACING_LEFT;
  } else if (room == 75) {
    g.playerX = 800;
    g.playerFacing = FACING_LEFT;
  } else if (room == 95) {
    g.playerX = 895;
    g.playerFacing = FACING_LEFT;
  } else if (room == 102) {
    g.playerX = 380;
    g.playerFacing = FACING_LEFT;
  } else if (room == 160) {
    g.playerX = 869;
    g.playerFacing = FACING_LEFT;
  } else if (room == 91) {
    g.playerX = 348;
  }
}

void ScatterLeaves() {
  g.leafCount = RandomBetween(1, 13);
  for (int i = 1; i <= g.leafCount; ++i) {
    g.leafX[i] = RandomBetween(1, 1023);
    g.leafY[i] = -RandomBetween(1000, 2300);
    g.leafSpeed[i] = RandomBetween(1, 3);
    g.leafKind[i] = int8_t(RandomBetween(1, 2));
    g.leafAlpha[i] = 255;
    g.leafSway[i] = int8_t(RandomBetween(0, 1));
  }
}
