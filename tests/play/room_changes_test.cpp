// Edges, arrivals, doors, gates and the time count, step by step.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/sounds.h"
#include "play/play_fixture.h"
#include "play/hotspots.h"
#include "play/room_changes.h"
#include "play/set_pieces.h"

namespace {

using play_test::Keys;

// Checks how the player passes between rooms by driving single steps on the global state g, with
// no window opened and no game loop run. A test seeds g, sets a held-key snapshot where Enter
// matters, calls a step such as ApplyWallsAndExits or UseDoorsAndGates, and reads back room,
// position, fades, pauses or the mixed sound level. Most table tests call SetUp again for each
// row, because g outlives a row and its keys and flags would carry over. The last test runs two
// steps on one snapshot, to show that a thing near in the old room does not act in the new one.
class RoomChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Configure({});
    ResetGlobalState();
    g.currentRoom = 40;
    // Numbers rise to the left here: the left edge of room 40 leads to 41 and the right edge to
    // 39, so a swapped direction shows in the room number.
    g.leftRoom = 41;
    g.rightRoom = 39;
    g.playerX = 500;
    g.playerFacing = FACING_LEFT;
    // These seeds differ from what an arrival or a fade-in writes: framesInRoom goes from 77 to 0,
    // arrowAlpha from 3 to 255, a restarted fade from 200 to 0. A skipped write leaves the seed
    // and fails the test.
    g.framesInRoom = 77;
    g.arrowAlpha = 3;
    g.roomFadeAlpha = g.dayAlpha = g.nightAlpha = 200;
  }
  void TearDown() override {
    play_test::SoundProbe::HaltAll();
    harness::Reset();
  }
};

// The way names the side the player comes in at, not the side walked out of. From room 2,
// LEFT_EDGE puts x at -80 and RIGHT_EDGE at 990; other rows are rooms with a place of their own,
// such as 322 after room 8.
TEST_F(RoomChanges, ArrivalsPlaceThePlayerByTheRoomLeft) {
  enum Way { LEFT_EDGE, RIGHT_EDGE, DOOR, GATE };
  struct ArrivalCase {
    Way way;
    int roomLeft;
    int x;       // -1000: x kept
    int facing;  // 0: facing kept
  };
  const ArrivalCase cases[] = {
      {LEFT_EDGE, 8, 322, 0},    {LEFT_EDGE, 37, 660, 0},   {LEFT_EDGE, 38, 200, 0},
      {LEFT_EDGE, 45, 800, 0},   {LEFT_EDGE, 161, 800, 0},  {LEFT_EDGE, 121, 701, 0},
      {LEFT_EDGE, 160, 10, 0},   {LEFT_EDGE, 164, 0, 0},    {LEFT_EDGE, 2, -80, 0},
      {LEFT_EDGE, 163, -80, 0},  {RIGHT_EDGE, 99, 300, 0},  {RIGHT_EDGE, 129, 390, 0},
      {RIGHT_EDGE, 152, 590, 0}, {RIGHT_EDGE, 2, 990, 0},   {RIGHT_EDGE, 8, 990, 0},
      {DOOR, 1, 0, 0},           {DOOR, 68, 20, 0},         {DOOR, 153, 16, FACING_RIGHT},
      {DOOR, 4, 869, FACING_LEFT}, {DOOR, 162, 869, FACING_LEFT}, {DOOR, 100, -1000, 0},
      {GATE, 61, 35, FACING_RIGHT}, {GATE, 103, 35, FACING_RIGHT}, {GATE, 68, 865, FACING_LEFT},
      {GATE, 95, 895, FACING_LEFT}, {GATE, 91, 348, 0},     {GATE, 62, -1000, 0},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.way << " from " << c.roomLeft);
    SetUp();
    g.playerFacing = c.facing == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;  // so a set shows
    const int8_t facingBefore = g.playerFacing;
    g.playerY = 351;
    // The arrival steps read currentRoom as the room being left, so they have to run before the
    // new number is written. The way matters too: from room 68 a door gives x 20, a gate x 865
    // facing left.
    g.currentRoom = c.roomLeft;
    switch (c.way) {
      case LEFT_EDGE: ArriveFromLeftEdge(); break;
      case RIGHT_EDGE: ArriveFromRightEdge(); break;
      case DOOR: ArriveThroughDoor(); break;
      case GATE: ArriveThroughGate(); break;
    }
    EXPECT_EQ(g.playerX, c.x == -1000 ? 500 : c.x);
    EXPECT_EQ(g.playerFacing, c.facing == 0 ? facingBefore : c.facing);
    EXPECT_EQ(g.playerY, 351);
    EXPECT_EQ(g.currentRoom, c.roomLeft);  // the caller changes the room
    EXPECT_EQ(g.framesInRoom, 0);
    EXPECT_EQ(g.arrowAlpha, 255);
  }
}

