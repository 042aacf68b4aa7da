/*
 * Builds a new world by filling the per-room arrays in g from the tables of room_content.h.
 * BuildWorld flips the world coin, then FillRoom takes each room not marked empty through the
 * tables, placing what they list and setting the on flag to 0 for what they do not. The Place and
 * Seed functions take no room number: they write at index g.currentRoom, so BeginRoom has to run
 * before them. Ranges are drawn again at each build, so stashes, creatures and guards can differ
 * between worlds while doors and gates stay the same.
 */
#include "world/world.h"

#include "core/state.h"
#include "world/room_content.h"

namespace {

// A fixed value costs no random number; only a real range calls RandomBetween.
int32_t Draw(int32_t min, int32_t max) { return min == max ? min : RandomBetween(min, max); }

// N is deduced from the table, so no count has to be passed. The first match wins: a second entry
// for the same room in one table would never be used. The result points into the table itself.
template <typename T, int N>
const T* InRoom(const T (&table)[N], int room) {
  for (const T& entry : table)
    if (entry.room == room) return &entry;
  return nullptr;
}

bool Listed(const int16_t* rooms, int count, int room) {
  for (int i = 0; i < count; ++i)
    if (rooms[i] == room) return true;
  return false;
}

// The three stash tables are tried in turn and the first that lists the room decides, so a room
// should stand in only one of them. A room in none has its stash switched off.
void PlaceStashOfRoom(int room) {
  if (const content::Stash* s = InRoom(content::FIXED_STASHES, room)) {
    PlaceStash(1, s->x, s->y, static_cast<int8_t>(Draw(s->kindMin, s->kindMax)), s->shown);
    return;
  }
  if (const content::CoinStash* c = InRoom(content::COIN_STASHES, room)) {
    // With the coin at 0, room 9 gets the stash and room 14 is switched off; with 1 it is the
    // other way round.
    if (g.worldCoin == c->coin)
      PlaceStash(1, c->x, c->y, content::STASH_KIND_SCORE, 0);
    else
      g.roomStashOn[room] = 0;
    return;
  }
  if (const content::SpotPick* p = InRoom(content::SPOT_PICKS, room)) {
    PickStashSpot(p->pickMin, p->pickMax);
    return;
  }
  g.roomStashOn[room] = 0;
}

// A place drawn from its table entry, or the slot switched off where the room has none.
template <int N, typename OnFn, typename OffFn>
void PlaceFrom(const content::Place (&table)[N], int room, OnFn on, OffFn off) {
  // The x is drawn between the entry's bounds: room 98's shield lands anywhere in 200..600, while
  // equal bounds give that exact x. The on callbacks get no room and rely on g.currentRoom; the
  // off callbacks capture it.
  if (const content::Place* p = InRoom(table, room))
    on(Draw(p->xMin, p->xMax), p->y, p->shown);
  else
    off();
}

// Every kind is either placed or switched off, so nothing stays on from the world before.
// Switching off leaves the old coordinates in the arrays, so they mean something only while the on
// flag is set.
void FillRoom(int room) {
  BeginRoom(room);
  PlaceStashOfRoom(room);
  PlaceFrom(content::MEDKITS, room, [](int32_t x, int32_t y, int8_t) { PlaceMedkit(1, x, y); },
            [room] { g.roomMedkitOn[room] = 0; });
  PlaceFrom(content::FLOPPIES, room,
            [](int32_t x, int32_t y, int8_t shown) { PlaceFloppy(1, x, y, shown); },
            [room] { g.roomFloppyOn[room] = 0; });
  PlaceFrom(content::SHURIKEN_PACKS, room,
            [](int32_t x, int32_t y, int8_t) { PlaceShurikenPack(1, x, y); },
            [room] { g.roomShurikenPackOn[room] = 0; });
  if (const content::Link* d = InRoom(content::DOORS, room))
    PlaceDoor(1, d->x, d->y, d->target);
  else
    g.roomDoorOn[room] = 0;
  if (const content::Link* d = InRoom(content::GATES, room))
    PlaceGate(1, d->x, d->y, d->target);
  else
    g.roomGateOn[room] = 0;
  PlaceFrom(content::QUEST_FLOPPIES, room,
            [](int32_t x, int32_t y, int8_t) { PlaceQuestFloppy(1, x, y); },
            [room] { g.roomQuestFloppyOn[room] = 0; });
  // The flag goes on even when the count drawn is 0, so a listed room can be on and still hold no
  // scorpions. Spiders work the same way.
  if (const content::Creatures* c = InRoom(content::SCORPION_ROOMS, room))
    SeedScorpions(1, static_cast<uint8_t>(RandomBetween(0, c->countMax)));
  else
    g.roomScorpionsOn[room] = 0;
  PlaceFrom(content::SPECIAL_BONUSES, room,
            [](int32_t x, int32_t y, int8_t shown) { PlaceSpecialBonus(1, x, y, shown); },
            [room] { g.roomSpecialBonusOn[room] = 0; });
  PlaceFrom(content::ITEMS, room,
            [](int32_t x, int32_t y, int8_t) {
              PlaceItem(1, x, y, static_cast<int8_t>(RandomBetween(0, content::ITEM_SPIN_MAX)));
            },
            [room] { g.roomItemOn[room] = 0; });
  // The position is stored even when onAtBuild is 0, as in rooms 22 and 59, so switching the key
  // on later needs only the flag.
  if (const content::HiddenKey* k = InRoom(content::HIDDEN_KEYS, room))
    PlaceHiddenKey(k->onAtBuild, k->x, k->y);
  else
    g.roomHiddenKeyOn[room] = 0;
  if (const content::Creatures* c = InRoom(content::SPIDER_ROOMS, room))
    SeedSpiders(1, static_cast<uint8_t>(RandomBetween(0, c->countMax)));
  else
    g.roomSpidersOn[room] = 0;
  PlaceFrom(content::SHIELDS, room,
            [](int32_t x, int32_t y, int8_t shown) { PlaceShield(1, x, y, shown); },
            [room] { g.roomShieldOn[room] = 0; });
  PlaceFrom(content::KEYS, room,
            [](int32_t x, int32_t y, int8_t shown) { PlaceKey(1, x, y, shown); },
            [room] { g.roomKeyOn[room] = 0; });
  // A room may hold several points: room 162 has slots 4 and 6, so its slots 1, 2, 3 and 5 are
  // switched off.
  for (int k = 1; k <= 6; ++k) {
    bool placed = false;
    for (const content::QuestPoint& q : content::QUEST_POINTS) {
      if (q.room == room && q.slot == k) {
        PlaceQuestPoint(k, 1, q.x, q.y);
        placed = true;
      }
    }
    // Entry 0 of the table is a filler that lets k index it directly; k runs from 1 to 6 and never
    // reaches the null pointer.
    if (!placed) {
      // Switch the point off without touching its place.
      int8_t* on[7] = {nullptr,
                       &g.roomQuestPoint1On[room],
                       &g.roomQuestPoint2On[room],
                       &g.roomQuestPoint3On[room],
                       &g.roomQuestPoint4On[room],
                       &g.roomQuestPoint5On[room],
                       &g.roomQuestPoint6On[room]};
      *on[k] = 0;
    }
  }
  bool always = Listed(content::ALWAYS_GUARDED_ROOMS, content::ALWAYS_GUARDED_COUNT, room);
  bool sometimes =
      Listed(content::SOMETIMES_GUARDED_ROOMS, content::SOMETIMES_GUARDED_COUNT, room);
  if (always || sometimes) {
    // Start x and look are drawn even when this comes out 0, so an absent guard still has both
    // stored.
    int32_t on = always ? 1 : RandomBetween(0, 1);
    int32_t startX = RandomBetween(content::GUARD_START_X_MIN, content::GUARD_START_X_MAX);
    auto kind = static_cast<int8_t>(RandomBetween(content::GUARD_KIND_MIN, content::GUARD_KIND_MAX));
    PlaceGuard(on, startX, kind);
  } else {
    g.roomGuardOn[room] = 0;
    g.roomGuardRewarded[room] = 0;
  }
}

}  // namespace

