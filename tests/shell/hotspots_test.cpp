// Near flags, pop-up fades and pulses, the label blink, every Enter action and the quest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "core/sprites.h"
#include "play/hotspots.h"
#include "shell/game_fixture.h"
#include "shell/screen_setup.h"

namespace {

using play_test::Keys;
using S = GameState;

// The borderline positions in the proximity tests are computed from this size: a player at box x
// minus 142 ends exactly where the box begins, and one pixel further right overlaps it. If the
// player's sprite changes size, both numbers must follow.
constexpr int kPlayerW = 142, kPlayerH = 237;  // sprite 182, the player's box

// Pointers to members, so that one loop can reach the flags of all eighteen kinds. A kind missing
// here would keep its flag from one step of the quest chain to the next. stashOpen is not a near
// flag and is cleared separately.
int8_t S::*const kNearFlags[] = {
    &S::nearStash,       &S::nearMedkit,      &S::nearFloppy,      &S::nearShurikenPack,
    &S::nearDoor,        &S::nearGate,        &S::nearQuestFloppy, &S::nearSpecialBonus,
    &S::nearItem,        &S::nearHiddenKey,   &S::nearShield,      &S::nearKey,
    &S::nearQuestPoint1, &S::nearQuestPoint2, &S::nearQuestPoint3, &S::nearQuestPoint4,
    &S::nearQuestPoint5, &S::nearQuestPoint6,
};

// stashOpen is cleared as well because the stash's pop-up and its Enter action follow it and not
// nearStash. Slots, pop-up alphas and counters are left alone, so this is no replacement for
// Fresh().
void ClearNearFlags() {
  for (auto flag : kNearFlags) g.*flag = 0;
  g.stashOpen = 0;
}

// A game with every sprite made, as at the end of a title entry.
class Hotspots : public play_test::GameFixture {
 protected:
  // The base fixture goes first, since the sprites and flags are set up on top of the state it
  // prepares. Ending with no flag set and no key held means that whatever a test sees near or
  // taken comes from its own arrangement.
  void SetUp() override {
    GameFixture::SetUp();
    CreateDigitSprites();
    LoadSpriteSet();
    ClearNearFlags();
    Keys({});
  }
  // Gives each row of a table test a new game inside one test body. Calls stay paired, because
  // gtest's own SetUp precedes the first TearDown here and its own TearDown follows the last
  // SetUp. Arrange sprite sizes, flags, keys and counters after this call, or they are lost.
  void Fresh() {
    TearDown();
    SetUp();
  }
};

// ---- proximity ------------------------------------------------------------

struct Slot {
  const char* name;
  // Together these member pointers let one test body drive every kind: g.*s.nearFlag is the flag,
  // and (g.*s.on)[s.room] is the slot's switch in one room. The parentheses are required there,
  // because [] binds tighter than .* does.
  int8_t S::*nearFlag;
  RoomTable<int8_t> S::*on;
  RoomTable<int32_t> S::*x;
  RoomTable<int32_t> S::*y;
  int room;               // a room where the flag is computed
  int box, boxW, boxH;    // the box sprite at the size the test gives it
  // With -90 the box starts to the left of the thing: a slot at x 400 has its box from x 310.
  // Stash and shield use 0, so their boxes start at the slot itself.
  int shift;              // box x relative to the slot's x
};

// Kinds that are not bound to rooms are tried in 115; the others need a room from their own set,
// such as 7 for the quest floppy or 92 for the key. These rows also rely on a new game's progress:
// room 7 computes its flag only while no floppy is held.
const Slot kSlots[] = {
    {"stash", &S::nearStash, &S::roomStashOn, &S::roomStashX, &S::roomStashY, 115, SPR_STASH_MARK, 35, 35, 0},
    {"medkit", &S::nearMedkit, &S::roomMedkitOn, &S::roomMedkitX, &S::roomMedkitY, 115, SPR_MEDKIT_ICON, 66, 42, -90},
    {"floppy", &S::nearFloppy, &S::roomFloppyOn, &S::roomFloppyX, &S::roomFloppyY, 115, SPR_FLOPPY_ICON, 53, 53, -90},
    {"pack", &S::nearShurikenPack, &S::roomShurikenPackOn, &S::roomShurikenPackX, &S::roomShurikenPackY, 115, SPR_SHURIKEN_HUD, 80, 78, -90},
    {"door", &S::nearDoor, &S::roomDoorOn, &S::roomDoorX, &S::roomDoorY, 115, SPR_DOOR_OPEN_ICON, 60, 60, -90},
    {"gate", &S::nearGate, &S::roomGateOn, &S::roomGateX, &S::roomGateY, 115, SPR_DOOR_OPEN_ICON, 60, 60, -90},
    {"quest floppy", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 7, SPR_FLOPPY_ICON, 53, 53, -90},
    {"special bonus", &S::nearSpecialBonus, &S::roomSpecialBonusOn, &S::roomSpecialBonusX, &S::roomSpecialBonusY, 115, SPR_FLOPPY_ICON, 53, 53, -90},
    {"item", &S::nearItem, &S::roomItemOn, &S::roomItemX, &S::roomItemY, 115, SPR_ITEM_MARK, 55, 59, -90},
    {"hidden key", &S::nearHiddenKey, &S::roomHiddenKeyOn, &S::roomHiddenKeyX, &S::roomHiddenKeyY, 75, SPR_KEY_ICON, 70, 70, -90},
    {"shield", &S::nearShield, &S::roomShieldOn, &S::roomShieldX, &S::roomShieldY, 115, SPR_SHIELD_MARK, 47, 52, 0},
    {"key", &S::nearKey, &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, 92, SPR_KEY_ICON, 70, 70, -90},
    {"quest point 1", &S::nearQuestPoint1, &S::roomQuestPoint1On, &S::roomQuestPoint1X, &S::roomQuestPoint1Y, 148, SPR_FLOPPY_ICON, 53, 53, -90},
    {"quest point 2", &S::nearQuestPoint2, &S::roomQuestPoint2On, &S::roomQuestPoint2X, &S::roomQuestPoint2Y, 161, SPR_FLOPPY_TALLY, 48, 48, -90},
    {"quest point 3", &S::nearQuestPoint3, &S::roomQuestPoint3On, &S::roomQuestPoint3X, &S::roomQuestPoint3Y, 144, SPR_KEY_ICON, 70, 70, -90},
    {"quest point 4", &S::nearQuestPoint4, &S::roomQuestPoint4On, &S::roomQuestPoint4X, &S::roomQuestPoint4Y, 162, SPR_FLOPPY_ICON, 53, 53, -90},
    {"quest point 5", &S::nearQuestPoint5, &S::roomQuestPoint5On, &S::roomQuestPoint5X, &S::roomQuestPoint5Y, 143, SPR_FLOPPY_ICON, 53, 53, -90},
    {"quest point 6", &S::nearQuestPoint6, &S::roomQuestPoint6On, &S::roomQuestPoint6X, &S::roomQuestPoint6Y, 162, SPR_FLOPPY_ICON, 53, 53, -90},
};

// These icons change size while the game runs, so they are pinned to the widths and heights listed
// in kSlots; the two must be changed together. The stash mark, shuriken, item mark and shield mark
// are not scaled here, so their rows rely on the size they have once loaded.
void GivePulsingBoxesTheirTestSizes() {
  ScaleSprite(SPR_MEDKIT_ICON, 66, 42);
  ScaleSprite(SPR_FLOPPY_ICON, 53, 53);
  ScaleSprite(SPR_DOOR_OPEN_ICON, 60, 60);
  ScaleSprite(SPR_KEY_ICON, 70, 70);
  ScaleSprite(SPR_FLOPPY_TALLY, 48, 48);
}

// Every kind's box: its sprite, its shift and the strict overlap with the player's box.
TEST_F(Hotspots, EachKindIsNearOnlyWhileItsBoxOverlapsThePlayersBox) {
  for (const Slot& s : kSlots) {
    SCOPED_TRACE(s.name);
    Fresh();
    GivePulsingBoxesTheirTestSizes();
    g.currentRoom = s.room;
    (g.*s.on)[s.room] = 1;
    (g.*s.x)[s.room] = 400;
    (g.*s.y)[s.room] = 300;
    const int bx = 400 + s.shift;
    struct Place {
      int playerX, playerY;
      int near;
    };
    // Two positions for each side of the box, one just touching (0) and one overlapping by a pixel
    // (1). For the medkit, with its box at 310, 300 and 66 by 42, the player's x is 168, 169, 375
    // and 376 and gives 0, 1, 1, 0; the y values 63, 64, 341 and 342 give 0, 1, 1, 0 as well.
    const Place places[] = {
        {bx - kPlayerW, 300, 0},     {bx - kPlayerW + 1, 300, 1}, {bx + s.boxW - 1, 300, 1},
        {bx + s.boxW, 300, 0},       {bx, 300 - kPlayerH, 0},     {bx, 300 - kPlayerH + 1, 1},
        {bx, 300 + s.boxH - 1, 1},   {bx, 300 + s.boxH, 0},
    };
    for (const Place& p : places) {
      g.playerX = p.playerX;
      g.playerY = p.playerY;
      TestHotspotProximity();
      EXPECT_EQ(g.*s.nearFlag, p.near) << "player at " << p.playerX << ", " << p.playerY;
    }
    // Off: never near, whatever the position.
    (g.*s.on)[s.room] = 0;
    // The last place tried was outside the box, so the player is moved back onto its corner. There
    // the boxes do overlap, and only the slot's switch can keep the flag at 0.
    g.playerX = bx;
    g.playerY = 300;
    TestHotspotProximity();
    EXPECT_EQ(g.*s.nearFlag, 0);
  }
}

// Kinds bound to rooms are computed only where and while their room offers them; elsewhere
// the flag keeps whatever it had, also across room changes.
TEST_F(Hotspots, RoomBoundFlagsAreComputedOnlyWhereTheirThingIsOffered) {
  struct Case {
    const char* name;
    int8_t S::*nearFlag;
    RoomTable<int8_t> S::*on;
    RoomTable<int32_t> S::*x;
    RoomTable<int32_t> S::*y;
    int room;
    std::function<void()> condition;
    // Whether the proximity test is expected to write this flag at all in the given room and
    // state, as opposed to leaving its old value.
    bool computed;
  };
  // The quest floppies follow one another by the number held: room 7 wants 0, room 11 wants 1 and
  // room 62 wants 2. Each has a row at its count and one just past it, where the flag is no longer
  // written.
  const std::vector<Case> cases = {
      {"quest floppy 7, none held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 7, [] { g.floppyCount = 0; }, true},
      {"quest floppy 7, one held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 7, [] { g.floppyCount = 1; }, false},
      {"quest floppy 11, one held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 11, [] { g.floppyCount = 1; }, true},
      {"quest floppy 11, two held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 11, [] { g.floppyCount = 2; }, false},
      {"quest floppy 62, two held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 62, [] { g.floppyCount = 2; }, true},
      {"quest floppy 62, three held", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 62, [] { g.floppyCount = 3; }, false},
      {"quest floppy elsewhere", &S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, 8, [] {}, false},
      {"key 107 before the token game", &S::nearKey, &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, 107, [] { g.tokenGameWon = 0; }, false},
      {"key 107 after the token game", &S::nearKey, &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, 107, [] { g.tokenGameWon = 1; }, true},
      {"key elsewhere", &S::nearKey, &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, 93, [] {}, false},
      {"hidden key elsewhere", &S::nearHiddenKey, &S::roomHiddenKeyOn, &S::roomHiddenKeyX, &S::roomHiddenKeyY, 71, [] {}, false},
      {"quest point 1 elsewhere", &S::nearQuestPoint1, &S::roomQuestPoint1On, &S::roomQuestPoint1X, &S::roomQuestPoint1Y, 149, [] {}, false},
      {"quest point 6 in 143", &S::nearQuestPoint6, &S::roomQuestPoint6On, &S::roomQuestPoint6X, &S::roomQuestPoint6Y, 143, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GivePulsingBoxesTheirTestSizes();
    g.currentRoom = c.room;
    // Has to run after Fresh(), which would undo it, and before the proximity test, which reads
    // the count or the token game's result.
    c.condition();
    (g.*c.on)[c.room] = 1;
    (g.*c.x)[c.room] = 400;
    (g.*c.y)[c.room] = 300;
    // Standing at it: 1 where computed; a flag left at 0 stays 0 elsewhere.
    g.playerX = 320;
    // All kinds in this table have the -90 shift, so their boxes start at x 310. The player covers
    // x 320 to 462 and overlaps every one of them.
    g.playerY = 300;
    TestHotspotProximity();
    EXPECT_EQ(g.*c.nearFlag, c.computed ? 1 : 0);
    // Far from it, with the flag left at 1 from another room: 0 where computed, kept elsewhere.
    g.*c.nearFlag = 1;
    g.playerX = 900;
    TestHotspotProximity();
    // This second check is the one that tells a skipped flag from one computed as 0: starting at 1
    // and standing far away, a computed flag drops to 0 while a skipped one stays 1.
    EXPECT_EQ(g.*c.nearFlag, c.computed ? 0 : 1);
  }
}

// In rooms 22, 59 and 75 the flag depends on the room's own key alone. Room 70 also needs the
// skull puzzle solved, so it has three rows: unsolved, solved, and solved with the key already
// held.
TEST_F(Hotspots, HiddenKeysAreOfferedUntilTheirKeyIsHeldAndRoom70AfterTheSkulls) {
  struct Case {
    int room;
    int8_t S::*key;
    int8_t keyHeld;
    int8_t skulls;
    int near;
  };
  // Columns are room, key, key held, skulls solved and expected flag. The row for room 59 with
  // both set shows that solved skulls do not bring back a key that is already held.
  const Case cases[] = {
      {22, &S::key22, 0, 0, 1}, {22, &S::key22, 1, 0, 0}, {59, &S::key59, 0, 0, 1},
      {59, &S::key59, 1, 1, 0}, {75, &S::key75, 0, 0, 1}, {75, &S::key75, 1, 0, 0},
      {70, &S::key70, 0, 0, 0}, {70, &S::key70, 0, 1, 1}, {70, &S::key70, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " key " << int(c.keyHeld) << " skulls "
                                    << int(c.skulls));
    Fresh();
    GivePulsingBoxesTheirTestSizes();
    g.currentRoom = c.room;
    g.*c.key = c.keyHeld;
    g.skullPuzzleSolved = c.skulls;
    g.roomHiddenKeyOn[c.room] = 1;
    g.roomHiddenKeyX[c.room] = 400;
    g.roomHiddenKeyY[c.room] = 300;
    g.nearHiddenKey = 1;  // left over: must be recomputed here
    g.playerX = 320;
    g.playerY = 300;
    TestHotspotProximity();
    EXPECT_EQ(g.nearHiddenKey, c.near);
  }
}

// The stash's box is x 400 to 435 with no shift. A player at x 350 reaches to 492 and overlaps it;
// one at x 100 reaches only to 242 and does not.
TEST_F(Hotspots, DownOpensTheStashUntilThePlayerLeavesIt) {
  g.currentRoom = 115;
  g.roomStashOn[115] = 1;
  g.roomStashX[115] = 400;
  g.roomStashY[115] = 400;
  g.playerX = 350;
  g.playerY = 350;
  struct Step {
    bool down;
    int playerX;
    int nearStash, stashOpen;
  };
  // The steps run on one game without a reset, so each starts from the stashOpen left by the step
  // before. Their order matters: the fifth row proves closing only because the second opened the
  // stash and the fourth walked away.
  const Step steps[] = {
      {false, 350, 1, 0},  // at it, not yet searched
      {true, 350, 1, 1},   // Down opens it
      {false, 350, 1, 1},  // stays open without Down
      {false, 100, 0, 0},  // walking away closes it
      {false, 350, 1, 0},  // back again: closed until searched
      {true, 100, 0, 0},   // Down away from it does nothing
  };
  for (const Step& s : steps) {
    Keys(s.down ? std::vector<int>{KEY_DOWN} : std::vector<int>{});
    g.playerX = s.playerX;
    TestHotspotProximity();
    EXPECT_EQ(g.nearStash, s.nearStash) << s.playerX << (s.down ? " down" : "");
    EXPECT_EQ(g.stashOpen, s.stashOpen) << s.playerX << (s.down ? " down" : "");
  }
}

// The panel's shuriken counter hides while anything is near; a stale flag of a kind not
// tested in this room leaves it as it was.
TEST_F(Hotspots, ShurikenCounterShowsOnlyWhileNothingIsNear) {
  struct Case {
    const char* name;
    int room;
    int8_t S::*staleFlag;  // left at 1 from another room, nullptr: none
    bool atMedkit;
    // The value before is given because the proximity test may leave the counter untouched. A
    // stale key flag in room 115 turns 0 into 0 and 1 into 1, which neither plain hiding nor plain
    // showing would do.
    uint8_t before, after;
  };
  // Stale flags fall into two groups. Key and quest point flags count only in rooms where they are
  // computed, and elsewhere they freeze the counter; hidden key and quest floppy flags hide it in
  // any room. An action that ends such a kind must therefore clear its flag.
  const Case cases[] = {
      {"nothing near", 115, nullptr, false, 0, 1},
      {"at a medkit", 115, nullptr, true, 1, 0},
      {"stale key flag in a room without keys", 115, &S::nearKey, false, 0, 0},
      {"stale key flag, counter shown", 115, &S::nearKey, false, 1, 1},
      {"stale quest point flag", 115, &S::nearQuestPoint5, false, 1, 1},
      {"stale key flag in room 107 before the token game", 107, &S::nearKey, false, 1, 1},
      {"stale hidden key flag hides it everywhere", 115, &S::nearHiddenKey, false, 1, 0},
      {"stale quest floppy flag hides it everywhere", 115, &S::nearQuestFloppy, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    g.currentRoom = c.room;
    g.roomMedkitOn[c.room] = 1;
    g.roomMedkitX[c.room] = 500;
    g.roomMedkitY[c.room] = 300;
    ScaleSprite(SPR_MEDKIT_ICON, 66, 42);
    // The medkit is switched on in every row and only the player moves. Its box covers x 410 to
    // 476, so a player at 400 overlaps it and one at 900 is well past it.
    g.playerX = c.atMedkit ? 400 : 900;
    g.playerY = 300;
    if (c.staleFlag != nullptr) g.*c.staleFlag = 1;
    g.shurikenHudVisible = c.before;
    TestHotspotProximity();
    EXPECT_EQ(g.shurikenHudVisible, c.after);
  }
}

// ---- fades, pulses, blink --------------------------------------------------

struct Fade {
  int8_t S::*flag;
  // Being a uint8_t, the alpha can go no higher than 254 in steps of two. Another step up would
  // wrap to 0, and a step down from 0 would wrap to 254, so the fade has to stop at both ends.
  uint8_t S::*alpha;
};
// The first row pairs the stash's pop-up with stashOpen and not with nearStash: it appears once
// the stash has been searched. Each other kind fades with its near flag.
const Fade kFades[] = {
    {&S::stashOpen, &S::stashPopupAlpha},
    {&S::nearMedkit, &S::medkitPopupAlpha},
    {&S::nearFloppy, &S::floppyPopupAlpha},
    {&S::nearShurikenPack, &S::shurikenPackPopupAlpha},
    {&S::nearDoor, &S::doorPopupAlpha},
    {&S::nearGate, &S::gatePopupAlpha},
    {&S::nearQuestFloppy, &S::questFloppyPopupAlpha},
    {&S::nearSpecialBonus, &S::specialBonusPopupAlpha},
    {&S::nearItem, &S::itemPopupAlpha},
    {&S::nearHiddenKey, &S::hiddenKeyPopupAlpha},
    {&S::nearShield, &S::shieldPopupAlpha},
    {&S::nearKey, &S::keyPopupAlpha},
    {&S::nearQuestPoint1, &S::questPoint1PopupAlpha},
    {&S::nearQuestPoint2, &S::questPoint2PopupAlpha},
    {&S::nearQuestPoint3, &S::questPoint3PopupAlpha},
    {&S::nearQuestPoint4, &S::questPoint4PopupAlpha},
    {&S::nearQuestPoint5, &S::questPoint5PopupAlpha},
    {&S::nearQuestPoint6, &S::questPoint6PopupAlpha},
};

TEST_F(Hotspots, EachPopupFadesInAndOutByTwoFollowingOnlyItsOwnFlag) {
  for (size_t i = 0; i < std::size(kFades); ++i) {
    SCOPED_TRACE(i);
    for (const Fade& f : kFades) g.*f.alpha = 0;
    ClearNearFlags();
    g.*kFades[i].flag = 1;
    if (i == 0) g.nearStash = 1;  // the stash follows stashOpen, set here too
    int frames = 0;
    // The limit of 300 ends the loop if the alpha never reaches 254; the frame count below then
    // fails instead of the test hanging.
    while (g.*kFades[i].alpha < 254 && frames < 300) {
      UpdatePopupFades();
      ++frames;
      ASSERT_EQ(g.*kFades[i].alpha % 2, 0);
    }
    // 127 steps of two make 254. The extra call that follows checks that the alpha holds there.
    EXPECT_EQ(frames, 127);
    UpdatePopupFades();
    EXPECT_EQ(g.*kFades[i].alpha, 254);
    for (size_t j = 0; j < std::size(kFades); ++j) {
      if (j != i) {
        EXPECT_EQ(g.*kFades[j].alpha, 0) << j;
      }
    }
    g.*kFades[i].flag = 0;
    // The way down takes the same 127 calls from 254 to 0, and one more call must leave it at 0.
    for (int k = 0; k < 127; ++k) UpdatePopupFades();
    EXPECT_EQ(g.*kFades[i].alpha, 0);
    UpdatePopupFades();
    EXPECT_EQ(g.*kFades[i].alpha, 0);
  }
  // Standing at a stash without searching it does not fade its pop-up in.
  ClearNearFlags();
  g.nearStash = 1;
  UpdatePopupFades();
  EXPECT_EQ(g.stashPopupAlpha, 0);
}

// The pulses in the frame's order from a new game: the shared direction turns only at the
// door's 100, so popupSize runs one step above the door's size.
TEST_F(Hotspots, PopupSizesSwingBetweenTheirBoundsAndAnglesTurn) {
  // The room's spin flag picks the direction in which the item's angle turns. Room 115 turns it up
  // by 0.4 a frame, and room 116, used at the end, turns it down by the same amount.
  g.roomItemSpin[115] = 1;
  g.roomItemSpin[116] = 0;
  g.currentRoom = 115;
  g.haloAngle = 0;
  g.popupAngle = 0;
  g.itemAngle = 0.0f;
  float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f}, hi[4] = {0, 0, 0, 0};
  std::vector<int32_t> halo;
  for (int frame = 1; frame <= 600; ++frame) {
    // The four calls keep the frame's order. PulsePopups moves popupSize before
    // UpdateDoorPopupPulses moves the door's size and turns the direction they share, so swapping
    // them would change the bounds expected below.
    UpdatePopupMotion();
    PulsePopups();
    PulseItemPopup();
    UpdateDoorPopupPulses();
    const float sizes[4] = {g.popupSize, g.doorPopupSize, g.itemPopupSize, g.lockedPopupSize};
    for (int k = 0; k < 4; ++k) {
      // The comma joins both updates into one statement, so the condition covers lo and hi alike.
      // The first 300 frames are left out so that the sizes a new game starts with do not count as
      // bounds.
      if (frame > 300) lo[k] = std::min(lo[k], sizes[k]), hi[k] = std::max(hi[k], sizes[k]);
      ASSERT_EQ(sizes[k], float(int(sizes[k]))) << "whole steps";
    }
    if (frame <= 121) halo.push_back(g.haloAngle);
  }
  // The two swings have the same length but are one step apart: popupSize covers 53 to 101 while
  // the door's size covers 52 to 100.
  EXPECT_EQ(lo[0], 53.0f);
  EXPECT_EQ(hi[0], 101.0f);
  EXPECT_EQ(lo[1], 52.0f);
  EXPECT_EQ(hi[1], 100.0f);
  EXPECT_EQ(lo[2], 52.0f);
  EXPECT_EQ(hi[2], 111.0f);
  EXPECT_EQ(lo[3], 52.0f);
  EXPECT_EQ(hi[3], 122.0f);
  EXPECT_EQ(halo[0], 3);
  // The halo turns by 3 a frame and index n holds frame n + 1. Index 118 is frame 119, or 357;
  // frame 120 would reach 360 and is stored as 0; frame 121 is 3 again.
  EXPECT_EQ(halo[118], 357);
  EXPECT_EQ(halo[119], 0);  // 360 becomes 0
  EXPECT_EQ(halo[120], 3);
  EXPECT_EQ(g.popupAngle, -1200);  // never wrapped
  // 600 frames of 0.4 make 240. The tolerance covers the rounding that builds up when a float is
  // added to that many times.
  EXPECT_NEAR(g.itemAngle, 240.0f, 0.1f);
  g.currentRoom = 116;
  const float before = g.itemAngle;
  PulseItemPopup();
  EXPECT_FLOAT_EQ(g.itemAngle, before - 0.4f);
}

TEST_F(Hotspots, LabelColoursSwapEvery34FramesAndStartBlack) {
  ResetGlobalState();  // program start
  struct Seen {
    int frame;
    int label[3], digit[3];
  };
  // Swaps fall on frames 34, 68 and 102, and the rows for 33 and 67 are the last frames before
  // one. The starting black is 0, 0, 0 while the dark colour of a swap is 1, 1, 1, so the rows can
  // tell the two apart.
  const Seen seen[] = {
      {1, {0, 0, 0}, {0, 0, 0}},         {33, {0, 0, 0}, {0, 0, 0}},
      {34, {169, 146, 4}, {1, 1, 1}},    {67, {169, 146, 4}, {1, 1, 1}},
      {68, {1, 1, 1}, {169, 146, 4}},    {102, {169, 146, 4}, {1, 1, 1}},
  };
  // Counts on across the rows: each row makes only the calls missing up to its frame, so the rows
  // must stay in ascending order.
  int frame = 0;
  for (const Seen& s : seen) {
    while (frame < s.frame) BlinkPopupLabels(), ++frame;
    EXPECT_EQ((std::vector<int>{g.labelColourR, g.labelColourG, g.labelColourB}),
              (std::vector<int>{s.label[0], s.label[1], s.label[2]})) << "frame " << s.frame;
    EXPECT_EQ((std::vector<int>{g.digitColourR, g.digitColourG, g.digitColourB}),
              (std::vector<int>{s.digit[0], s.digit[1], s.digit[2]})) << "frame " << s.frame;
  }
}

TEST_F(Hotspots, CompleteOrbTalliesKeepTheirHiddenKeysAndTheShieldRunsOut) {
  g.roomHiddenKeyOn[22] = g.roomHiddenKeyOn[59] = 0;
  // One tally sits just below the full 8 and the other at it, so only the hidden key of room 59
  // may be switched on.
  g.orbPuzzleALit = 7;
  g.orbPuzzleBLit = 8;
  UpdateQuest();
  EXPECT_EQ(g.roomHiddenKeyOn[22], 0);
  EXPECT_EQ(g.roomHiddenKeyOn[59], 1);
  g.roomHiddenKeyOn[59] = 0;  // taken
  UpdateQuest();
  // The slot coming back does not offer the key twice in play: once key59 is held, the proximity
  // test gives 0 for that room even with its slot on.
  EXPECT_EQ(g.roomHiddenKeyOn[59], 1) << "back every frame while the tally is 8";

  g.shieldActive = 1;
  g.shieldTimer = 0;
  // The timer goes up by one per call while the shield is on. After 999 calls the shield still
  // holds; the 1000th switches it off and sets the timer back to 0.
  for (int i = 0; i < 999; ++i) UpdateQuest();
  EXPECT_EQ(g.shieldActive, 1);
  EXPECT_EQ(g.shieldTimer, 999);
  UpdateQuest();
  EXPECT_EQ(g.shieldActive, 0);
  EXPECT_EQ(g.shieldTimer, 0);
  UpdateQuest();
  EXPECT_EQ(g.shieldTimer, 0) << "stands still while no shield is on";
}

// ---- Enter actions ---------------------------------------------------------

constexpr int kStash = 1, kMedkit = 2, kFloppy = 4, kShuriken = 8, kSpecial = 16, kAlarm = 32;

// The levels are distinct powers of two, so a sum shows exactly which sounds are playing: 22 can
// only be medkit 2, floppy 4 and special 16. A new sound needs the next free power.
void LoadPickupSounds(play_test::SoundProbe& probe) {
  probe.Load(SND_PICKUP_STASH, kStash);
  probe.Load(SND_PICKUP_MEDKIT, kMedkit);
  probe.Load(SND_PICKUP_FLOPPY, kFloppy);
  probe.Load(SND_PICKUP_SHURIKEN, kShuriken);
  probe.Load(SND_PICKUP_SPECIAL, kSpecial);
  probe.Load(SND_ALARM, kAlarm);
}

struct Counters {
  int score, energy, time, shurikens, floppies;
};
// The values are filled in by position and must stay in the order of the fields in Counters. The
// result is a copy, so it keeps the state from before the action for the checks to compare with.
Counters Now() { return {g.playerScore, g.playerEnergy, g.timeLeft, g.shurikenCount, g.floppyCount}; }

struct ActionCase {
  const char* name;
  int room;
  std::function<void()> arrange;  // near flag, slot and conditions
  RoomTable<int8_t> S::*slot;     // switched off by the action
  // The level the probe should read after Enter. It is 0 for the way out, where the action stops
  // the alarm that the row has started.
  int sound;
  std::function<void(const Counters& before)> check;
};

// Built on the first call and shared by the tests with sound on and sound off. The lambdas capture
// nothing and reach the game through g, so they stay usable after Fresh() has started a new game.
const std::vector<ActionCase>& ActionCases() {
  static const std::vector<ActionCase> cases = {
      {"stash of score", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_SCORE; }, &S::roomStashOn, kStash,
       [](const Counters& b) { EXPECT_EQ(g.playerScore, b.score + 1000); }},
      {"stash of time", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_TIME; g.timeLeft = 500; }, &S::roomStashOn, kStash,
       [](const Counters&) { EXPECT_EQ(g.timeLeft, 510); }},
      {"stash of time near the top", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_TIME; g.timeLeft = 995; }, &S::roomStashOn, kStash,
       [](const Counters&) { EXPECT_EQ(g.timeLeft, 999); }},
      {"stash of shurikens", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_SHURIKEN; }, &S::roomStashOn, kStash,
       [](const Counters& b) {
         // The shurikens are an exact gain, while the score that comes with them is checked as a
         // range from 0 to 5.
         EXPECT_EQ(g.shurikenCount, b.shurikens + 5);
         EXPECT_GE(g.playerScore - b.score, 0);
         EXPECT_LE(g.playerScore - b.score, 5);
       }},
      {"stash of nothing", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_NOTHING; }, &S::roomStashOn, kStash,
       [](const Counters& b) {
         EXPECT_LE(g.playerScore - b.score, 10);
         EXPECT_EQ(g.playerEnergy, b.energy);
       }},
      {"stash of energy", 115, [] { g.stashOpen = 1; g.roomStashKind[115] = STASH_ENERGY; g.playerEnergy = 100; }, &S::roomStashOn, kStash,
       [](const Counters& b) {
         EXPECT_EQ(g.playerEnergy, 201);
         EXPECT_LE(g.playerScore - b.score, 5);
       }},
      {"medkit", 115, [] { g.nearMedkit = 1; g.playerEnergy = 100; }, &S::roomMedkitOn, kMedkit,
       [](const Counters& b) {
         EXPECT_EQ(g.playerEnergy, 250);
         EXPECT_LE(g.playerScore - b.score, 2);
       }},
      {"floppy", 115, [] { g.nearFloppy = 1; }, &S::roomFloppyOn, kFloppy,
       [](const Counters& b) {
         EXPECT_EQ(g.floppyCount, b.floppies + 1);
         EXPECT_EQ(g.playerScore, b.score + 1500);
         EXPECT_EQ(g.floppyIconSize, 0);
         EXPECT_EQ(g.floppyIconGrowing, 1);
         EXPECT_EQ(g.nearFloppy, 0);
       }},
      {"shuriken pack", 115, [] { g.nearShurikenPack = 1; }, &S::roomShurikenPackOn, kShuriken,
       [](const Counters& b) {
         EXPECT_EQ(g.shurikenCount, b.shurikens + 10);
         EXPECT_LE(g.playerScore - b.score, 3);
       }},
      {"quest floppy of room 7 at exactly 2000", 7, [] { g.nearQuestFloppy = 1; g.playerScore = 2000; }, &S::roomQuestFloppyOn, kFloppy,
       [](const Counters&) {
         // 2000 points is the lowest score that opens room 7, as 1999 is refused in the locked
         // cases. The floppy then adds its 1500 and makes 3500.
         EXPECT_EQ(g.floppyCount, 1);
         EXPECT_EQ(g.playerScore, 3500);
         // The action has to clear this flag itself. With one floppy held, room 7 no longer
         // computes it, so it would stay 1 and keep the shuriken counter hidden.
         EXPECT_EQ(g.nearQuestFloppy, 0);
         EXPECT_EQ(g.floppyIconSize, 0);
       }},
      {"quest floppy of room 11", 11, [] { g.nearQuestFloppy = 1; g.floppyCount = 1; g.key22 = 1; }, &S::roomQuestFloppyOn, kFloppy,
       [](const Counters&) { EXPECT_EQ(g.floppyCount, 2); }},
      {"quest floppy of room 62", 62, [] { g.nearQuestFloppy = 1; g.floppyCount = 2; g.key59 = 1; }, &S::roomQuestFloppyOn, kFloppy,
       [](const Counters&) { EXPECT_EQ(g.floppyCount, 3); }},
      {"special bonus", 115, [] { g.nearSpecialBonus = 1; g.timeLeft = 995; g.playerEnergy = 10; }, &S::roomSpecialBonusOn, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.specialBonusTaken, 1);
         // Starting from 995 puts the gain near the limit: the time must grow by at least 1 and
         // may not pass 999.
         EXPECT_GE(g.timeLeft, 996);
         EXPECT_LE(g.timeLeft, 999);
         EXPECT_GE(g.playerScore - b.score, 210);
         EXPECT_LE(g.playerScore - b.score, 1000);
         EXPECT_GE(g.playerEnergy, 11);
         EXPECT_LE(g.playerEnergy, 85);
         EXPECT_GE(g.shurikenCount - b.shurikens, 1);
         EXPECT_LE(g.shurikenCount - b.shurikens, 11);
       }},
      {"item below room 47", 46, [] { g.nearItem = 1; g.timeLeft = 998; }, &S::roomItemOn, kMedkit,
       [](const Counters& b) {
         // Both tallies start at 3. Room 46 is the last that counts towards A and room 47 the
         // first that counts towards B; at 8 they switch on the hidden keys of rooms 22 and 59.
         EXPECT_EQ(g.orbPuzzleALit, 4);
         EXPECT_EQ(g.orbPuzzleBLit, 3);
         EXPECT_EQ(g.playerScore, b.score + 500);
         EXPECT_EQ(g.timeLeft, 1000) << "until the pass's end clamps it";
       }},
      {"item from room 47 on", 47, [] { g.nearItem = 1; }, &S::roomItemOn, kMedkit,
       [](const Counters&) {
         EXPECT_EQ(g.orbPuzzleALit, 3);
         EXPECT_EQ(g.orbPuzzleBLit, 4);
       }},
      {"hidden key of room 70", 70, [] { g.nearHiddenKey = 1; }, &S::roomHiddenKeyOn, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.key70, 1);
         EXPECT_EQ(g.key22 + g.key59 + g.key75, 0);
         EXPECT_EQ(g.playerScore, b.score + 1000);
       }},
      {"hidden key of room 59", 59, [] { g.nearHiddenKey = 1; }, &S::roomHiddenKeyOn, kSpecial,
       [](const Counters&) { EXPECT_EQ(g.key59, 1); }},
      {"shield", 115, [] { g.nearShield = 1; g.shieldTimer = 400; g.playerEnergy = 100; }, &S::roomShieldOn, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.shieldActive, 1);
         // The row starts with 400 on the timer, so a 0 here shows that a new shield gets its full
         // time and not the rest of an earlier count.
         EXPECT_EQ(g.shieldTimer, 0);
         EXPECT_EQ(g.playerScore, b.score + 500);
         EXPECT_GE(g.playerEnergy, 110);
         EXPECT_LE(g.playerEnergy, 120);
       }},
      {"key of room 131", 131, [] { g.nearKey = 1; }, &S::roomKeyOn, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.key131, 1);
         EXPECT_EQ(g.playerScore, b.score + 1000);
       }},
      {"key of room 107 after the token game", 107, [] { g.nearKey = 1; g.tokenGameWon = 1; }, &S::roomKeyOn, kSpecial,
       [](const Counters&) { EXPECT_EQ(g.key107, 1); }},
      {"floppy 6 at room 151", 151, [] { g.nearQuestPoint1 = 1; g.key161 = 1; g.floppyCount = 5; }, &S::roomQuestPoint1On, kFloppy,
       [](const Counters& b) {
         EXPECT_EQ(g.floppyCount, 6);
         EXPECT_EQ(g.playerScore, b.score + 1500);
         EXPECT_EQ(g.nearQuestPoint1, 0);
       }},
      {"floppy 7 at room 161", 161, [] { g.nearQuestPoint2 = 1; g.floppyCount = 6; }, &S::roomQuestPoint2On, kFloppy,
       [](const Counters&) {
         EXPECT_EQ(g.floppyCount, 7);
         EXPECT_EQ(g.nearQuestPoint2, 0);
       }},
      {"key of room 150", 150, [] { g.nearQuestPoint3 = 1; g.floppyCount = 7; }, &S::roomQuestPoint3On, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.key150, 1);
         EXPECT_EQ(g.floppyCount, 7);
         EXPECT_EQ(g.playerScore, b.score + 1000);
         // Unlike the floppy of room 144, which shares this flag, taking the key of room 150
         // leaves the flag set.
         EXPECT_EQ(g.nearQuestPoint3, 1);
       }},
      {"floppy 8 at room 144", 144, [] { g.nearQuestPoint3 = 1; g.key150 = 1; g.floppyCount = 7; }, &S::roomQuestPoint3On, kFloppy,
       [](const Counters&) {
         EXPECT_EQ(g.floppyCount, 8);
         EXPECT_EQ(g.nearQuestPoint3, 0);
       }},
      {"terminal", 162, [] { g.nearQuestPoint4 = 1; g.floppyCount = 8; }, &S::roomQuestPoint4On, kSpecial,
       [](const Counters& b) {
         EXPECT_EQ(g.terminalActivated, 1);
         EXPECT_EQ(g.playerScore, b.score + 2000);
       }},
      {"the way out", 143, [] { g.nearQuestPoint5 = 1; g.machineRunning = 1; StartSound(SND_ALARM); }, &S::roomQuestPoint5On, 0,
       [](const Counters& b) {
         // The row starts the alarm after the probe has loaded the sounds, so it really is playing
         // when Enter is handled.
         EXPECT_EQ(g.alarmSilenced, 1);
         EXPECT_EQ(g.playerScore, b.score + 5000);
         EXPECT_EQ(g.heliLeftBoarded, 1);
         EXPECT_EQ(g.heliLeftPhase, 1);
       }},
  };
  return cases;
}