// Leaving an orb room clears the spin of its own puzzle and spares the other: room 22 belongs to
// puzzle A and room 59 to puzzle B. Both are seeded with 40 frames each time round, so the spared
// one must still read 40.
TEST_F(RoomChanges, LeavingOrbAndMachineRoomsResetsThem) {
  play_test::SoundProbe probe;
  probe.Load(SND_MACHINE_HUM, 5);
  for (int room : {22, 59}) {
    g.orbPuzzleASpinDone = g.orbPuzzleBSpinDone = 1;
    g.orbPuzzleASpinFrames = g.orbPuzzleBSpinFrames = 40;
    g.currentRoom = room;
    ArriveFromLeftEdge();
    EXPECT_EQ(room == 22 ? g.orbPuzzleASpinDone : g.orbPuzzleBSpinDone, 0);
    EXPECT_EQ(room == 22 ? g.orbPuzzleASpinFrames : g.orbPuzzleBSpinFrames, 0);
    EXPECT_EQ(room == 22 ? g.orbPuzzleBSpinFrames : g.orbPuzzleASpinFrames, 40);
  }
  // The hum stops on leaving 162 or 164 but plays on after 163. With the clip loaded at level 5,
  // the mixed frame reads 0 when it has stopped and 5 when it goes on.
  for (int room : {162, 164, 163}) {
    StartSound(SND_MACHINE_HUM);
    g.currentRoom = room;
    ArriveFromLeftEdge();
    EXPECT_EQ(play_test::SoundProbe::Level(), room == 163 ? 5 : 0) << room;
  }
}

// A closed left side holds x at -13 or more and a closed right side at 870 or less, however far
// the player overshot. An open side lets go only past -80 or 1020. The player then appears at 990
// or -80, which lies inside those limits, so a crossing does not at once lead back.
TEST_F(RoomChanges, ClosedEdgesHoldAndOpenEdgesLeadOn) {
  struct EdgeCase {
    int wallLeft, wallRight, x;
    int room, x2;  // room and x after the test
  };
  const EdgeCase cases[] = {
      {1, 0, -14, 40, -13},   {1, 0, -200, 40, -13}, {1, 0, -13, 40, -13},
      {0, 1, 871, 40, 870},   {0, 1, 1500, 40, 870}, {0, 1, 870, 40, 870},
      {0, 0, -80, 40, -80},   {0, 0, -81, 41, 990},  {0, 0, 1020, 40, 1020},
      {0, 0, 1021, 39, -80},  {1, 1, 1021, 40, 870}, {0, 1, -81, 41, 990},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wallLeft << c.wallRight << " at " << c.x);
    SetUp();
    g.wallLeft = int8_t(c.wallLeft);
    g.wallRight = int8_t(c.wallRight);
    g.playerX = c.x;
    // Zero can stand for "no leaves scattered" because a scatter makes at least one leaf.
    g.leafCount = 0;
    ApplyWallsAndExits();
    EXPECT_EQ(g.currentRoom, c.room);
    EXPECT_EQ(g.playerX, c.x2);
    // Here left means that the player has gone from room 40, by either edge.
    const bool left = c.room != 40;
    EXPECT_EQ(g.roomJustEntered, left ? 1 : 0);
    EXPECT_EQ(g.leafCount != 0, left);  // leaves fall at every crossing
    // A crossing shows the next room at once: no fade.
    EXPECT_EQ(g.roomFadeAlpha, 200);
    EXPECT_EQ(g.dayAlpha, 200);
  }
}

