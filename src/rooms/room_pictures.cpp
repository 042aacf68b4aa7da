// Asking the platform to decode ahead the pictures of the rooms the player can reach next,
// so that a room change never waits for its pictures.
#include <vector>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

namespace {

void AddRange(std::vector<int>* out, int first, int count) {
  for (int k = 0; k < count; ++k) out->push_back(first + k);
}

// The pictures a room draws itself: its backgrounds. Its fixtures (lamps, orbs, fans, the
// helicopters) are among the common pictures; the finale's sky adds the house.
void AddRoomPictures(int room, std::vector<int>* out) {
  if (room < 1 || room > ROOM_COUNT) return;
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];
  if (scene.picture != rooms::NO_PICTURE) {
    out->push_back(SPR_BACKGROUND_FIRST + scene.picture);
    if (scene.dayNightPair) out->push_back(SPR_BACKGROUND_FIRST + scene.picture + 1);
  }
  if (scene.alternate != rooms::NO_PICTURE) out->push_back(SPR_BACKGROUND_FIRST + scene.alternate);
  if (room == 163) out->push_back(SPR_HOUSE_SILHOUETTE);
}

// Everything numbered below the backgrounds past the guards: the panel, pop-ups, items,
// weapons, ambient life and the rooms' fixtures, small and drawn in many rooms; the panel's
// digits and signs; and the banner of a game's first passes.
void AddCommonPictures(std::vector<int>* out) {
  AddRange(out, SPR_POPUP_HALO, SPR_BACKGROUND_FIRST - SPR_POPUP_HALO);
  AddRange(out, SPR_DIGIT_FIRST, SPR_MINUS_SIGN + 1 - SPR_DIGIT_FIRST);
  out->push_back(SPR_START_BANNER);
}

// The player's frames, drawn in every room.
void AddPlayerFrames(std::vector<int>* out) {
  AddRange(out, SPR_PLAYER_RUN_LEFT_FIRST, SPR_GUARD_BLUE_FIRST - SPR_PLAYER_RUN_LEFT_FIRST);
  AddRange(out, SPR_PLAYER_DIE_LEFT_FIRST,
           SPR_GUARD_BLUE_THROW_LEFT_FIRST - SPR_PLAYER_DIE_LEFT_FIRST);
}

// A guard's families run walk left, walk right, then (apart, for the blue one) throw, kick
// and fall, each left then right; the fall right is the last.
constexpr int kWalkFrames = SPR_GUARD_BLUE_WALK_RIGHT_FIRST - SPR_GUARD_BLUE_WALK_LEFT_FIRST;
constexpr int kFallFrames = SPR_GUARD_BLUE_FALL_RIGHT_FIRST - SPR_GUARD_BLUE_FALL_LEFT_FIRST;
constexpr int kBlueWalkEnd = SPR_GUARD_BLUE_WALK_RIGHT_FIRST + kWalkFrames;
constexpr int kBlueEnd = SPR_GUARD_BLUE_FALL_RIGHT_FIRST + kFallFrames;
constexpr int kRedEnd = SPR_GUARD_RED_FALL_RIGHT_FIRST + kFallFrames;

// The frames of a room's guard while it stands. Every guard touches the player with the
// blue guard's first frame.
void AddGuardFrames(int room, std::vector<int>* out, bool* blue, bool* red) {
  if (room < 1 || room > ROOM_COUNT || g.roomGuardEnergy[room] <= 0) return;
  if (g.roomGuardKind[room] == GUARD_KIND_BLUE && !*blue) {
    *blue = true;
    AddRange(out, SPR_GUARD_BLUE_WALK_LEFT_FIRST, kBlueWalkEnd - SPR_GUARD_BLUE_WALK_LEFT_FIRST);
    AddRange(out, SPR_GUARD_BLUE_THROW_LEFT_FIRST, kBlueEnd - SPR_GUARD_BLUE_THROW_LEFT_FIRST);
  } else if (g.roomGuardKind[room] == GUARD_KIND_RED && !*red) {
    *red = true;
    AddRange(out, SPR_GUARD_RED_FIRST, kRedEnd - SPR_GUARD_RED_FIRST);
    if (!*blue) out->push_back(SPR_GUARD_BLUE_FIRST);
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