TEST_F(Hotspots, EnterTakesEachThingWithItsPauseSoundAndGain) {
  for (const ActionCase& c : ActionCases()) {
    // Each case first runs without Enter, to show that its arrangement alone takes nothing, and
    // then with it on another new game.
    for (bool enter : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (enter ? " with Enter" : " without Enter"));
      Fresh();
      play_test::SoundProbe probe;
      LoadPickupSounds(probe);
      g.currentRoom = c.room;
      (g.*c.slot)[c.room] = 1;
      c.arrange();
      // Taken after arrange(), which may itself set score, time or energy, so that the differences
      // contain only what the action gave.
      const Counters before = Now();
      Keys(enter ? std::vector<int>{KEY_ENTER} : std::vector<int>{});
      RunEnterActions();
      if (!enter) {
        EXPECT_EQ((g.*c.slot)[c.room], 1);
        EXPECT_EQ(harness::SleepLog(), std::vector<int>{});
        EXPECT_EQ(Now().score, before.score);
        continue;
      }
      EXPECT_EQ((g.*c.slot)[c.room], 0);
      EXPECT_EQ(harness::SleepLog(), std::vector<int>{111});
      EXPECT_EQ(play_test::SoundProbe::Level(), c.sound);
      c.check(before);
    }
  }
}

