// The room graph as the player can walk it: the fixed edges of every room, and the doors,
// gates and helicopter rides the world build lays out.
#include "core/state.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

std::vector<RoomStep> WaysOn(int room) {
  std::vector<RoomStep> ways;
  if (room < 1 || room > ROOM_COUNT) return ways;
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];
  if (scene.left != rooms::CLOSED_EDGE) ways.push_back({WAY_LEFT_EDGE, scene.left});
  if (scene.right != rooms::CLOSED_EDGE) ways.push_back({WAY_RIGHT_EDGE, scene.right});
  if (g.roomDoorOn[room] == 1) ways.push_back({WAY_DOOR, g.roomDoorTarget[room]});
  if (g.roomGateOn[room] == 1) ways.push_back({WAY_GATE, g.roomGateTarget[room]});
  // The door of room 140 boards its helicopter.
  if (FlightTarget(room) != 0) ways.push_back({WAY_FLIGHT, FlightTarget(room)});
  return ways;
}

int FlightTarget(int room) {
  if (room == 140) return g.roomDoorTarget[140];
  if (room == 143) return 163;
  return 0;
}

std::vector<int> NextRooms(int room) {
  std::vector<int> next;
  for (const RoomStep& way : WaysOn(room)) {
    const int r = way.room;
    if (r < 1 || r > ROOM_COUNT || r == room) continue;
    bool listed = false;
    for (int n : next) listed = listed || n == r;
    if (!listed) next.push_back(r);
  }
  return next;
}
