// The pop-ups as they land in the back buffer: which icon and label each state shows, where
// the pulsing icons sit at their sizes, the marks, the prompt and the room-7 points.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/sprites.h"
#include "platform/gfx_fixtures.h"
#include "play/hotspots.h"
#include "shell/game_fixture.h"
#include "shell/screen_setup.h"

namespace {

using fixtures::Rgba;
using S = GameState;

// Draws the pop-ups of one prepared room over a white back buffer and reads single pixels back.
// HotspotPictures swaps the loaded sprites for plain blocks, a colour for each icon and a width
// for each label, so that IconAt and LabelDrawn can turn pixels back into sprite numbers. Its
// tests call Fresh for each row, empty the room with ClearRoom, switch on what the row is about
// and then call Draw. HotspotBoxes keeps the sprites as loaded, because it compares their widths
// with the boxes that HotspotBoxAt reports.
constexpr uint32_t kWhite = 0xFFFFFF;

// Icons in colours of their own, so a pixel tells which one was drawn.
const std::map<int, uint32_t> kIconColours = {
    {SPR_DOOR_OPEN_ICON, 0x0000C0},     {SPR_DOOR_LOCKED_ICON, 0x00C000},
    {SPR_FLOPPY_ICON, 0xC00000},        {SPR_FLOPPY_LOCKED_ICON, 0x008080},
    {SPR_PLASMA_EMPTY_ICON, 0x800080},  {SPR_PLASMA_ICON, 0x808000},
    {SPR_TERMINAL_ON_ICON, 0x404040},   {SPR_TERMINAL_OFF_ICON, 0x0040A0},
    {SPR_KEY_ICON, 0xA04000},           {SPR_ITEM_ICON, 0x00A040},
    {SPR_SPECIAL_BONUS_ICON, 0x4000A0}, {SPR_SHIELD_ICON, 0x40A000},
    {SPR_MEDKIT_ICON, 0xA00040},        {SPR_STASH_ICON, 0x004000},
    {SPR_SHURIKEN_ICON, 0x000040},      {SPR_STASH_EMPTY_ICON, 0x400000},
};

// Labels as bars of widths of their own, drawn in the label tint.
const std::map<int, int> kLabelWidths = {
    {SPR_LABEL_SCORE, 4},        {SPR_LABEL_TIME, 7},          {SPR_LABEL_SHURIKEN, 10},
    {SPR_LABEL_NOTHING, 13},     {SPR_LABEL_ENERGY, 16},       {SPR_LABEL_FLOPPY, 19},
    {SPR_LABEL_ENTER, 22},       {SPR_LABEL_NEED_KEY, 25},     {SPR_LABEL_NEED_FLOPPY, 28},
    {SPR_LABEL_NEED_POINTS, 31}, {SPR_LABEL_SHIELD, 34},       {SPR_LABEL_KEY, 37},
    {SPR_LABEL_PLASMA, 40},      {SPR_LABEL_NEED_PLASMA, 43},  {SPR_LABEL_ACTIVATE, 46},
    {SPR_LABEL_NEED_ACTIVATED_TERMINAL, 49}, {SPR_LABEL_SPECIAL_BONUS, 52}, {SPR_LABEL_ITEM, 55},
};

constexpr uint32_t kLabelTint = 0xFF00FF;  // magenta, unlike every icon
constexpr uint32_t kPromptColour = 0x00FF00;
// Green over white at 200 of 255 leaves 55 of the white in red and blue, which is 0x37, while
// green stays full.
constexpr uint32_t kPromptOnWhite = 0x37FF37;  // drawn at intensity 200
constexpr uint32_t kMarkColour = 0x602000;

// The colour constants hold red in the lowest byte, so 0x0000C0 is a red block; pixels read back
// have the same order. The assertion leaves only this helper when it fails, and the caller runs
// on.
void LoadSolid(int sprite, int w, int h, uint32_t rgb) {
  const std::vector<uint32_t> px(size_t(w) * h, Rgba(rgb & 255, rgb >> 8 & 255, rgb >> 16 & 255));
  const std::vector<uint8_t> png = fixtures::MakePng(w, h, px);
  ASSERT_EQ(LoadSpriteFromMemory(sprite, png.data(), png.size(), SPRITE_ALPHA), 1);
}

// Compares channel by channel and allows a difference of 3. The pop-ups are drawn at alpha 254, so
// a little of the white shows through and an exact match would fail. Two colours that must be told
// apart therefore have to differ by more than 3 in at least one channel.
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = int(a >> shift & 255) - int(b >> shift & 255);
    if (d < -3 || d > 3) return false;
  }
  return true;
}

