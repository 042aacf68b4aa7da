// Leaving a room. A change only sets currentRoom and roomJustEntered: the new room's
// graph, creatures and guard are set up by the next pass's room drawing.
#include "play/room_changes.h"

#include <initializer_list>

#include "core/play_sound.h"
#include "core/sounds.h"
#include "platform/platform.h"
#include "play/hotspots.h"

namespace {

bool OneOf(int32_t room, std::initializer_list<int32_t> rooms) {
  for (int32_t r : rooms)
    if (r == room) return true;
  return false;
}

bool EnterHeld() { return IsKeyDown(KEY_ENTER) != 0; }

// Every room change ends in one of the arrivals.
// Mend: a room's near flags (and stashOpen) are cleared at every arrival, so Enter in the
// crossing pass cannot take a thing of the new room with the flags of the room left.
void StartArrival() {
  g.framesInRoom = 0;
  g.arrowAlpha = 255;
  // As designed: arrowBob is not reset; a room's arrows bob on from where the last left them.
  ClearNearFlags();
}

void DoorPassage() {
  SleepMs(111);
  PlaySound(SND_DOOR);
  LeaveRoom({WAY_DOOR, g.roomDoorTarget[g.currentRoom]});
}

void GatePassage() {
  SleepMs(151);
  PlaySound(SND_GATE);
  LeaveRoom({WAY_GATE, g.roomGateTarget[g.currentRoom]});
}

// True when the door chain took the player out of the room.
bool UseDoor() {
  if (g.nearDoor != 1 || !EnterHeld()) return false;
  if (!DoorOpens(g.currentRoom)) return false;
  if (g.currentRoom == 140) {
    // This door boards the helicopter instead of leading anywhere.
    SleepMs(111);
    g.playerScore += 2000;
    g.heliRightFlying = 1;
    return false;
  }
  DoorPassage();
  return true;
}

void UseGate() {
  if (g.nearGate != 1 || !EnterHeld()) return;
  if (GateOpens(g.currentRoom)) GatePassage();
}

}  // namespace

bool DoorOpens(int32_t room) {
  if (room == 74) return g.key70 == 1;
  if (room == 78) return g.key92 == 1;
  if (OneOf(room, {109, 111, 113})) return g.key107 == 1;
  if (room == 117) return g.key142 == 1;
  // The helicopter takes off once, with the floppies and the key on board.
  if (room == 140) return g.floppyCount >= 5 && g.key131 == 1 && g.heliRightFlying == 0;
  return true;
}

bool GateOpens(int32_t room) {
  if (room == 14) return g.floppyCount >= 1;
  if (room == 39) return g.floppyCount >= 2;
  if (room == 68) return g.floppyCount >= 3;
  if (room == 75) return g.key75 == 1;
  if (room == 95) return g.floppyCount >= 4;
  return true;
}

int32_t LeftEdgeArrivalX(int32_t leaving) {
  switch (leaving) {
    case 8: return 322;
    case 9: return 151;
    case 20: case 22: case 36: case 37: return 660;
    case 21: case 23: case 25: case 27: case 38: case 162: return 200;
    case 44: return 740;
    case 45: case 142: case 161: return 800;
    case 46: case 76: return 220;
    case 52: return 320;
    case 53: return 450;
    case 59: return 350;
    case 60: return 520;
    case 62: return 700;
    case 67: case 115: case 132: return 400;
    case 69: return 265;
    case 81: return 300;
    case 82: return 380;
    case 121: return 701;
    case 122: return 211;
    case 130: case 131: return 250;
    case 141: return 308;
    case 148: return 350;
    case 160: return 10;
    case 164: return 0;
    default: return EXIT_LEFT_X;  // where the exit test, being strict, does not fire
  }
}

int32_t RightEdgeArrivalX(int32_t leaving) {
  switch (leaving) {
    case 99: return 300;
    case 129: return 390;
    case 152: return 590;
    default: return 990;
  }
}