TEST_F(Hotspots, WithSoundOffNothingSoundsAndTheAlarmIsNotMarkedSilenced) {
  for (const ActionCase& c : ActionCases()) {
    SCOPED_TRACE(c.name);
    Fresh();
    play_test::SoundProbe probe;
    LoadPickupSounds(probe);
    g.currentRoom = c.room;
    (g.*c.slot)[c.room] = 1;
    c.arrange();
    // Switched off only after arrange(), which has by then started the alarm for the way out. The
    // action must still take the thing, but must leave that alarm at its level of 32.
    g.soundOn = 0;
    const bool alarmRoom = c.room == 143;
    Keys({KEY_ENTER});
    RunEnterActions();
    EXPECT_EQ((g.*c.slot)[c.room], 0);
    EXPECT_EQ(play_test::SoundProbe::Level(), alarmRoom ? kAlarm : 0) << "the alarm is left playing";
    if (alarmRoom) {
      EXPECT_EQ(g.alarmSilenced, 0);
    }
  }
}

// The plasma plays at its own volume: 25 at the source, 50 when it goes in.
TEST_F(Hotspots, PlasmaIsFetchedAndInsertedAtItsVolumes) {
  play_test::SoundProbe probe;
  // Loaded at 400 so that the volume can be read from the level: 25 percent gives 100 and 50
  // percent gives 200. The checks allow 2 either way.
  probe.Load(SND_PLASMA, 400);
  g.currentRoom = 148;
  g.roomQuestPoint1On[148] = 1;
  g.nearQuestPoint1 = 1;
  g.floppyCount = 8;
  const int score = g.playerScore;
  Keys({KEY_ENTER});
  RunEnterActions();
  EXPECT_EQ(g.plasmaReady, 1);
  EXPECT_EQ(g.roomQuestPoint1On[148], 0);
  EXPECT_EQ(g.playerScore, score + 1000);
  EXPECT_NEAR(play_test::SoundProbe::Level(), 100, 2);

  g.currentRoom = 162;
  g.roomQuestPoint6On[162] = 1;
  // Keeps the first half's flag out of the second call. plasmaReady, on the other hand, has to
  // carry over, since plasma that was not fetched cannot be inserted.
  g.nearQuestPoint1 = 0;
  g.nearQuestPoint6 = 1;
  RunEnterActions();
  EXPECT_EQ(g.plasmaInserted, 1);
  EXPECT_EQ(g.roomQuestPoint6On[162], 0);
  EXPECT_EQ(g.playerScore, score + 1000) << "inserting gives no points";
  // 200 and not 300: the second sound replaces the first at the higher volume and does not add to
  // it.
  EXPECT_NEAR(play_test::SoundProbe::Level(), 200, 2);
}