// Has to run before the rooms are filled, because the coin stash rooms read the result.
void FlipWorldCoin() { g.worldCoin = static_cast<int8_t>(RandomBetween(0, 1)); }

void BeginRoom(int32_t room) { g.currentRoom = room; }

void PickStashSpot(int32_t min, int32_t max) {
  // One value shared by all rooms: after a build it holds the pick of the last room that drew one.
  g.stashSpotPick = static_cast<uint8_t>(RandomBetween(min, max));
  int room = g.currentRoom;
  const content::SpotPick* p = InRoom(content::SPOT_PICKS, room);
  int v = g.stashSpotPick;
  // Contents are drawn whatever the pick.
  auto kind = static_cast<int8_t>(RandomBetween(content::STASH_KIND_SCORE, content::STASH_KIND_LAST));
  // Room 10 draws 1..3 for two spots: 1 gives x = 160, 2 gives x = 593 and 3 leaves no stash. Room
  // 81 draws 0..1, where 0 means none. Spots count from 1 and the arrays from 0, hence v - 1.
  if (p != nullptr && v >= 1 && v <= p->spotCount)
    PlaceStash(1, p->spotX[v - 1], p->spotY[v - 1], kind, 0);
  else
    g.roomStashOn[room] = 0;
}

void PlaceStash(int8_t on, int32_t x, int32_t y, int8_t kind, int8_t shown) {
  int r = g.currentRoom;
  g.roomStashOn[r] = on;
  g.roomStashX[r] = x;
  g.roomStashY[r] = y;
  g.roomStashKind[r] = kind;
  g.roomStashShown[r] = shown;
}

void PlaceMedkit(int8_t on, int32_t x, int32_t y) {
  int r = g.currentRoom;
  g.roomMedkitOn[r] = on;
  g.roomMedkitX[r] = x;
  g.roomMedkitY[r] = y;
}

void PlaceFloppy(int8_t on, int32_t x, int32_t y, int8_t shown) {
  int r = g.currentRoom;
  g.roomFloppyOn[r] = on;
  g.roomFloppyX[r] = x;
  g.roomFloppyY[r] = y;
  g.roomFloppyShown[r] = shown;
}

