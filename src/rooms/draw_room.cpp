/*
 * Paints the current room from back to front: the background chosen from ROOM_SCENES, then the
 * fixtures, many of which follow the game's progress. DrawRoom drives both steps. When LeaveRoom
 * has raised roomJustEntered, it ends by calling EnterRoom, so a new room's picture is painted
 * once before its edges, creatures and guard are set up.
 */
#include "core/sprites.h"
#include "core/state.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "rooms/special_rooms.h"

// A helicopter; the rotor frames take the tilt from their next draw on.
void DrawHelicopter(int first, int x, int y, int rotor, float tilt) {
  // A rotor value outside 1..3 shows the still frame, which gets no tilt here; rotor 2 draws first
  // + 2.
  const int sprite = (rotor >= 1 && rotor <= 3) ? first + rotor : first;
  BlitSpriteAlpha(sprite, x, y, 255);
  // All three frames are turned, so the tilt holds whichever one the rotor picks next.
  for (int frame = 1; frame <= 3; ++frame) SetSpriteAngle(first + frame, tilt, ANGLE_SET);
}

namespace {

int Picture(int index) { return SPR_BACKGROUND_FIRST + index; }

void DrawBackground(int room) {
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];
  // A pair is two adjacent pictures, the night one laid over the day one. It ignores
  // roomFadeAlpha, so LeaveRoom has to zero dayAlpha and nightAlpha to fade it in.
  if (scene.dayNightPair) {
    BlitSpriteAlpha(Picture(scene.picture), 0, 0, g.dayAlpha);
    BlitSpriteAlpha(Picture(scene.picture) + 1, 0, 0, g.nightAlpha);
    return;
  }
  int picture = scene.picture;
  // The thanks on the monitors of room 27 once any special bonus is taken; the machine room
  // changes its terminal screen once the machine runs.
  if ((room == 27 && g.specialBonusTaken != 0) || (room == 162 && g.machineRunning == 1))
    picture = scene.alternate;
  BlitSpriteAlpha(Picture(picture), 0, 0, g.roomFadeAlpha);
}

void DrawLamp(int x, int y, int intensity, bool green) {
  BlitSpriteAlpha(green ? SPR_LAMP_GREEN : SPR_LAMP_RED, x, y, intensity);
}

void DrawFixtures(int room) {
  switch (room) {
    case 14:
      // Green on the same test GateOpens makes for this room, so the two must change together; the
      // lamps of rooms 39 and 117 match GateOpens and DoorOpens likewise.
      DrawLamp(147, 329, 255, g.floppyCount >= 1);
      DrawUpArrow(156, ARROW_UP_Y);
      break;
    case 15: DrawDownArrow(156, ARROW_DOWN_Y); break;
    case 19: DrawUpArrow(888, ARROW_UP_Y); break;
    case 20: BlitSpriteAlpha(SPR_VASE, 36, 279, g.roomFadeAlpha); break;
    case 22: RunOrbPuzzleA(); break;
    case 24: DrawDownArrow(888, ARROW_DOWN_Y); break;
    case 30: DrawUpArrow(156, ARROW_UP_Y); break;
    case 31: DrawDownArrow(156, ARROW_DOWN_Y); break;
    case 35: DrawUpArrow(888, ARROW_UP_Y); break;
    case 39:
      DrawLamp(148, 329, 254, g.floppyCount >= 2);
      DrawDownArrow(156, ARROW_DOWN_Y);
      DrawDownArrow(156, ARROW_DOWN_LOW_Y);
      break;
    case 43: DrawDownArrow(891, ARROW_DOWN_Y); break;
    case 47:
      DrawUpArrow(156, ARROW_UP_Y);
      DrawUpArrow(156, ARROW_UP_HIGH_Y);
      break;
    case 51: DrawDownArrow(980, ARROW_DOWN_Y); break;
    case 54: DrawUpArrow(980, ARROW_UP_Y); break;
    case 59: RunOrbPuzzleB(); break;
    case 70: RunSkullRing(); break;
    case 74: DrawDownArrow(31, ARROW_DOWN_Y); break;
    case 75: DrawUpArrow(966, ARROW_UP_Y); break;
    case 91: DrawDownArrow(966, ARROW_DOWN_Y); break;
    case 94: DrawUpArrow(31, ARROW_UP_Y); break;
    case 102: DrawUpArrow(967, ARROW_UP_Y); break;
    case 117: DrawLamp(747, 326, 255, g.key142 == 1); break;
    case 123: DrawLamp(510, 341, 255, g.key131 == 1); break;
    case 140:
      DrawHelicopter(SPR_HELI_RIGHT_FIRST, g.heliRightX, g.heliRightY, g.heliRightRotor,
                     g.heliRightTilt);
      break;
    case 143:
      DrawHelicopter(SPR_HELI_LEFT_FIRST, g.heliLeftX, g.heliLeftY, g.heliLeftRotor,
                     g.heliLeftTilt);
      break;
    case 162: RunMachineRoom(); break;
    case 163: RunFinale(); break;
    case 164: RunLastRoom(); break;
    default: break;
  }
}

}  // namespace

void DrawUpArrow(int x, float baseY) {
  // arrowBob is subtracted here and added in DrawDownArrow, so one shared value moves each arrow
  // the way it points.
  const float y = baseY - g.arrowBob;
  BlitSpriteAlpha(SPR_ARROW_UP, x, RoundToInt(y), g.arrowAlpha);
}

void DrawDownArrow(int x, float baseY) {
  const float y = baseY + g.arrowBob;
  BlitSpriteAlpha(SPR_ARROW_DOWN, x, RoundToInt(y), g.arrowAlpha);
}

void DrawRoom() {
  const int room = g.currentRoom;
  // Any other number leaves the play area white and the entry set-up pending.
  if (room < 1 || room > ROOM_COUNT) return;
  if (room == 164) QuietLastRoom();
  DrawBackground(room);
  DrawFixtures(room);
  // Until this call leftRoom, rightRoom and the walls still describe the room just left.
  if (g.roomJustEntered == 1) EnterRoom();
}