// Gives the sprite whose colour the pixel has, 0 for untouched white, and -1 for something that is
// neither, such as a mark or a label. The 0 relies on the buffer having been cleared to exactly
// kWhite.
int IconAt(int x, int y) {
  const uint32_t p = harness::BackBufferPixel(x, y);
  for (const auto& [sprite, colour] : kIconColours)
    if (Near(p, colour)) return sprite;
  return p == kWhite ? 0 : -1;
}

// Measures the tinted bar to the right from x 551, where the labels begin, and looks its width up:
// 7 pixels mean SPR_LABEL_TIME. The result is 0 if no bar starts there and -1 if no label has that
// width. The limit of 80 is above the widest bar, 55, so a new label must stay below it and have a
// width not yet used.
int LabelDrawn() {
  int w = 0;
  while (w < 80 && Near(harness::BackBufferPixel(551 + w, 388), kLabelTint)) ++w;
  if (w == 0) return 0;
  for (const auto& [sprite, width] : kLabelWidths)
    if (width == w) return sprite;
  return -1;
}

// Takes away what the world may have put in the room, so that the pixels come from the thing the
// test switches on. A new kind of thing with a pop-up has to be added to this list, or it could
// draw over the one being tested.
void ClearRoom(int room) {
  for (auto on : {&S::roomStashOn, &S::roomMedkitOn, &S::roomFloppyOn, &S::roomShurikenPackOn,
                  &S::roomDoorOn, &S::roomGateOn, &S::roomQuestFloppyOn, &S::roomScorpionsOn,
                  &S::roomSpecialBonusOn, &S::roomItemOn, &S::roomHiddenKeyOn, &S::roomSpidersOn,
                  &S::roomShieldOn, &S::roomKeyOn, &S::roomQuestPoint1On, &S::roomQuestPoint2On,
                  &S::roomQuestPoint3On, &S::roomQuestPoint4On, &S::roomQuestPoint5On,
                  &S::roomQuestPoint6On})
    (g.*on)[room] = 0;
}

class HotspotPictures : public play_test::GameFixture {
 protected:
  // The whole sprite set is loaded before the plain blocks. In the other order it would replace
  // them, and the pixel lookups would recognise nothing.
  void SetUp() override {
    GameFixture::SetUp();
    CreateDigitSprites();
    LoadSpriteSet();
    for (const auto& [sprite, colour] : kIconColours) LoadSolid(sprite, 53, 53, colour);
    // The labels are white because drawing tints them: white under the label colour set below
    // gives exactly kLabelTint.
    for (const auto& [sprite, width] : kLabelWidths) LoadSolid(sprite, width, 10, 0xFFFFFF);
    // A clear halo, so it hides nothing under it.
    const std::vector<uint32_t> clear(1, Rgba(0, 0, 0, 0));
    const std::vector<uint8_t> png = fixtures::MakePng(1, 1, clear);
    LoadSpriteFromMemory(SPR_POPUP_HALO, png.data(), png.size(), SPRITE_ALPHA);
    LoadSolid(SPR_PROMPT_ENTER_OR_LEAVE, 100, 60, kPromptColour);
    // The marks share one colour that no icon has, so a mark under the probe would be reported as
    // -1 and not as an icon.
    for (int mark : {SPR_STASH_MARK, SPR_MEDKIT_MARK, SPR_FLOPPY_MARK, SPR_SHURIKEN_MARK,
                     SPR_SHIELD_MARK, SPR_KEY_MARK, SPR_SPECIAL_BONUS_MARK, SPR_ITEM_MARK})
      LoadSolid(mark, 20, 20, kMarkColour);
    g.labelColourR = 255, g.labelColourG = 0, g.labelColourB = 255;
    // The pop-ups start almost opaque, since the tests read the picture after one or two draws and
    // do not wait for a fade.
    for (uint8_t S::*a : {&S::stashPopupAlpha, &S::medkitPopupAlpha, &S::floppyPopupAlpha,
                          &S::shurikenPackPopupAlpha, &S::doorPopupAlpha, &S::gatePopupAlpha,
                          &S::questFloppyPopupAlpha, &S::specialBonusPopupAlpha, &S::itemPopupAlpha,
                          &S::hiddenKeyPopupAlpha, &S::shieldPopupAlpha, &S::keyPopupAlpha,
                          &S::questPoint1PopupAlpha, &S::questPoint2PopupAlpha,
                          &S::questPoint3PopupAlpha, &S::questPoint4PopupAlpha,
                          &S::questPoint5PopupAlpha, &S::questPoint6PopupAlpha})
      g.*a = 254;
    // Turbo hides the stash pop-up, so it has to be off unless a row asks for it.
    g.turboOn = 0;
  }
  // Runs the fixture's end and start again by hand, because gtest does so only between tests.
  // Without it the keys, floppy counts and sprite sizes of one row would reach the next.
  void Fresh() {
    TearDown();
    SetUp();
  }
  // The white ground is what makes an undrawn place recognisable.
  void Draw() {
    ClearBackBuffer(int32_t(kWhite));
    DrawHotspotPopups();
  }
};

