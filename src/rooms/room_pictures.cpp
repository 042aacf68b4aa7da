// Asking the platform to decode ahead the pictures of the rooms the player can reach next,
// so that a room change never waits for its pictures.
#include <vector>

#include "platform/platform.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "shell/sprites.h"
#include "shell/state.h"

namespace {

void AddRange(std::vector<int>* out, int first, int count) {
  for (int k = 0; k < count; ++k) out->push_back(first + k);
}

// The pictures a room draws itself: its backgrounds and its fixtures.
void AddRoomPictures(int room, std::vector<int>* out) {
  if (room < 1 || room > ROOM_COUNT) return;
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];
  if (scene.picture != rooms::NO_PICTURE) {
    out->push_back(SPR_BACKGROUND_FIRST + scene.picture);
    if (scene.dayNightPair) out->push_back(SPR_BACKGROUND_FIRST + scene.picture + 1);
  }
  if (scene.alternate != rooms::NO_PICTURE) out->push_back(SPR_BACKGROUND_FIRST + scene.alternate);
  switch (room) {
    case 14: case 39: case 117: case 123: AddRange(out, SPR_LAMP_GREEN, 2); break;
    case 20: out->push_back(SPR_VASE); break;
    case 22: case 59: AddRange(out, SPR_ORB_KEY, 5); break;
    case 70: out->push_back(SPR_SKULL); break;
    case 140: AddRange(out, SPR_HELI_RIGHT_FIRST, 4); break;
    case 143: AddRange(out, SPR_HELI_LEFT_FIRST, 4); break;
    case 162:
      AddRange(out, SPR_FAN_A, 2);
      AddRange(out, SPR_ROBOT_ARMS_FIRST - 1, 6);
      out->push_back(SPR_PLASMA_MARK);
      break;
    case 163:
      AddRange(out, SPR_HELI_LEFT_FIRST, 4);
      out->push_back(SPR_HOUSE_SILHOUETTE);
      break;
    case 164: AddRange(out, SPR_FAN_A, 2); break;
    default: break;
  }
}

// The panel, pop-ups, items, weapons and ambient life: small, and drawn in many rooms;
// and the banner of a game's first passes.
void AddCommonPictures(std::vector<int>* out) {
  AddRange(out, SPR_POPUP_HALO, SPR_BACKGROUND_FIRST - SPR_POPUP_HALO);
  out->push_back(SPR_START_BANNER);
}

// The player's frames, drawn in every room.
void AddPlayerFrames(std::vector<int>* out) {
  AddRange(out, SPR_PLAYER_RUN_LEFT_FIRST, SPR_GUARD_BLUE_FIRST - SPR_PLAYER_RUN_LEFT_FIRST);
  AddRange(out, SPR_PLAYER_DIE_LEFT_FIRST,
           SPR_GUARD_BLUE_THROW_LEFT_FIRST - SPR_PLAYER_DIE_LEFT_FIRST);
}

// The frames of a room's guard while it stands.
void AddGuardFrames(int room, std::vector<int>* out, bool* blue, bool* red) {
  if (room < 1 || room > ROOM_COUNT || g.roomGuardEnergy[room] <= 0) return;
  if (g.roomGuardKind[room] == GUARD_KIND_BLUE && !*blue) {
    *blue = true;
    AddRange(out, SPR_GUARD_BLUE_WALK_LEFT_FIRST, 50);
    AddRange(out, SPR_GUARD_BLUE_THROW_LEFT_FIRST, 78);
  } else if (g.roomGuardKind[room] == GUARD_KIND_RED && !*red) {
    *red = true;
    AddRange(out, SPR_GUARD_RED_FIRST, 128);
  }
}

}  // namespace

void PrepareNextRooms() {
  const int room = g.currentRoom;
  if (room < 1 || room > ROOM_COUNT) return;
  std::vector<int> next = {room};
  for (int r : NextRooms(room)) next.push_back(r);
  // In the order they are needed: the rooms' own pictures first.
  std::vector<int> pictures;
  for (int r : next) AddRoomPictures(r, &pictures);
  bool blue = false, red = false;
  for (int r : next) AddGuardFrames(r, &pictures, &blue, &red);
  AddPlayerFrames(&pictures);
  AddCommonPictures(&pictures);
  PrepareSprites(pictures.data(), static_cast<int>(pictures.size()));
}