// The number of leaves is random, so the test draws 400 times and wants both ends, 1 and 13, to
// turn up. The leaf arrays are read from index 1 up to and including leafCount.
TEST_F(RoomChanges, LeavesAreScatteredAboveTheScreen) {
  bool sawOne = false, sawThirteen = false;
  for (int i = 0; i < 400; ++i) {
    ScatterLeaves();
    // Fatal checks, because leafCount bounds the array reads below; a wild count must end the test
    // before they run.
    ASSERT_GE(g.leafCount, 1);
    ASSERT_LE(g.leafCount, 13);
    sawOne = sawOne || g.leafCount == 1;
    sawThirteen = sawThirteen || g.leafCount == 13;
    for (int k = 1; k <= g.leafCount; ++k) {
      EXPECT_GE(g.leafX[k], 1);
      EXPECT_LE(g.leafX[k], 1023);
      EXPECT_LE(g.leafY[k], -1000);
      EXPECT_GE(g.leafY[k], -2300);
      EXPECT_GE(g.leafSpeed[k], 1);
      EXPECT_LE(g.leafSpeed[k], 3);
      EXPECT_TRUE(g.leafKind[k] == 1 || g.leafKind[k] == 2);
      EXPECT_EQ(g.leafAlpha[k], 255);
      EXPECT_TRUE(g.leafSway[k] == 0 || g.leafSway[k] == 1);
    }
  }
  EXPECT_TRUE(sawOne && sawThirteen);
}

TEST_F(RoomChanges, DoorsAndGatesOpenByTheirLocks) {
  enum Kind { DOOR, GATE };
  struct LockCase {
    Kind kind;
    int room;
    int floppies;
    // Points into the global g. SetUp clears the key of the row before, and the row's own key is
    // set after that call.
    int8_t* key;  // the key the lock needs, or null
    bool opens;
  };
  // Rows come in pairs around a lock's limit: gate 39 stays shut with 1 floppy and opens with 2,
  // gate 95 needs 4. Where a key is the lock, floppies do not replace it: door 74 stays shut with
  // 8 and opens with key70 and none.
  const LockCase cases[] = {
      {DOOR, 40, 0, nullptr, true},   {DOOR, 74, 8, nullptr, false}, {DOOR, 74, 0, &g.key70, true},
      {DOOR, 78, 0, &g.key75, false}, {DOOR, 78, 0, &g.key92, true}, {DOOR, 111, 0, &g.key107, true},
      {DOOR, 113, 8, &g.key142, false}, {DOOR, 117, 0, &g.key142, true},
      {GATE, 40, 0, nullptr, true},   {GATE, 14, 0, nullptr, false}, {GATE, 14, 1, nullptr, true},
      {GATE, 39, 1, nullptr, false},  {GATE, 39, 2, nullptr, true},  {GATE, 68, 3, nullptr, true},
      {GATE, 95, 3, nullptr, false},  {GATE, 95, 4, nullptr, true},  {GATE, 75, 8, nullptr, false},
      {GATE, 75, 0, &g.key75, true},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.kind == DOOR ? "door " : "gate ") << c.room << " "
                                    << c.floppies << " " << (c.key != nullptr));
    SetUp();
    // The pause log is compared whole for each row, so it has to start empty; otherwise the pause
    // of an earlier row would count here.
    harness::Reset();
    harness::Configure({});
    g.currentRoom = c.room;
    // Both targets are set and differ, so taking the wrong kind of passage shows as 150 in place
    // of 151, or the reverse.
    g.roomDoorTarget[c.room] = 150;
    g.roomGateTarget[c.room] = 151;
    g.floppyCount = int8_t(c.floppies);
    if (c.key != nullptr) *c.key = 1;
    (c.kind == DOOR ? g.nearDoor : g.nearGate) = 1;
    Keys({});
    UseDoorsAndGates();
    EXPECT_EQ(g.currentRoom, c.room);  // nothing without Enter
    Keys({KEY_ENTER});
    UseDoorsAndGates();
    const int target = c.kind == DOOR ? 150 : 151;
    EXPECT_EQ(g.currentRoom, c.opens ? target : c.room);
    EXPECT_EQ(g.roomJustEntered, c.opens ? 1 : 0);
    EXPECT_EQ(g.roomFadeAlpha, c.opens ? 0 : 200);
    // Only a gate fades the day and night pictures in again.
    EXPECT_EQ(g.dayAlpha, c.opens && c.kind == GATE ? 0 : 200);
    EXPECT_EQ(g.nightAlpha, c.opens && c.kind == GATE ? 0 : 200);
    // The 151 here is the gate's pause, not the target room with the same number.
    const std::vector<int> pause = {c.kind == DOOR ? 111 : 151};
    EXPECT_EQ(harness::SleepLog(), c.opens ? pause : std::vector<int>{});
  }
}