// Conditions that keep a thing where it is, however long Enter is held.
TEST_F(Hotspots, LockedQuestStepsIgnoreEnter) {
  struct Case {
    const char* name;
    int room;
    std::function<void()> arrange;
    RoomTable<int8_t> S::*slot;
  };
  // Many rows miss a single condition by one step, such as 1999 points, or 5 and 7 floppies where
  // 6 are needed. The rows with a left-over flag matter because proximity keeps such flags across
  // rooms, so the action must check the room for itself.
  const std::vector<Case> cases = {
      {"room 7 at 1999 points", 7, [] { g.nearQuestFloppy = 1; g.playerScore = 1999; }, &S::roomQuestFloppyOn},
      {"room 7 after another floppy", 7, [] { g.nearQuestFloppy = 1; g.playerScore = 5000; g.floppyCount = 1; }, &S::roomQuestFloppyOn},
      {"room 11 without the key", 11, [] { g.nearQuestFloppy = 1; g.floppyCount = 1; }, &S::roomQuestFloppyOn},
      {"room 11 with no floppy", 11, [] { g.nearQuestFloppy = 1; g.key22 = 1; }, &S::roomQuestFloppyOn},
      {"room 62 with three floppies", 62, [] { g.nearQuestFloppy = 1; g.floppyCount = 3; g.key59 = 1; }, &S::roomQuestFloppyOn},
      {"room 62 without the key", 62, [] { g.nearQuestFloppy = 1; g.floppyCount = 2; }, &S::roomQuestFloppyOn},
      {"quest floppy flag left over in another room", 8, [] { g.nearQuestFloppy = 1; }, &S::roomQuestFloppyOn},
      {"key of 107 before the token game", 107, [] { g.nearKey = 1; }, &S::roomKeyOn},
      {"key flag left over in another room", 93, [] { g.nearKey = 1; }, &S::roomKeyOn},
      {"hidden key flag left over in another room", 71, [] { g.nearHiddenKey = 1; }, &S::roomHiddenKeyOn},
      {"room 151 without the key", 151, [] { g.nearQuestPoint1 = 1; }, &S::roomQuestPoint1On},
      {"plasma with 7 floppies", 148, [] { g.nearQuestPoint1 = 1; g.floppyCount = 7; }, &S::roomQuestPoint1On},
      {"floppy 7 with 5 floppies", 161, [] { g.nearQuestPoint2 = 1; g.floppyCount = 5; }, &S::roomQuestPoint2On},
      {"floppy 7 with 7 floppies", 161, [] { g.nearQuestPoint2 = 1; g.floppyCount = 7; }, &S::roomQuestPoint2On},
      {"key of 150 with 6 floppies", 150, [] { g.nearQuestPoint3 = 1; g.floppyCount = 6; }, &S::roomQuestPoint3On},
      {"floppy 8 without the key of 150", 144, [] { g.nearQuestPoint3 = 1; g.floppyCount = 7; }, &S::roomQuestPoint3On},
      {"terminal with 7 floppies", 162, [] { g.nearQuestPoint4 = 1; g.floppyCount = 7; }, &S::roomQuestPoint4On},
      {"way out before the machine runs", 143, [] { g.nearQuestPoint5 = 1; }, &S::roomQuestPoint5On},
      {"plasma in before it is fetched", 162, [] { g.nearQuestPoint6 = 1; }, &S::roomQuestPoint6On},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    g.currentRoom = c.room;
    (g.*c.slot)[c.room] = 1;
    c.arrange();
    const Counters before = Now();
    Keys({KEY_ENTER});
    for (int i = 0; i < 3; ++i) RunEnterActions();
    EXPECT_EQ((g.*c.slot)[c.room], 1);
    // A refused step must not pause either, or holding Enter at a locked thing would stall every
    // pass.
    EXPECT_EQ(harness::SleepLog(), std::vector<int>{});
    EXPECT_EQ(Now().score, before.score);
    EXPECT_EQ(Now().floppies, before.floppies);
  }
}