// Where every icon overlaps: the pulsing place, the stash contents and the terminal's place.
constexpr int kProbeX = 524, kProbeY = 310;

TEST_F(HotspotPictures, EachStateShowsItsIconAndLabel) {
  struct Case {
    const char* name;
    int room;
    RoomTable<int8_t> S::*on;
    // Runs after the room has been emptied and the thing switched on, just before the draw, so it
    // can set keys, counts and scores without having them undone.
    std::function<void()> arrange;
    int icon, label;  // 0: none drawn
  };
  // Many rows come in pairs around a limit, such as 1999 and 2000 points, or 7 and 8 floppies.
  // Others fix which demand is shown first. The helicopter door in room 140 asks for floppies
  // while there are 4, even with the key in hand, asks for the key at 5, and opens without it at
  // 6. Gate 75 wants its key even with 8 floppies. Some pop-ups vanish when the count is off: room
  // 7 shows nothing once a floppy is held, and room 11 nothing with the key but no floppy.
  const std::vector<Case> cases = {
      {"stash of score", 115, &S::roomStashOn, [] { g.roomStashKind[115] = STASH_SCORE; }, SPR_STASH_ICON, SPR_LABEL_SCORE},
      {"stash of time", 115, &S::roomStashOn, [] { g.roomStashKind[115] = STASH_TIME; }, SPR_STASH_ICON, SPR_LABEL_TIME},
      {"stash of shurikens", 115, &S::roomStashOn, [] { g.roomStashKind[115] = STASH_SHURIKEN; }, SPR_SHURIKEN_ICON, SPR_LABEL_SHURIKEN},
      {"stash of nothing", 115, &S::roomStashOn, [] { g.roomStashKind[115] = STASH_NOTHING; }, SPR_STASH_EMPTY_ICON, SPR_LABEL_NOTHING},
      {"stash of energy", 115, &S::roomStashOn, [] { g.roomStashKind[115] = STASH_ENERGY; }, SPR_MEDKIT_ICON, SPR_LABEL_ENERGY},
      {"stash while in turbo", 115, &S::roomStashOn, [] { g.turboOn = 1; }, 0, 0},
      {"medkit", 115, &S::roomMedkitOn, [] {}, SPR_MEDKIT_ICON, SPR_LABEL_ENERGY},
      {"floppy", 115, &S::roomFloppyOn, [] {}, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"shuriken pack", 115, &S::roomShurikenPackOn, [] {}, SPR_SHURIKEN_ICON, SPR_LABEL_SHURIKEN},
      {"door", 115, &S::roomDoorOn, [] {}, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"door 74 without its key", 74, &S::roomDoorOn, [] {}, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"door 74 with its key", 74, &S::roomDoorOn, [] { g.key70 = 1; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"door 111 with the key of 107", 111, &S::roomDoorOn, [] { g.key107 = 1; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"door 117 without its key", 117, &S::roomDoorOn, [] { g.key107 = 1; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"helicopter door, 4 floppies", 140, &S::roomDoorOn, [] { g.floppyCount = 4; g.key131 = 1; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"helicopter door, 5 floppies, no key", 140, &S::roomDoorOn, [] { g.floppyCount = 5; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"helicopter door, 5 floppies and key", 140, &S::roomDoorOn, [] { g.floppyCount = 5; g.key131 = 1; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"helicopter door, 6 floppies, no key", 140, &S::roomDoorOn, [] { g.floppyCount = 6; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"helicopter door during the ride", 140, &S::roomDoorOn, [] { g.floppyCount = 5; g.key131 = 1; g.heliRightFlying = 1; }, 0, 0},
      {"gate", 115, &S::roomGateOn, [] {}, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"gate 14 without a floppy", 14, &S::roomGateOn, [] {}, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"gate 14 with one", 14, &S::roomGateOn, [] { g.floppyCount = 1; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"gate 39 with one", 39, &S::roomGateOn, [] { g.floppyCount = 1; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"gate 68 with two", 68, &S::roomGateOn, [] { g.floppyCount = 2; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"gate 68 with three", 68, &S::roomGateOn, [] { g.floppyCount = 3; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"gate 75 without its key", 75, &S::roomGateOn, [] { g.floppyCount = 8; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"gate 95 with three", 95, &S::roomGateOn, [] { g.floppyCount = 3; }, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"gate 95 with four", 95, &S::roomGateOn, [] { g.floppyCount = 4; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"room 7, 1999 points", 7, &S::roomQuestFloppyOn, [] { g.playerScore = 1999; }, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_POINTS},
      {"room 7, 2000 points", 7, &S::roomQuestFloppyOn, [] { g.playerScore = 2000; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"room 7 after another floppy", 7, &S::roomQuestFloppyOn, [] { g.playerScore = 2000; g.floppyCount = 1; }, 0, 0},
      {"room 11 without the key", 11, &S::roomQuestFloppyOn, [] { g.floppyCount = 1; }, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"room 11 with key and one floppy", 11, &S::roomQuestFloppyOn, [] { g.floppyCount = 1; g.key22 = 1; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"room 11 with key and no floppy", 11, &S::roomQuestFloppyOn, [] { g.key22 = 1; }, 0, 0},
      {"room 62 without the key", 62, &S::roomQuestFloppyOn, [] {}, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"room 62 with the key", 62, &S::roomQuestFloppyOn, [] { g.key59 = 1; g.floppyCount = 2; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"room 62 with three floppies", 62, &S::roomQuestFloppyOn, [] { g.key59 = 1; g.floppyCount = 3; }, 0, 0},
      {"room 151 without the key", 151, &S::roomQuestPoint1On, [] {}, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"room 151 with the key", 151, &S::roomQuestPoint1On, [] { g.key161 = 1; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"plasma source, 7 floppies", 148, &S::roomQuestPoint1On, [] { g.floppyCount = 7; }, SPR_PLASMA_EMPTY_ICON, SPR_LABEL_NEED_FLOPPY},
      {"plasma source, 8 floppies", 148, &S::roomQuestPoint1On, [] { g.floppyCount = 8; }, SPR_PLASMA_ICON, SPR_LABEL_PLASMA},
      {"room 161, 5 floppies", 161, &S::roomQuestPoint2On, [] { g.floppyCount = 5; }, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"room 161, 6 floppies", 161, &S::roomQuestPoint2On, [] { g.floppyCount = 6; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"room 150, 6 floppies", 150, &S::roomQuestPoint3On, [] { g.floppyCount = 6; }, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_FLOPPY},
      {"room 150, 7 floppies", 150, &S::roomQuestPoint3On, [] { g.floppyCount = 7; }, SPR_KEY_ICON, SPR_LABEL_KEY},
      {"room 144 without the key", 144, &S::roomQuestPoint3On, [] {}, SPR_FLOPPY_LOCKED_ICON, SPR_LABEL_NEED_KEY},
      {"room 144 with the key", 144, &S::roomQuestPoint3On, [] { g.key150 = 1; }, SPR_FLOPPY_ICON, SPR_LABEL_FLOPPY},
      {"terminal, 7 floppies", 162, &S::roomQuestPoint4On, [] { g.floppyCount = 7; }, SPR_TERMINAL_OFF_ICON, SPR_LABEL_NEED_FLOPPY},
      {"terminal, 8 floppies", 162, &S::roomQuestPoint4On, [] { g.floppyCount = 8; }, SPR_TERMINAL_ON_ICON, SPR_LABEL_ACTIVATE},
      {"way out before the machine", 143, &S::roomQuestPoint5On, [] {}, SPR_DOOR_LOCKED_ICON, SPR_LABEL_NEED_ACTIVATED_TERMINAL},
      {"way out with the machine", 143, &S::roomQuestPoint5On, [] { g.machineRunning = 1; }, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {"plasma in, not fetched", 162, &S::roomQuestPoint6On, [] {}, SPR_PLASMA_EMPTY_ICON, SPR_LABEL_NEED_PLASMA},
      {"plasma in, fetched", 162, &S::roomQuestPoint6On, [] { g.plasmaReady = 1; }, SPR_PLASMA_ICON, SPR_LABEL_PLASMA},
      {"quest point in the wrong room", 149, &S::roomQuestPoint6On, [] { g.plasmaReady = 1; }, 0, 0},
      {"shield", 115, &S::roomShieldOn, [] {}, SPR_SHIELD_ICON, SPR_LABEL_SHIELD},
      {"key", 115, &S::roomKeyOn, [] {}, SPR_KEY_ICON, SPR_LABEL_KEY},
      {"special bonus", 115, &S::roomSpecialBonusOn, [] {}, SPR_SPECIAL_BONUS_ICON, SPR_LABEL_SPECIAL_BONUS},
      {"item", 115, &S::roomItemOn, [] {}, SPR_ITEM_ICON, SPR_LABEL_ITEM},
      {"hidden key 70 before the skulls", 70, &S::roomHiddenKeyOn, [] {}, 0, 0},
      {"hidden key 70 after the skulls", 70, &S::roomHiddenKeyOn, [] { g.skullPuzzleSolved = 1; }, SPR_KEY_ICON, SPR_LABEL_KEY},
      {"hidden key 22 once held", 22, &S::roomHiddenKeyOn, [] { g.key22 = 1; }, 0, 0},
      {"hidden key elsewhere", 71, &S::roomHiddenKeyOn, [] {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ClearRoom(c.room);
    // The draw looks at the current room alone, so it must be the one that the row fills.
    g.currentRoom = c.room;
    (g.*c.on)[c.room] = 1;
    c.arrange();
    Draw();
    // One probe point and one label row serve the whole table, and the expected 0 in both means
    // that no pop-up was drawn at all.
    EXPECT_EQ(IconAt(kProbeX, kProbeY), c.icon);
    EXPECT_EQ(LabelDrawn(), c.label);
  }
}

// Two things at one place: both pop-ups are drawn, the later kind over the earlier one.
TEST_F(HotspotPictures, LaterKindsDrawOverEarlierOnes) {
  // The first member names the thing drawn underneath and the second the one expected on top.
  struct Case {
    RoomTable<int8_t> S::*first;
    RoomTable<int8_t> S::*second;
    int icon, label;
  };
  // The icon shows which pop-up came last. The labels share one tint, so LabelDrawn reads the
  // longer of two bars; in each pair here the second is the longer, such as 22 for the gate over
  // 19 for the floppy. A new pair must keep to that.
  const Case cases[] = {
      {&S::roomFloppyOn, &S::roomGateOn, SPR_DOOR_OPEN_ICON, SPR_LABEL_ENTER},
      {&S::roomMedkitOn, &S::roomShieldOn, SPR_SHIELD_ICON, SPR_LABEL_SHIELD},
      {&S::roomKeyOn, &S::roomItemOn, SPR_ITEM_ICON, SPR_LABEL_ITEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    Fresh();
    ClearRoom(115);
    g.currentRoom = 115;
    (g.*c.first)[115] = 1;
    (g.*c.second)[115] = 1;
    Draw();
    EXPECT_EQ(IconAt(kProbeX, kProbeY), c.icon);
    EXPECT_EQ(LabelDrawn(), c.label);
  }
}

// Icons keep their centre as they pulse: the draw uses the size of the frame before.
TEST_F(HotspotPictures, PulsingIconsSitByTheirSize) {
  // The size s goes into the field that the pop-up in question reads, and x and y are the top left
  // corner expected at that size.
  struct Case {
    const char* name;
    int room;
    RoomTable<int8_t> S::*on;
    float S::*size;
    int icon;
    float s;
    int x, y;
  };
  // The corners are written out and not computed. When the floppy grows from 53 to 100, its corner
  // moves 29 pixels left and 22 up. A locked door reads lockedPopupSize and an open one
  // doorPopupSize, so the same kind of thing needs rows for both.
  const Case cases[] = {
      {"floppy at 53", 115, &S::roomFloppyOn, &S::popupSize, SPR_FLOPPY_ICON, 53.0f, 514, 301},
      {"floppy at 100", 115, &S::roomFloppyOn, &S::popupSize, SPR_FLOPPY_ICON, 100.0f, 485, 279},
      {"floppy at 77", 115, &S::roomFloppyOn, &S::popupSize, SPR_FLOPPY_ICON, 77.0f, 499, 290},
      {"door at 52", 115, &S::roomDoorOn, &S::doorPopupSize, SPR_DOOR_OPEN_ICON, 52.0f, 515, 301},
      {"item at 111", 115, &S::roomItemOn, &S::itemPopupSize, SPR_ITEM_ICON, 111.0f, 478, 274},
      {"locked door at 53", 74, &S::roomDoorOn, &S::lockedPopupSize, SPR_DOOR_LOCKED_ICON, 53.0f, 514, 300},
      {"locked door at 122", 74, &S::roomDoorOn, &S::lockedPopupSize, SPR_DOOR_LOCKED_ICON, 122.0f, 478, 266},
      {"terminal at 53", 162, &S::roomQuestPoint4On, &S::popupSize, SPR_TERMINAL_OFF_ICON, 53.0f, 522, 301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ClearRoom(c.room);
    g.currentRoom = c.room;
    (g.*c.on)[c.room] = 1;
    g.*c.size = c.s;
    // Sprites have whole sizes, so the float is cut down before it is compared with pixels.
    const int n = int(c.s);
    ScaleSprite(c.icon, 20, 20);  // the size left by an earlier frame
    // This draw places the icon by s but still paints it 20 by 20, and only then scales it to n.
    // So the pixel at offset 19 is painted and the one at offset 20 is white.
    Draw();
    EXPECT_EQ(MeasureSpriteWidth(c.icon), n) << "scaled for the next frame";
    EXPECT_EQ(IconAt(c.x, c.y), c.icon);
    EXPECT_EQ(IconAt(c.x + 19, c.y + 19), c.icon);
    EXPECT_EQ(IconAt(c.x + 20, c.y + 10), 0) << "drawn at the old size";
    // Now the size set by the first draw is in use. The floppy at 53 covers x 514 to 566 and y 301
    // to 353, and the checks below read the pixels just inside and just outside those edges.
    Draw();
    EXPECT_EQ(IconAt(c.x - 1, c.y), 0);
    EXPECT_EQ(IconAt(c.x, c.y - 1), 0);
    EXPECT_EQ(IconAt(c.x, c.y), c.icon);
    EXPECT_EQ(IconAt(c.x + n - 1, c.y + n / 2), c.icon);
    EXPECT_EQ(IconAt(c.x + n, c.y + n / 2), 0);
    EXPECT_EQ(IconAt(c.x, c.y + n - 1), c.icon);
    EXPECT_EQ(IconAt(c.x, c.y + n), 0);
  }
}

// The prompt needs both the thing in the room and the player's flag. The last row has the flag
// without the thing and shows nothing. For a stash the near flag is not enough; it must be open.
TEST_F(HotspotPictures, PromptShowsOnlyWhileThePlayerStandsThere) {
  struct Case {
    const char* name;
    RoomTable<int8_t> S::*on;
    int8_t S::*flag;
    bool shown;
  };
  const Case cases[] = {
      {"floppy, near", &S::roomFloppyOn, &S::nearFloppy, true},
      {"floppy, not near", &S::roomFloppyOn, nullptr, false},
      {"stash, only near", &S::roomStashOn, &S::nearStash, false},
      {"stash, opened", &S::roomStashOn, &S::stashOpen, true},
      {"door, near", &S::roomDoorOn, &S::nearDoor, true},
      {"item, near", &S::roomItemOn, &S::nearItem, true},
      {"floppy taken, flag still set", nullptr, &S::nearFloppy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ClearRoom(115);
    g.currentRoom = 115;
    // A null member leaves that half of the condition unset, which is how the rows test one half
    // without the other.
    if (c.on != nullptr) (g.*c.on)[115] = 1;
    if (c.flag != nullptr) g.*c.flag = 1;
    Draw();
    EXPECT_EQ(Near(harness::BackBufferPixel(60, 670), kPromptOnWhite), c.shown);
    // Not matching the prompt's colour could also mean that something else was painted there, so
    // the pixel must be pure white as well.
    if (!c.shown) {
      EXPECT_EQ(harness::BackBufferPixel(60, 670), kWhite);
    }
  }
}

// Stash, floppy, shield, key and special bonus marks depend on a shown flag. Medkit, shuriken pack
// and item have none and are drawn whenever the thing is there.
TEST_F(HotspotPictures, MarksShowWhereTheirThingLies) {
  struct Case {
    const char* name;
    RoomTable<int8_t> S::*on;
    RoomTable<int32_t> S::*x;
    RoomTable<int32_t> S::*y;
    RoomTable<int8_t> S::*shownFlag;  // nullptr: always shown
    int8_t shown;
    int extent;                       // the mark's drawn width; 0: not drawn
  };
  const Case cases[] = {
      {"stash shown", &S::roomStashOn, &S::roomStashX, &S::roomStashY, &S::roomStashShown, 1, 20},
      {"stash hidden", &S::roomStashOn, &S::roomStashX, &S::roomStashY, &S::roomStashShown, 0, 0},
      {"medkit", &S::roomMedkitOn, &S::roomMedkitX, &S::roomMedkitY, nullptr, 0, 20},
      {"floppy shown", &S::roomFloppyOn, &S::roomFloppyX, &S::roomFloppyY, &S::roomFloppyShown, 1, 20},
      {"floppy hidden", &S::roomFloppyOn, &S::roomFloppyX, &S::roomFloppyY, &S::roomFloppyShown, 0, 0},
      {"shuriken pack", &S::roomShurikenPackOn, &S::roomShurikenPackX, &S::roomShurikenPackY, nullptr, 0, 20},
      {"shield hidden", &S::roomShieldOn, &S::roomShieldX, &S::roomShieldY, &S::roomShieldShown, 0, 0},
      {"key shown", &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, &S::roomKeyShown, 1, 20},
      {"special bonus shown", &S::roomSpecialBonusOn, &S::roomSpecialBonusX, &S::roomSpecialBonusY, &S::roomSpecialBonusShown, 1, 20},
      {"item", &S::roomItemOn, &S::roomItemX, &S::roomItemY, nullptr, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ClearRoom(115);
    g.currentRoom = 115;
    g.turboOn = 1;  // marks show in turbo too
    (g.*c.on)[115] = 1;
    (g.*c.x)[115] = 100;
    (g.*c.y)[115] = 450;
    if (c.shownFlag != nullptr) (g.*c.shownFlag)[115] = c.shown;
    Draw();
    // Counts from the mark's left edge at x 100, five rows below its top, so a full 20 proves both
    // the place and the width. A mark drawn further right would count as 0.
    int w = 0;
    while (w < 60 && Near(harness::BackBufferPixel(100 + w, 455), kMarkColour)) ++w;
    EXPECT_EQ(w, c.extent);
  }
  // The marks that a pop-up rescales take their room size for the next frame.
  ClearRoom(115);
  g.roomFloppyOn[115] = g.roomFloppyShown[115] = g.roomShurikenPackOn[115] = 1;
  Draw();
  // The blocks were loaded 20 wide, so 35 and 43 can come only from a rescale during the draw.
  EXPECT_EQ(MeasureSpriteWidth(SPR_FLOPPY_MARK), 35);
  EXPECT_EQ(MeasureSpriteWidth(SPR_SHURIKEN_MARK), 43);
}

// The points still missing at room 7, in big digits of the other blink colour.
TEST_F(HotspotPictures, Room7ShowsTheMissingPointsRightAligned) {
  // The missing points are 2000 less the score, so the rows give 1, 10, 500 and 1000, one number
  // for each length from one digit to four.
  struct Case {
    int score;
    std::vector<int> cells;  // x of each digit drawn
  };
  // Neighbouring digits stand 31 pixels apart. The first one moves from 698 for a single digit to
  // 619 for four.
  const Case cases[] = {
      {1999, {698}},
      {1990, {671, 702}},
      {1500, {645, 676, 707}},
      {1000, {619, 650, 681, 712}},
  };
  // Looks for a single green pixel in the digit rows 350 to 378 between two columns. The shape of
  // a digit does not matter, only whether something was drawn in its cell.
  const auto anyGreen = [](int from, int to) {
    for (int x = from; x < to; ++x)
      for (int y = 350; y < 379; ++y)
        if (Near(harness::BackBufferPixel(x, y), 0x00FF00)) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Fresh();
    ClearRoom(7);
    g.currentRoom = 7;
    g.roomQuestFloppyOn[7] = 1;
    g.playerScore = c.score;
    // Pure green is far from the colours of the locked floppy icon and the label that this room
    // also shows, so they cannot be taken for digits.
    g.digitColourR = 0, g.digitColourG = 255, g.digitColourB = 0;
    Draw();
    for (int x : c.cells) EXPECT_TRUE(anyGreen(x, x + 28)) << x;
    // Nothing green may stand left of the first cell or right of the last, which rules out leading
    // zeros and stray digits.
    EXPECT_FALSE(anyGreen(540, c.cells.front()));
    EXPECT_FALSE(anyGreen(c.cells.back() + 28, 800));
    EXPECT_EQ(g.room7PointsMissing, 2000 - c.score);
  }
}

// The autopilot stands by these boxes: with the pop-ups at rest, as a new game leaves them,
// each box is as wide after its pop-up's draw as the game says.
class HotspotBoxes : public play_test::GameFixture {
 protected:
  // No plain blocks are loaded here: their sizes are made up, and the widths of the loaded sprites
  // are what this fixture measures.
  void SetUp() override {
    GameFixture::SetUp();
    CreateDigitSprites();
    LoadSpriteSet();
  }
};

// For each kind the box's width must equal the measured width of the box's own sprite after a
// draw. If a pop-up's resting size changes in one place only, the two drift apart and the row
// fails.
TEST_F(HotspotBoxes, WidthsAtRestAreTheWidthsDrawn) {
  struct Case {
    const char* name;
    int8_t S::*near;
    RoomTable<int8_t> S::*on;
    int room;
  };
  const Case cases[] = {
      {"door", &S::nearDoor, &S::roomDoorOn, 4},
      {"floppy", &S::nearFloppy, &S::roomFloppyOn, 30},
      {"key", &S::nearKey, &S::roomKeyOn, 92},
      {"medkit", &S::nearMedkit, &S::roomMedkitOn, 30},
      {"stash", &S::nearStash, &S::roomStashOn, 30},
      {"item", &S::nearItem, &S::roomItemOn, 30},
      {"shield", &S::nearShield, &S::roomShieldOn, 30},
      {"shurikens", &S::nearShurikenPack, &S::roomShurikenPackOn, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one game and do not call ClearRoom, so what earlier rows switched on in room
    // 30 is still there. That does no harm, as each row measures the sprite named by its own box.
    g.currentRoom = c.room;
    (g.*c.on)[c.room] = 1;
    DrawHotspotPopups();  // an icon takes its size after its draw
    // The near flag tells HotspotBoxAt which kind of thing is meant, so it must belong to the same
    // thing as the row's on table.
    const HotspotBox box = HotspotBoxAt(c.near, c.room);
    EXPECT_EQ(MeasureSpriteWidth(box.sprite), box.width);
    // Two widths of 0 would be equal too, so the width also has to be positive.
    EXPECT_GT(box.width, 0);
  }
  // The player's own box is tied to one picture, the frame nine after the first of the jump to the
  // right.
  EXPECT_EQ(MeasureSpriteWidth(SPR_PLAYER_JUMP_RIGHT_FIRST + 9), PlayerBoxWidth());
}

}  // namespace