// The door clip has level 1 and the gate clip level 2, so one mixed frame tells them apart, and 3
// would mean both. In room 140 the door starts the helicopter instead of changing the room.
TEST_F(RoomChanges, PassagesSoundAndTheHelicopterDoorPaysOnce) {
  play_test::SoundProbe probe;
  probe.Load(SND_DOOR, 1);
  probe.Load(SND_GATE, 2);
  for (int soundOn : {1, 0}) {
    for (bool door : {true, false}) {
      play_test::SoundProbe::HaltAll();
      g.soundOn = int8_t(soundOn);
      g.currentRoom = 40;
      g.nearDoor = door ? 1 : 0;
      g.nearGate = door ? 0 : 1;
      Keys({KEY_ENTER});
      UseDoorsAndGates();
      EXPECT_EQ(play_test::SoundProbe::Level(), soundOn == 0 ? 0 : door ? 1 : 2);
    }
  }

  SetUp();
  g.soundOn = 1;
  play_test::SoundProbe::HaltAll();
  g.currentRoom = 140;
  g.nearDoor = 1;
  g.playerScore = 10;
  g.floppyCount = 4;
  g.key131 = 1;
  Keys({KEY_ENTER});
  UseDoorsAndGates();
  EXPECT_EQ(g.heliRightFlying, 0);  // four floppies are not enough
  g.floppyCount = 5;
  // Keys took one snapshot, so Enter stays down for all three calls. The score may rise by 2000
  // just once, from 10 to 2010; paying on each pass would give 6010.
  for (int pass = 0; pass < 3; ++pass) UseDoorsAndGates();
  EXPECT_EQ(g.heliRightFlying, 1);
  EXPECT_EQ(g.playerScore, 2010);
  EXPECT_EQ(g.currentRoom, 140);
  EXPECT_EQ(g.roomJustEntered, 0);
  EXPECT_EQ(play_test::SoundProbe::Level(), 0);
}

// In room 61 the door and the gate can both be near: one Enter takes one passage.
TEST_F(RoomChanges, OneEnterTakesOnePassage) {
  g.currentRoom = 61;
  g.roomDoorTarget[61] = 62;
  g.roomGateTarget[61] = 103;
  // A trap for a second passage in the same call: if the gate were still tried after the door, now
  // from room 62, the player would end in 58. Taking room 61's gate would give 103.
  g.roomGateTarget[62] = 58;
  g.nearDoor = 1;
  g.nearGate = 1;
  Keys({KEY_ENTER});
  UseDoorsAndGates();
  EXPECT_EQ(g.currentRoom, 62);
  EXPECT_EQ(g.playerX, 869);
  EXPECT_EQ(g.playerFacing, FACING_LEFT);
  EXPECT_EQ(harness::SleepLog(), std::vector<int>{111});
}

// A unit goes on the call after timeTickFrames calls: 903 calls at 300 take 3 units, since 3 times
// 301 is 903, while 300 calls take none. An open stash or a boarded left helicopter stops the
// clock; otherwise 2000 calls would take 6 units.
TEST_F(RoomChanges, TimeRunsOneUnitEvery301PassesOr81InTurbo) {
  struct TimeCase {
    int tickFrames;
    int8_t stashOpen, heliBoarded;
    int passes, unitsTaken;
  };
  const TimeCase cases[] = {
      {300, 0, 0, 301, 1}, {300, 0, 0, 903, 3}, {300, 0, 0, 300, 0},
      {80, 0, 0, 81, 1},   {80, 0, 0, 810, 10}, {300, 1, 0, 2000, 0},
      {300, 0, 1, 2000, 0},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tickFrames << " " << int(c.stashOpen) << " "
                                    << int(c.heliBoarded) << " " << c.passes);
    SetUp();
    g.timeLeft = 500;
    g.timeTick = 1;  // as left by the unit just taken
    g.timeTickFrames = c.tickFrames;
    g.stashOpen = c.stashOpen;
    g.heliLeftBoarded = c.heliBoarded;
    for (int i = 0; i < c.passes; ++i) CountDownTime();
    EXPECT_EQ(500 - g.timeLeft, c.unitsTaken);
  }
}