void PlaceShurikenPack(int8_t on, int32_t x, int32_t y) {
  int r = g.currentRoom;
  g.roomShurikenPackOn[r] = on;
  g.roomShurikenPackX[r] = x;
  g.roomShurikenPackY[r] = y;
}

void PlaceDoor(int8_t on, int32_t x, int32_t y, int32_t target) {
  int r = g.currentRoom;
  g.roomDoorOn[r] = on;
  g.roomDoorX[r] = x;
  g.roomDoorY[r] = y;
  g.roomDoorTarget[r] = target;
}

void PlaceGate(int8_t on, int32_t x, int32_t y, int32_t target) {
  int r = g.currentRoom;
  g.roomGateOn[r] = on;
  g.roomGateX[r] = x;
  g.roomGateY[r] = y;
  g.roomGateTarget[r] = target;
}

void PlaceQuestFloppy(int8_t on, int32_t x, int32_t y) {
  int r = g.currentRoom;
  g.roomQuestFloppyOn[r] = on;
  g.roomQuestFloppyX[r] = x;
  g.roomQuestFloppyY[r] = y;
}

void SeedScorpions(int8_t on, uint8_t count) {
  int r = g.currentRoom;
  g.roomScorpionsOn[r] = on;
  g.roomScorpionCount[r] = count;
}

void PlaceSpecialBonus(int8_t on, int32_t x, int32_t y, int8_t shown) {
  int r = g.currentRoom;
  g.roomSpecialBonusOn[r] = on;
  g.roomSpecialBonusX[r] = x;
  g.roomSpecialBonusY[r] = y;
  g.roomSpecialBonusShown[r] = shown;
}

void PlaceItem(int8_t on, int32_t x, int32_t y, int8_t spin) {
  int r = g.currentRoom;
  g.roomItemOn[r] = on;
  g.roomItemX[r] = x;
  g.roomItemY[r] = y;
  g.roomItemSpin[r] = spin;
}

void PlaceHiddenKey(int8_t on, int32_t x, int32_t y) {
  int r = g.currentRoom;
  g.roomHiddenKeyOn[r] = on;
  g.roomHiddenKeyX[r] = x;
  g.roomHiddenKeyY[r] = y;
}

void SeedSpiders(int8_t on, uint8_t count) {
  int r = g.currentRoom;
  g.roomSpidersOn[r] = on;
  g.roomSpiderCount[r] = count;
}

void PlaceShield(int8_t on, int32_t x, int32_t y, int8_t shown) {
  int r = g.currentRoom;
  g.roomShieldOn[r] = on;
  g.roomShieldX[r] = x;
  g.roomShieldY[r] = y;
  g.roomShieldShown[r] = shown;
}

void PlaceKey(int8_t on, int32_t x, int32_t y, int8_t shown) {
  int r = g.currentRoom;
  g.roomKeyOn[r] = on;
  g.roomKeyX[r] = x;
  g.roomKeyY[r] = y;
  g.roomKeyShown[r] = shown;
}

void PlaceQuestPoint(int k, int8_t on, int32_t x, int32_t y) {
  int r = g.currentRoom;
  // Each slot has its own three arrays, so the number has to be turned into names here. A k
  // outside 1..6 changes nothing.
  switch (k) {
    case 1: g.roomQuestPoint1On[r] = on; g.roomQuestPoint1X[r] = x; g.roomQuestPoint1Y[r] = y; break;
    case 2: g.roomQuestPoint2On[r] = on; g.roomQuestPoint2X[r] = x; g.roomQuestPoint2Y[r] = y; break;
    case 3: g.roomQuestPoint3On[r] = on; g.roomQuestPoint3X[r] = x; g.roomQuestPoint3Y[r] = y; break;
    case 4: g.roomQuestPoint4On[r] = on; g.roomQuestPoint4X[r] = x; g.roomQuestPoint4Y[r] = y; break;
    case 5: g.roomQuestPoint5On[r] = on; g.roomQuestPoint5X[r] = x; g.roomQuestPoint5Y[r] = y; break;
    case 6: g.roomQuestPoint6On[r] = on; g.roomQuestPoint6X[r] = x; g.roomQuestPoint6Y[r] = y; break;
    default: break;
  }
}

void PlaceGuard(int32_t on, int32_t startX, int8_t kind) {
  int r = g.currentRoom;
  g.roomGuardOn[r] = on;
  g.roomGuardStartX[r] = startX;
  g.roomGuardKind[r] = kind;
  // Cleared with each placing, so a reward given in the last world does not count in this one. The
  // guard's energy is not set here; ResetGame draws it.
  g.roomGuardRewarded[r] = 0;
}

void BuildWorld() {
  FlipWorldCoin();
  for (int room = 1; room <= ROOM_COUNT; ++room) {
    // The build writes nothing for these rooms, not even off flags, so their entries keep the
    // values they already had.
    if (content::IsEmptyRoom(room)) continue;
    FillRoom(room);
  }
}
