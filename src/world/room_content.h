// What every room holds when a world is built: plain data, no game state and no platform calls,
// so the picture generator can read the same tables and paint doors and gates where the game
// puts them. A value given as xMin..xMax is drawn at each build, both ends included; a fixed
// value has xMin == xMax.
#pragma once

#include <cstdint>

namespace content {

// A door or a gate: it leads one way, to `target`.
struct Link {
  int16_t room;
  int32_t x;
  int32_t y;
  int16_t target;
};

// A thing at a place; `shown` 1 draws its mark, 0 leaves it to be found by standing at it.
// Kinds without a mark of their own (medkits, packs, quest floppies, hidden keys) carry shown 1.
struct Place {
  int16_t room;
  int32_t xMin;
  int32_t xMax;
  int32_t y;
  int8_t shown;
};

// A stash whose contents are drawn from kindMin..kindMax (STASH_ values 0..4).
struct Stash {
  int16_t room;
  int32_t x;
  int32_t y;
  int8_t kindMin;
  int8_t kindMax;
  int8_t shown;
};

// The coin stash: in `room` when the world coin shows `coin`.
struct CoinStash {
  int16_t room;
  int8_t coin;
  int32_t x;
  int32_t y;
};

// A stash whose spot is picked at build: a draw of pickMin..pickMax; the value v chooses
// spot v when 1 <= v <= spotCount, any other value leaves the room without a stash.
// Contents 0..4, never shown.
struct SpotPick {
  int16_t room;
  int8_t pickMin;
  int8_t pickMax;
  int8_t spotCount;
  int32_t spotX[2];
  int32_t spotY[2];
};

// A hidden key; the ones off at build are switched on by the room's orb puzzle.
struct HiddenKey {
  int16_t room;
  int32_t x;
  int32_t y;
  int8_t onAtBuild;
};

// Quest point `slot` (1..6) of a room.
struct QuestPoint {
  int8_t slot;
  int16_t room;
  int32_t x;
  int32_t y;
};

// Floor creatures: a count drawn from 0..countMax at each build.
struct Creatures {
  int16_t room;
  uint8_t countMax;
};

constexpr int STASH_KIND_SCORE = 0;  // STASH_SCORE
constexpr int STASH_KIND_LAST = 4;   // STASH_ENERGY

constexpr int DOOR_COUNT = 43;
inline constexpr Link DOORS[DOOR_COUNT] = {
    {1, 1010, 450, 6},    {4, 370, 400, 8},     {5, 300, 450, 9},     {15, 716, 450, 20},
    {16, 230, 450, 21},   {19, 230, 450, 23},   {24, 230, 450, 25},   {26, 230, 450, 27},
    {30, 800, 450, 22},   {31, 800, 450, 36},   {32, 800, 450, 37},   {35, 200, 450, 38},
    {39, 740, 450, 44},   {42, 800, 450, 45},   {43, 220, 450, 46},   {47, 320, 450, 52},
    {50, 450, 450, 53},   {56, 350, 450, 59},   {58, 520, 450, 60},   {61, 700, 450, 62},
    {66, 400, 450, 67},   {68, 950, 450, 66},   {74, 50, 450, 75},    {75, 960, 450, 74},
    {78, 450, 450, 99},   {79, 300, 450, 81},   {80, 380, 450, 82},   {83, 1010, 450, 80},
    {90, 410, 450, 91},   {109, 431, 450, 115}, {111, 410, 450, 129}, {113, 431, 450, 132},
    {117, 701, 450, 121}, {118, 211, 450, 122}, {125, 360, 450, 130}, {128, 360, 450, 131},
    {133, 308, 450, 141}, {135, 800, 450, 142}, {140, 410, 450, 143}, {147, 388, 450, 148},
    {153, 700, 450, 152}, {159, 16, 450, 160},  {160, 820, 450, 161},
};

constexpr int GATE_COUNT = 21;
inline constexpr Link GATES[GATE_COUNT] = {
    {14, 200, 450, 15},   {15, 200, 450, 14},   {19, 800, 450, 24},   {24, 800, 450, 19},
    {30, 200, 450, 31},   {31, 200, 450, 30},   {35, 800, 450, 43},   {39, 200, 450, 47},
    {43, 800, 450, 35},   {47, 70, 450, 39},    {51, 900, 450, 54},   {54, 900, 450, 51},
    {61, 900, 450, 58},   {68, 320, 450, 69},   {75, 350, 450, 76},   {91, 1000, 450, 90},
    {94, 19, 450, 74},    {95, 50, 450, 103},   {102, 1000, 450, 97}, {103, 1000, 450, 95},
    {160, 200, 450, 162},
};

// Stashes that are on in every world.
constexpr int FIXED_STASH_COUNT = 19;
inline constexpr Stash FIXED_STASHES[FIXED_STASH_COUNT] = {
    {7, 75, 388, 0, 0, 1},    {20, 20, 400, 0, 4, 0},   {21, 829, 368, 0, 4, 1},
    {23, 20, 400, 0, 4, 0},   {25, 320, 390, 0, 4, 1},  {36, 30, 400, 0, 4, 0},
    {40, 230, 393, 0, 4, 1},  {49, 248, 393, 0, 4, 1},  {52, 128, 364, 0, 4, 1},
    {53, 94, 339, 0, 4, 1},   {59, 950, 400, 0, 0, 0},  {109, 185, 400, 0, 4, 0},
    {120, 508, 400, 0, 4, 0}, {122, 20, 400, 0, 4, 0},  {127, 905, 450, 0, 4, 0},
    {131, 40, 400, 0, 4, 0},  {137, 693, 400, 0, 4, 0}, {141, 20, 400, 0, 4, 0},
    {149, 468, 378, 0, 4, 1},
};

// Exactly one of the two holds the coin stash (contents score, never shown).
constexpr int COIN_STASH_COUNT = 2;
inline constexpr CoinStash COIN_STASHES[COIN_STASH_COUNT] = {
    {9, 0, 396, 330},
    {14, 1, 529, 330},
};

constexpr int SPOT_PICK_COUNT = 7;
inline constexpr SpotPick SPOT_PICKS[SPOT_PICK_COUNT] = {
    {10, 1, 3, 2, {160, 593}, {356, 356}}, {11, 1, 2, 1, {139, 0}, {356, 0}},
    {12, 1, 3, 2, {160, 753}, {356, 356}}, {13, 1, 2, 1, {102, 0}, {356, 0}},
    {81, 0, 1, 1, {55, 0}, {400, 0}},      {111, 0, 2, 2, {182, 608}, {400, 400}},
    {113, 0, 2, 2, {182, 608}, {400, 400}},
};

constexpr int MEDKIT_COUNT = 5;
inline constexpr Place MEDKITS[MEDKIT_COUNT] = {
    {8, 640, 640, 389, 1},   {28, 525, 525, 394, 1},  {82, 257, 257, 326, 1},
    {126, 222, 222, 385, 1}, {150, 220, 220, 382, 1},
};

constexpr int SHURIKEN_PACK_COUNT = 5;
inline constexpr Place SHURIKEN_PACKS[SHURIKEN_PACK_COUNT] = {
    {7, 700, 700, 380, 1},   {45, 205, 205, 384, 1},  {58, 229, 229, 372, 1},
    {114, 37, 37, 451, 1},   {151, 436, 436, 370, 1},
};

constexpr int SPECIAL_BONUS_COUNT = 5;
inline constexpr Place SPECIAL_BONUSES[SPECIAL_BONUS_COUNT] = {
    {27, 100, 100, 400, 0},  {57, 241, 241, 384, 1},  {91, 100, 600, 518, 1},
    {145, 371, 371, 414, 1}, {164, 53, 53, 385, 1},
};

constexpr int SHIELD_COUNT = 6;
inline constexpr Place SHIELDS[SHIELD_COUNT] = {
    {18, 524, 524, 376, 1}, {48, 491, 491, 376, 1},   {55, 491, 491, 376, 1},
    {98, 200, 600, 505, 1}, {130, 48, 48, 368, 1},    {156, 675, 675, 403, 1},
};

constexpr int FLOPPY_COUNT = 2;
inline constexpr Place FLOPPIES[FLOPPY_COUNT] = {
    {102, 110, 110, 400, 0},
    {121, 276, 276, 370, 1},
};

constexpr int QUEST_FLOPPY_COUNT = 3;
inline constexpr Place QUEST_FLOPPIES[QUEST_FLOPPY_COUNT] = {
    {7, 400, 400, 430, 1},
    {11, 691, 691, 430, 1},
    {62, 85, 85, 430, 1},
};

// Items light the orbs: rooms below 47 feed the puzzle of room 22, the others that of room 59.
// Their spin is drawn 0..1 at each build.
constexpr int ITEM_COUNT = 10;
inline constexpr Place ITEMS[ITEM_COUNT] = {
    {22, 90, 180, 500, 1},  {38, 95, 750, 500, 1},  {41, 95, 750, 500, 1},  {44, 95, 750, 500, 1},
    {46, 95, 750, 500, 1},  {59, 90, 180, 500, 1},  {60, 90, 180, 500, 1},  {63, 95, 750, 500, 1},
    {65, 95, 750, 500, 1},  {67, 95, 750, 500, 1},
};
constexpr int ITEM_SPIN_MAX = 1;

constexpr int HIDDEN_KEY_COUNT = 4;
inline constexpr HiddenKey HIDDEN_KEYS[HIDDEN_KEY_COUNT] = {
    {22, 500, 400, 0},
    {59, 500, 400, 0},
    {70, 25, 400, 1},
    {75, 750, 400, 1},
};

constexpr int KEY_COUNT = 5;
inline constexpr Place KEYS[KEY_COUNT] = {
    {92, 736, 736, 450, 0},  {107, 350, 350, 450, 0}, {131, 501, 501, 395, 0},
    {142, 29, 29, 395, 1},   {161, 50, 50, 450, 0},
};

constexpr int QUEST_POINT_COUNT = 8;
inline constexpr QuestPoint QUEST_POINTS[QUEST_POINT_COUNT] = {
    {1, 148, 760, 400},  // plasma source
    {1, 151, 855, 370},  // the sixth floppy
    {2, 161, 600, 440},  // the seventh floppy
    {3, 150, 540, 400},  // the key to quest point 3 of room 144
    {3, 144, 780, 440},  // the eighth floppy
    {4, 162, 840, 440},  // terminal
    {5, 143, 800, 440},  // helicopter exit
    {6, 162, 452, 440},  // plasma socket
};

constexpr int SCORPION_ROOM_COUNT = 6;
inline constexpr Creatures SCORPION_ROOMS[SCORPION_ROOM_COUNT] = {
    // As designed: room 88 draws 0..2 scorpions, every other room 0..3.
    {11, 3}, {13, 3}, {83, 3}, {85, 3}, {87, 3}, {88, 2},
};

constexpr int SPIDER_ROOM_COUNT = 10;
inline constexpr Creatures SPIDER_ROOMS[SPIDER_ROOM_COUNT] = {
    {69, 3}, {71, 3}, {72, 3}, {73, 3}, {74, 3}, {93, 3}, {99, 3}, {100, 3}, {101, 3}, {102, 3},
};

// Guards: wherever one can be, its start x and its look are drawn at each build.
constexpr int GUARD_START_X_MIN = 200;
constexpr int GUARD_START_X_MAX = 700;
constexpr int GUARD_KIND_MIN = 1;
constexpr int GUARD_KIND_MAX = 2;

constexpr int ALWAYS_GUARDED_COUNT = 3;
inline constexpr int16_t ALWAYS_GUARDED_ROOMS[ALWAYS_GUARDED_COUNT] = {98, 142, 158};

// A guard in half of the worlds.
constexpr int SOMETIMES_GUARDED_COUNT = 86;
inline constexpr int16_t SOMETIMES_GUARDED_ROOMS[SOMETIMES_GUARDED_COUNT] = {
    1,   3,   5,   6,   7,   10,  12,  16,  17,  18,  19,  20,  21,  23,  26,  27,  28,  29,
    30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  41,  42,  43,  44,  46,  47,  48,  49,
    50,  51,  52,  54,  55,  56,  58,  59,  60,  62,  63,  64,  66,  67,  84,  86,  89,  92,
    97,  101, 103, 104, 105, 110, 113, 116, 120, 121, 122, 124, 126, 127, 128, 129, 135, 141,
    144, 145, 146, 147, 148, 149, 150, 152, 153, 156, 159, 160, 161, 164,
};

// Rooms that hold nothing in any world.
constexpr int EMPTY_ROOM_COUNT = 11;
inline constexpr int16_t EMPTY_ROOMS[EMPTY_ROOM_COUNT] = {115, 119, 132, 134, 136,
                                                          138, 139, 154, 155, 157, 163};

// Lookups over the tables; each returns nullptr where the room has no such thing.
const Link* DoorOf(int room);
const Link* GateOf(int room);
const Stash* FixedStashOf(int room);
const SpotPick* SpotPickOf(int room);
bool IsEmptyRoom(int room);

}  // namespace content