// The actions are separate checks and not alternatives: one call handles medkit, floppy and shield
// in turn, and pauses 111 for each. The level of 22 shows that all three sounds were started.
TEST_F(Hotspots, OneEnterTakesEveryThingStoodAtEachWithItsOwnPause) {
  play_test::SoundProbe probe;
  LoadPickupSounds(probe);
  g.currentRoom = 115;
  g.roomMedkitOn[115] = g.roomFloppyOn[115] = g.roomShieldOn[115] = 1;
  g.nearMedkit = g.nearFloppy = g.nearShield = 1;
  Keys({KEY_ENTER});
  RunEnterActions();
  EXPECT_EQ(g.roomMedkitOn[115] + g.roomFloppyOn[115] + g.roomShieldOn[115], 0);
  EXPECT_EQ(harness::SleepLog(), (std::vector<int>{111, 111, 111}));
  EXPECT_EQ(play_test::SoundProbe::Level(), kMedkit + kFloppy + kSpecial);
}

// The whole quest, step by step at the right rooms, from no floppy to the helicopter.
TEST_F(Hotspots, TheQuestChainRunsFromTheFirstFloppyToTheWayOut) {
  struct Step {
    int room;
    int8_t S::*nearFlag;
    RoomTable<int8_t> S::*slot;
    std::function<void()> between;  // what other parts of the game do before this step
    std::function<bool()> reached;
  };
  // All steps play in one game with no reset, so each relies on what the earlier ones gained:
  // key22 opens room 11, key161 opens room 151, and the eighth floppy opens the plasma and the
  // terminal. The order cannot be changed freely.
  const std::vector<Step> steps = {
      {7, &S::nearQuestFloppy, &S::roomQuestFloppyOn, [] { g.playerScore = 2000; }, [] { return g.floppyCount == 1; }},
      {22, &S::nearHiddenKey, &S::roomHiddenKeyOn, [] { g.orbPuzzleALit = 8; UpdateQuest(); }, [] { return g.key22 == 1; }},
      {11, &S::nearQuestFloppy, &S::roomQuestFloppyOn, [] {}, [] { return g.floppyCount == 2; }},
      {59, &S::nearHiddenKey, &S::roomHiddenKeyOn, [] { g.orbPuzzleBLit = 8; UpdateQuest(); }, [] { return g.key59 == 1; }},
      {62, &S::nearQuestFloppy, &S::roomQuestFloppyOn, [] {}, [] { return g.floppyCount == 3; }},
      {102, &S::nearFloppy, &S::roomFloppyOn, [] {}, [] { return g.floppyCount == 4; }},
      {121, &S::nearFloppy, &S::roomFloppyOn, [] {}, [] { return g.floppyCount == 5; }},
      {161, &S::nearKey, &S::roomKeyOn, [] {}, [] { return g.key161 == 1; }},
      {151, &S::nearQuestPoint1, &S::roomQuestPoint1On, [] {}, [] { return g.floppyCount == 6; }},
      {161, &S::nearQuestPoint2, &S::roomQuestPoint2On, [] {}, [] { return g.floppyCount == 7; }},
      {150, &S::nearQuestPoint3, &S::roomQuestPoint3On, [] {}, [] { return g.key150 == 1; }},
      {144, &S::nearQuestPoint3, &S::roomQuestPoint3On, [] {}, [] { return g.floppyCount == 8; }},
      {148, &S::nearQuestPoint1, &S::roomQuestPoint1On, [] {}, [] { return g.plasmaReady == 1; }},
      {162, &S::nearQuestPoint4, &S::roomQuestPoint4On, [] {}, [] { return g.terminalActivated == 1; }},
      {162, &S::nearQuestPoint6, &S::roomQuestPoint6On, [] {}, [] { return g.plasmaInserted == 1; }},
      {143, &S::nearQuestPoint5, &S::roomQuestPoint5On, [] { g.machineRunning = 1; }, [] { return g.heliLeftBoarded == 1; }},
  };
  Keys({KEY_ENTER});
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "room " << s.room);
    // Comes before the slot is checked, because in rooms 22 and 59 it is UpdateQuest, with a tally
    // of 8, that switches the hidden key on.
    s.between();
    g.currentRoom = s.room;
    ASSERT_EQ((g.*s.slot)[s.room], 1) << "the world holds it";
    // Leaves one flag set per step. The key of room 150 keeps its flag after being taken, and
    // rooms 161 and 162 each hold two of the steps, so left-over flags could take more than the
    // step intends.
    ClearNearFlags();
    g.*s.nearFlag = 1;
    RunEnterActions();
    EXPECT_TRUE(s.reached());
    EXPECT_EQ((g.*s.slot)[s.room], 0);
  }
}

}  // namespace
