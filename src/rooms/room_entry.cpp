/*
 * Sets up a newly entered room from currentRoom, which must already hold its number. EnterRoom
 * copies the edges into the state that ApplyWallsAndExits reads, draws creatures and the guard's
 * facing at random, and has the pictures of the rooms within reach prepared. The creature and
 * flyer tables are filled from index 1.
 */
#include <array>
#include <cmath>

#include "core/state.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"

namespace {

bool HasSpiders(int room) {
  return (room >= 69 && room <= 80) || (room >= 91 && room <= 95) || (room >= 99 && room <= 102);
}

// Draws a room's floor creatures until they stand apart; every entry is drawn again on a retry.
template <size_t N>
void SpawnCreatures(int8_t on, uint8_t count, std::array<int32_t, N>& x, std::array<int32_t, N>& y,
                    std::array<int8_t, N>& frame, std::array<uint8_t, N>& frameDelay,
                    int32_t lastFrame) {
  if (on != 1 || count == 0) return;
  // Slot 0 stays unused, so a table of N entries holds N - 1 creatures: with N = 6, a count of 9
  // gives 5.
  const int n = count < N ? count : static_cast<int>(N) - 1;
  // Ends only when a draw passes, so n creatures must fit between 150 and 820: (n - 1) *
  // CREATURE_MIN_SPACING may not exceed 670.
  do {
    for (int i = 1; i <= n; ++i) {
      x[i] = RandomBetween(150, 820);
      y[i] = RandomBetween(530, 540);
      frame[i] = static_cast<int8_t>(RandomBetween(0, lastFrame));
      frameDelay[i] = static_cast<uint8_t>(RandomBetween(15, 35));
    }
  } while (!CreaturesSpaced(&x[1], n));
}

}  // namespace

// Reads x from index 0, hence the &x[1] at the call. A gap equal to the minimum passes, and fewer
// than two creatures count as spaced.
bool CreaturesSpaced(const int32_t* x, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (std::fabs(static_cast<double>(x[i]) - static_cast<double>(x[j])) < CREATURE_MIN_SPACING)
        return false;
  return true;
}

void SpawnScorpions() {
  const int r = g.currentRoom;
  SpawnCreatures(g.roomScorpionsOn[r], g.roomScorpionCount[r], g.scorpionX, g.scorpionY,
                 g.scorpionFrame, g.scorpionFrameDelay, 1);
}

void SpawnSpiders() {
  const int r = g.currentRoom;
  // Five animation phases over the three spider pictures.
  SpawnCreatures(g.roomSpidersOn[r], g.roomSpiderCount[r], g.spiderX, g.spiderY, g.spiderFrame,
                 g.spiderFrameDelay, 4);
}

void SpawnFlyers() {
  g.batCount = RandomBetween(1, 12);
  // Slots up to 12 are written, so these tables need at least 13 entries.
  for (int i = 1; i <= g.batCount; ++i) {
    g.batX[i] = RandomBetween(1300, 4000);
    g.batBaseY[i] = RandomBetween(0, 400);
    g.batSpeed[i] = RandomBetween(1, 3);
    g.batFrame[i] = static_cast<int8_t>(RandomBetween(1, 5));
  }

  g.butterflyCount = RandomBetween(1, 12);
  for (int i = 1; i <= g.butterflyCount; ++i) {
    g.butterflyX[i] = RandomBetween(1300, 4000);
    g.butterflyY[i] = RandomBetween(300, 500);
    g.butterflySpeed[i] = RandomBetween(1, 3);
    g.butterflyFrame[i] = static_cast<int8_t>(RandomBetween(1, 5));
    g.butterflyKind[i] = static_cast<int8_t>(RandomBetween(1, 4));
    g.butterflySize[i] = RandomBetween(15, 50);
  }
}

void EnterRoom() {
  const int room = g.currentRoom;
  if (room < 1 || room > ROOM_COUNT) return;
  const rooms::RoomScene& scene = rooms::ROOM_SCENES[room];

  g.leftRoom = scene.left;
  g.rightRoom = scene.right;
  // A closed edge needs its wall: it stops the player at -13 or 870, short of the exits at -80 and
  // 1020, which keeps CLOSED_EDGE from reaching LeaveRoom as a room number.
  g.wallLeft = scene.left == rooms::CLOSED_EDGE ? 1 : 0;
  g.wallRight = scene.right == rooms::CLOSED_EDGE ? 1 : 0;
  g.roomArea = scene.area;

  // The sky of the finale has no floor.
  if (room != 163) SpawnScorpions();
  if (HasSpiders(room)) SpawnSpiders();

  if (g.roomGuardEnergy[room] > 0) {
    g.guardMode = 0;
    g.guardAlpha = 255;
    g.guardFacing = static_cast<int8_t>(RandomBetween(1, 2));
    g.guardFrameTimer = 1;
    g.guardFrame = g.guardFacing == 1 ? 1 : 27;
  } else {
    // A beaten guard stays down as it was last seen.
    g.guardAlpha = 0;
  }
  g.guardX = g.roomGuardStartX[room];

  // Left at 1, this would make DrawRoom run the set-up again and redraw creatures and guard.
  g.roomJustEntered = 0;
  g.guardKnifeFlying = 0;
  g.shurikenFlying = 0;

  SpawnFlyers();
  PrepareNextRooms();
}
