/*
 * Looks up what a room holds by scanning the constant content tables: its door, gate, fixed stash
 * or spot pick, or whether it is listed as empty. Before that, the compiler checks the tables
 * themselves, so a misplaced row or a link to a room outside the range stops the build instead of
 * failing in play.
 */
#include "world/room_content.h"

namespace content {

namespace {

// Every table lists its rooms in ascending order with no gaps left by a short initialiser.
template <typename T, int N, typename RoomOf>
constexpr bool Ascending(const T (&table)[N], RoomOf roomOf) {
  for (int i = 0; i < N; ++i) {
    int room = roomOf(table[i]);
    // Rows missing from an initialiser are zero-filled, so they show up here as room 0. The limit
    // 164 is written out here and in TargetsValid; both must follow a change in the room count.
    if (room < 1 || room > 164) return false;
    // Equal neighbours fail too, so a room has at most one row per table and Find's first match is
    // its only one.
    if (i > 0 && roomOf(table[i - 1]) >= room) return false;
  }
  return true;
}

constexpr auto kRoomOfLink = [](const Link& l) { return int{l.room}; };
constexpr auto kRoomOfPlace = [](const Place& p) { return int{p.room}; };
constexpr auto kRoomOfNumber = [](int16_t r) { return int{r}; };

static_assert(Ascending(DOORS, kRoomOfLink));
static_assert(Ascending(GATES, kRoomOfLink));
static_assert(Ascending(FIXED_STASHES, [](const Stash& s) { return int{s.room}; }));
static_assert(Ascending(SPOT_PICKS, [](const SpotPick& s) { return int{s.room}; }));
static_assert(Ascending(MEDKITS, kRoomOfPlace));
static_assert(Ascending(SHURIKEN_PACKS, kRoomOfPlace));
static_assert(Ascending(SPECIAL_BONUSES, kRoomOfPlace));
static_assert(Ascending(SHIELDS, kRoomOfPlace));
static_assert(Ascending(FLOPPIES, kRoomOfPlace));
static_assert(Ascending(QUEST_FLOPPIES, kRoomOfPlace));
static_assert(Ascending(ITEMS, kRoomOfPlace));
static_assert(Ascending(KEYS, kRoomOfPlace));
static_assert(Ascending(HIDDEN_KEYS, [](const HiddenKey& k) { return int{k.room}; }));
static_assert(Ascending(SCORPION_ROOMS, [](const Creatures& c) { return int{c.room}; }));
static_assert(Ascending(SPIDER_ROOMS, [](const Creatures& c) { return int{c.room}; }));
static_assert(Ascending(ALWAYS_GUARDED_ROOMS, kRoomOfNumber));
static_assert(Ascending(SOMETIMES_GUARDED_ROOMS, kRoomOfNumber));
static_assert(Ascending(EMPTY_ROOMS, kRoomOfNumber));

// Checks only the range of each target, not that the target room has a link back.
template <int N>
constexpr bool TargetsValid(const Link (&links)[N]) {
  for (const Link& l : links)
    if (l.target < 1 || l.target > 164) return false;
  return true;
}
static_assert(TargetsValid(DOORS));
static_assert(TargetsValid(GATES));

// Returns a pointer into the table itself, or nullptr when the room has no row, so callers must
// test it. It needs rows with a room field; EMPTY_ROOMS holds bare numbers, hence the separate
// loop in IsEmptyRoom.
template <typename T, int N>
const T* Find(const T (&table)[N], int room) {
  for (const T& entry : table)
    if (entry.room == room) return &entry;
  return nullptr;
}

}  // namespace

const Link* DoorOf(int room) { return Find(DOORS, room); }
const Link* GateOf(int room) { return Find(GATES, room); }
const Stash* FixedStashOf(int room) { return Find(FIXED_STASHES, room); }
const SpotPick* SpotPickOf(int room) { return Find(SPOT_PICKS, room); }

bool IsEmptyRoom(int room) {
  for (int16_t r : EMPTY_ROOMS)
    if (r == room) return true;
  return false;
}

}  // namespace content