// The list is kept by hand: a near flag added to the game is checked on room changes only once it
// is added here too.
int8_t* const kNearFlags[] = {
    &g.nearStash, &g.nearMedkit, &g.nearFloppy, &g.nearShurikenPack, &g.nearDoor, &g.nearGate,
    &g.nearQuestFloppy, &g.nearSpecialBonus, &g.nearItem, &g.nearHiddenKey, &g.nearShield,
    &g.nearKey, &g.nearQuestPoint1, &g.nearQuestPoint2, &g.nearQuestPoint3, &g.nearQuestPoint4,
    &g.nearQuestPoint5, &g.nearQuestPoint6, &g.stashOpen};

// Every way out of a room leaves the new room with no near flag (and no opened stash) of
// the room left; the next pass computes them afresh there.
TEST_F(RoomChanges, EveryRoomChangeClearsTheNearFlags) {
  struct ChangeCase {
    const char* what;
    int32_t room;
    // A plain function pointer, so the lambdas in the table capture nothing and work on g alone.
    void (*change)();
    int32_t roomAfter;
  };
  const ChangeCase cases[] = {
      {"left edge", 40, [] { g.playerX = -81; ApplyWallsAndExits(); }, 41},
      {"right edge", 40, [] { g.playerX = 1021; ApplyWallsAndExits(); }, 39},
      {"door", 30, [] { g.roomDoorTarget[30] = 31; Keys({KEY_ENTER}); UseDoorsAndGates(); }, 31},
      {"gate", 61, [] { g.roomGateTarget[61] = 103; Keys({KEY_ENTER}); UseDoorsAndGates(); }, 103},
      {"ride from room 140",
       140,
       [] {
         // The ride takes its destination from the door target of room 140, which the door itself
         // did not use when it started the flight.
         g.roomDoorTarget[140] = 141;
         g.heliRightFlying = 1;
         g.heliRightY = 121;
         g.heliRightX = 900;
         RunSetPieces();
       },
       141},
      {"flight from room 143",
       143,
       [] {
         g.heliLeftPhase = 1;
         g.heliLeftBoarded = 1;
         g.heliLeftY = 121;
         g.heliLeftX = -446;
         RunSetPieces();
       },
       163},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The door and gate rows hold Enter without end, so the harness is reset before the next row
    // starts.
    TearDown();
    SetUp();
    g.currentRoom = c.room;
    for (int8_t* f : kNearFlags) *f = 1;
    g.nearDoor = c.room == 30 ? 1 : 0;  // a door and a gate together would take two passages
    c.change();
    EXPECT_EQ(g.currentRoom, c.roomAfter);
    EXPECT_EQ(g.roomJustEntered, 1);
    // nearDoor is raised only in the row for room 30, so that row alone shows it being cleared.
    // The index printed on failure is the flag's place in kNearFlags.
    for (size_t i = 0; i < std::size(kNearFlags); ++i) EXPECT_EQ(*kNearFlags[i], 0) << i;
  }
}

// Enter held on the pass that crosses an edge takes nothing in the new room: room 41's item
// at x 150 stays to be taken there, room 40's stays, and the orb tally does not move.
TEST_F(RoomChanges, AThingIsTakenOnlyInTheRoomWhereItLies) {
  // The player leaves room 41 for 40 with nearItem still raised from 41. If the flag survived,
  // RunEnterActions would act on room 40's item, which lies at x 600, far from the player.
  g.currentRoom = 41;
  g.leftRoom = 40;
  g.roomItemOn[41] = 1;
  g.roomItemX[41] = 150;
  g.roomItemOn[40] = 1;
  g.roomItemX[40] = 600;
  g.orbPuzzleALit = 5;
  g.nearItem = 1;  // the player stands at room 41's item
  g.playerX = -81;
  Keys({KEY_ENTER});
  ApplyWallsAndExits();
  // Runs after the crossing on the same key snapshot, as within one pass, so Enter is still down
  // in the new room.
  RunEnterActions();
  EXPECT_EQ(g.currentRoom, 40);
  EXPECT_EQ(g.orbPuzzleALit, 5);
  EXPECT_EQ(g.roomItemOn[40], 1);
  EXPECT_EQ(g.roomItemOn[41], 1);
  EXPECT_EQ(g.playerScore, 0);
  EXPECT_TRUE(harness::SleepLog().empty());
}

}  // namespace
