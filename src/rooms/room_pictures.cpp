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

}  // namespace

void PrepareNextRooms() {
  const int room = g.currentRoom;
  if (room < 1 || room > ROOM_COUNT) return;
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];
  std::vector<int> pictures;
  AddRoomPictures(room, &pictures);
  if (scene.left != rooms::CLOSED_EDGE) AddRoomPictures(scene.left, &pictures);
  if (scene.right != rooms::CLOSED_EDGE) AddRoomPictures(scene.right, &pictures);
  if (g.roomDoorOn[room] == 1) AddRoomPictures(g.roomDoorTarget[room], &pictures);
  if (g.roomGateOn[room] == 1) AddRoomPictures(g.roomGateTarget[room], &pictures);
  // The helicopters' flights.
  if (room == 140) AddRoomPictures(g.roomDoorTarget[140], &pictures);
  if (room == 143) AddRoomPictures(163, &pictures);
  PrepareSprites(pictures.data(), static_cast<int>(pictures.size()));
}