Arrival DoorArrival(int32_t leaving, int32_t x) {
  if (leaving == 1) return {0, 0};
  if (leaving == 68) return {20, 0};
  if (OneOf(leaving, {75, 78, 83, 111, 153})) return {16, FACING_RIGHT};
  if (OneOf(leaving, {4,  5,  15, 16, 19, 24,  26,  30,  31,  32,  35,  39,  42,
                      43, 47, 50, 56, 58, 61,  66,  74,  79,  80,  90,  109, 113,
                      117, 118, 125, 128, 133, 135, 140, 147, 159, 160, 162}))
    return {869, FACING_LEFT};
  return {x, 0};
}

Arrival GateArrival(int32_t leaving, int32_t x) {
  switch (leaving) {
    case 61: case 103: return {35, FACING_RIGHT};
    case 68: return {865, FACING_LEFT};
    case 75: return {800, FACING_LEFT};
    case 95: return {895, FACING_LEFT};
    case 102: return {380, FACING_LEFT};
    case 160: return {869, FACING_LEFT};
    case 91: return {348, 0};
    default: return {x, 0};
  }
}

void ApplyWallsAndExits() {
  if (g.wallLeft == 1 && g.playerX < WALL_LEFT_X) g.playerX = WALL_LEFT_X;
  if (g.wallRight == 1 && g.playerX > WALL_RIGHT_X) g.playerX = WALL_RIGHT_X;
  if (g.playerX < EXIT_LEFT_X) LeaveRoom({WAY_LEFT_EDGE, g.leftRoom});
  else if (g.playerX > EXIT_RIGHT_X) LeaveRoom({WAY_RIGHT_EDGE, g.rightRoom});
}

// An edge crossing shows the next room at once; a door, a gate or a landing fades it in.
void LeaveRoom(const RoomStep& way) {
  switch (way.way) {
    case WAY_LEFT_EDGE:
      ScatterLeaves();
      ArriveFromRightEdge();
      break;
    case WAY_RIGHT_EDGE:
      ScatterLeaves();
      ArriveFromLeftEdge();
      break;
    case WAY_DOOR:
      g.roomFadeAlpha = 0;
      ArriveThroughDoor();
      break;
    default:
      // A gate, and a helicopter's landing: the day and night pictures fade in too. Room
      // 140's ride lands as its door leads, the flight out of room 143 as a gate does.
      g.dayAlpha = 0;
      g.nightAlpha = 0;
      g.roomFadeAlpha = 0;
      if (way.way == WAY_FLIGHT && g.currentRoom == 140) ArriveThroughDoor();
      else ArriveThroughGate();
      break;
  }
  g.currentRoom = way.room;
  g.roomJustEntered = 1;
}

void CountDownTime() {
  if (g.heliLeftBoarded == 1 || g.stashOpen == 1) return;
  if (g.timeTick > g.timeTickFrames) {
    --g.timeLeft;
    g.timeTick = 0;
  }
  ++g.timeTick;
}

// Mend: one Enter takes one passage. A door passage ends the pass's door and gate use, so
// the near flags of the room just left can never open a gate of the room entered.
void UseDoorsAndGates() {
  if (UseDoor()) return;
  UseGate();
}

void ArriveFromLeftEdge() {
  StartArrival();
  switch (g.currentRoom) {
    case 22:
      g.orbPuzzleASpinDone = 0;
      g.orbPuzzleASpinFrames = 0;
      break;
    case 59:
      g.orbPuzzleBSpinDone = 0;
      g.orbPuzzleBSpinFrames = 0;
      break;
    case 162: case 164: HaltIfLoaded(SND_MACHINE_HUM); break;
    default: break;
  }
  g.playerX = LeftEdgeArrivalX(g.currentRoom);
}

void ArriveFromRightEdge() {
  StartArrival();
  g.playerX = RightEdgeArrivalX(g.currentRoom);
}

namespace {

void Place(const Arrival& a) {
  g.playerX = a.x;
  if (a.facing != 0) g.playerFacing = int8_t(a.facing);
}

}  // namespace

void ArriveThroughDoor() {
  StartArrival();
  Place(DoorArrival(g.currentRoom, g.playerX));
}

void ArriveThroughGate() {
  StartArrival();
  Place(GateArrival(g.currentRoom, g.playerX));
}

void ScatterLeaves() {
  // As designed: 1..13 leaves at an edge crossing, against 1..12 at a new game.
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
