// What the player stands at: near flags, the pop-ups' fades, pulses and label blink, the
// Enter actions that take or use things, and the quest's per-frame upkeep.
// The pop-up pictures themselves are drawn in hotspots_draw.cpp.
#include "play/hotspots.h"

#include <initializer_list>

#include "core/catalogue.h"
#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "play/room_changes.h"

namespace {

// The pop-ups' smallest size: each rests there and, pulsing, grows again from it.
constexpr float POPUP_SMALLEST = 53.0f;
constexpr int PLAYER_BOX = SPR_PLAYER_JUMP_RIGHT_FIRST + 9;  // 182, whatever frame is shown

bool InRoom(std::initializer_list<int32_t> rooms) {
  for (int32_t r : rooms)
    if (r == g.currentRoom) return true;
  return false;
}

bool EnterHeld() { return IsKeyDown(KEY_ENTER) != 0; }

// ---- proximity ------------------------------------------------------------

// Kinds bound to certain rooms are computed only there and keep their flag elsewhere.
bool Everywhere() { return true; }
bool QuestFloppyRoom() {
  return (g.currentRoom == 7 && g.floppyCount == 0) || (g.currentRoom == 11 && g.floppyCount < 2) ||
         (g.currentRoom == 62 && g.floppyCount < 3);
}
bool HiddenKeyRoom() { return InRoom({22, 59, 75, 70}); }
bool KeyRoom() { return InRoom({92, 131, 142, 161}) || (g.currentRoom == 107 && g.tokenGameWon == 1); }
bool QuestPoint1Room() { return InRoom({151, 148}); }
bool QuestPoint2Room() { return g.currentRoom == 161; }
bool QuestPoint3Room() { return InRoom({150, 144}); }
bool QuestPoint4Room() { return g.currentRoom == 162; }
bool QuestPoint5Room() { return g.currentRoom == 143; }
bool QuestPoint6Room() { return g.currentRoom == 162; }

bool NoExtra() { return true; }
// A room's hidden key is offered only until its key is held; room 70's also needs the skulls.
bool HiddenKeyFree() {
  switch (g.currentRoom) {
    case 22: return g.key22 == 0;
    case 59: return g.key59 == 0;
    case 75: return g.key75 == 0;
    case 70: return g.key70 == 0 && g.skullPuzzleSolved == 1;
    default: return false;
  }
}

struct ProximityKind {
  int8_t GameState::*nearFlag;
  RoomTable<int8_t> GameState::*on;
  RoomTable<int32_t> GameState::*x;
  RoomTable<int32_t> GameState::*y;
  int box;
  int shift;                 // box x relative to the slot's x
  bool (*computedHere)();
  bool (*extra)();
  bool hudTestedEverywhere;  // false: its shuriken-counter test runs only where it is computed
};

using S = GameState;
const ProximityKind PROXIMITY[] = {
    {&S::nearStash, &S::roomStashOn, &S::roomStashX, &S::roomStashY, SPR_STASH_MARK, 0, Everywhere, NoExtra, true},
    {&S::nearMedkit, &S::roomMedkitOn, &S::roomMedkitX, &S::roomMedkitY, SPR_MEDKIT_ICON, -90, Everywhere, NoExtra, true},
    {&S::nearFloppy, &S::roomFloppyOn, &S::roomFloppyX, &S::roomFloppyY, SPR_FLOPPY_ICON, -90, Everywhere, NoExtra, true},
    {&S::nearShurikenPack, &S::roomShurikenPackOn, &S::roomShurikenPackX, &S::roomShurikenPackY, SPR_SHURIKEN_HUD, -90, Everywhere, NoExtra, true},
    {&S::nearDoor, &S::roomDoorOn, &S::roomDoorX, &S::roomDoorY, SPR_DOOR_OPEN_ICON, -90, Everywhere, NoExtra, true},
    {&S::nearGate, &S::roomGateOn, &S::roomGateX, &S::roomGateY, SPR_DOOR_OPEN_ICON, -90, Everywhere, NoExtra, true},
    {&S::nearQuestFloppy, &S::roomQuestFloppyOn, &S::roomQuestFloppyX, &S::roomQuestFloppyY, SPR_FLOPPY_ICON, -90, QuestFloppyRoom, NoExtra, true},
    {&S::nearSpecialBonus, &S::roomSpecialBonusOn, &S::roomSpecialBonusX, &S::roomSpecialBonusY, SPR_FLOPPY_ICON, -90, Everywhere, NoExtra, true},
    {&S::nearItem, &S::roomItemOn, &S::roomItemX, &S::roomItemY, SPR_ITEM_MARK, -90, Everywhere, NoExtra, true},
    {&S::nearHiddenKey, &S::roomHiddenKeyOn, &S::roomHiddenKeyX, &S::roomHiddenKeyY, SPR_KEY_ICON, -90, HiddenKeyRoom, HiddenKeyFree, true},
    {&S::nearShield, &S::roomShieldOn, &S::roomShieldX, &S::roomShieldY, SPR_SHIELD_MARK, 0, Everywhere, NoExtra, true},
    {&S::nearKey, &S::roomKeyOn, &S::roomKeyX, &S::roomKeyY, SPR_KEY_ICON, -90, KeyRoom, NoExtra, false},
    {&S::nearQuestPoint1, &S::roomQuestPoint1On, &S::roomQuestPoint1X, &S::roomQuestPoint1Y, SPR_FLOPPY_ICON, -90, QuestPoint1Room, NoExtra, false},
    {&S::nearQuestPoint2, &S::roomQuestPoint2On, &S::roomQuestPoint2X, &S::roomQuestPoint2Y, SPR_FLOPPY_TALLY, -90, QuestPoint2Room, NoExtra, false},
    {&S::nearQuestPoint3, &S::roomQuestPoint3On, &S::roomQuestPoint3X, &S::roomQuestPoint3Y, SPR_KEY_ICON, -90, QuestPoint3Room, NoExtra, false},
    {&S::nearQuestPoint4, &S::roomQuestPoint4On, &S::roomQuestPoint4X, &S::roomQuestPoint4Y, SPR_FLOPPY_ICON, -90, QuestPoint4Room, NoExtra, false},
    {&S::nearQuestPoint5, &S::roomQuestPoint5On, &S::roomQuestPoint5X, &S::roomQuestPoint5Y, SPR_FLOPPY_ICON, -90, QuestPoint5Room, NoExtra, false},
    {&S::nearQuestPoint6, &S::roomQuestPoint6On, &S::roomQuestPoint6X, &S::roomQuestPoint6Y, SPR_FLOPPY_ICON, -90, QuestPoint6Room, NoExtra, false},
};

// Each pop-up fades toward its flag; the stash's follows the opened stash, not the spot.
struct FadeKind {
  int8_t GameState::*flag;
  uint8_t GameState::*alpha;
};
const FadeKind FADES[] = {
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

// A size that swings between its floor and, when given, its turning point.
void Pulse(float& size, int8_t& shrinking, float turnAt) {
  if (size < POPUP_SMALLEST) shrinking = 0;
  if (turnAt > 0.0f && size == turnAt) shrinking = 1;
  size += shrinking == 1 ? -1.0f : 1.0f;
}

// ---- Enter actions --------------------------------------------------------

void GiveFloppy() {
  g.floppyIconSize = 0;  // the panel's tally grows back in
  g.floppyIconGrowing = 1;
  g.playerScore += 1500;
}

void CapTime() {
  if (g.timeLeft > 999) g.timeLeft = 999;
}

void TakeQuestFloppy() {
  g.roomQuestFloppyOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_FLOPPY);
  ++g.floppyCount;
  GiveFloppy();
  g.nearQuestFloppy = 0;
}

// The plasma's volume is changed only while sound is on, like its start.
void PlayPlasma(int volume) {
  if (g.soundOn != 1) return;
  SetSoundVolume(SND_PLASMA, volume);
  StartSound(SND_PLASMA);
}

}  // namespace

void TestHotspotProximity() {
  const int room = g.currentRoom;
  for (const ProximityKind& k : PROXIMITY) {
    if (!k.computedHere()) continue;
    const bool near = (g.*k.on)[room] == 1 && k.extra() &&
                      SpritesOverlap(k.box, (g.*k.x)[room] + k.shift, (g.*k.y)[room], PLAYER_BOX,
                                     g.playerX, g.playerY) == 1;
    g.*k.nearFlag = near ? 1 : 0;
  }
  if (g.nearStash == 0) g.stashOpen = 0;
  if (g.nearStash == 1 && IsKeyDown(KEY_DOWN)) g.stashOpen = 1;

  // The shuriken counter shows only while nothing is near; a flag left over from a room
  // whose kind is not tested here leaves it as it was.
  bool anyNear = false;
  bool testedNear = false;
  for (const ProximityKind& k : PROXIMITY) {
    if (g.*k.nearFlag != 1) continue;
    anyNear = true;
    if (k.hudTestedEverywhere || k.computedHere()) testedNear = true;
  }
  if (testedNear) g.shurikenHudVisible = 0;
  else if (!anyNear) g.shurikenHudVisible = 1;
}

namespace {

// The pulsing icons are square at the pulse size; the marks and the tally keep the size
// they were loaded with, the tally once grown back in.
int WidthAtRest(int box) {
  switch (box) {
    case SPR_DOOR_OPEN_ICON:
    case SPR_FLOPPY_ICON:
    case SPR_KEY_ICON: return RoundToInt(POPUP_SMALLEST);
    case SPR_MEDKIT_ICON: return RoundToInt(POPUP_SMALLEST + MEDKIT_ICON_WIDER);
    default: break;
  }
  const SpriteSpec* spec = FindSprite(box);
  if (spec == nullptr) return 0;
  return spec->shownWidth != 0 ? spec->shownWidth : spec->width;
}

}  // namespace

HotspotBox HotspotBoxAt(int8_t GameState::*nearFlag, int room) {
  for (const ProximityKind& k : PROXIMITY) {
    if (k.nearFlag == nearFlag) return {k.box, (g.*k.x)[room] + k.shift, WidthAtRest(k.box)};
  }
  return {0, 0, 0};
}

int PlayerBoxWidth() { return WidthAtRest(PLAYER_BOX); }

void ClearNearFlags() {
  for (const ProximityKind& k : PROXIMITY) g.*k.nearFlag = 0;
  g.stashOpen = 0;
}

void RestPopups() {
  for (const FadeKind& k : FADES) g.*k.alpha = 0;
  g.popupSize = POPUP_SMALLEST;
  g.doorPopupSize = POPUP_SMALLEST;
  g.lockedPopupSize = POPUP_SMALLEST;
  g.itemPopupSize = POPUP_SMALLEST;
  g.popupShrinking = 0;
  g.lockedPopupShrinking = 0;
  g.itemPopupShrinking = 0;
}

void UpdatePopupFades() {
  for (const FadeKind& k : FADES) {
    uint8_t& alpha = g.*k.alpha;
    if (g.*k.flag == 1) {
      if (alpha < 254) alpha = uint8_t(alpha + 2);
    } else if (alpha > 0) {
      alpha = uint8_t(alpha - 2);
    }
  }
}

void UpdatePopupMotion() {
  g.haloAngle += 3;
  if (g.haloAngle == 360) g.haloAngle = 0;
  g.popupAngle -= 2;
}

// Only the door pulse turns the shared direction, so popupSize swings one step above it.
void PulsePopups() { Pulse(g.popupSize, g.popupShrinking, 0.0f); }

void PulseItemPopup() {
  Pulse(g.itemPopupSize, g.itemPopupShrinking, 111.0f);
  if (g.roomItemSpin[g.currentRoom] == 1) g.itemAngle += 0.4f;
  else g.itemAngle -= 0.4f;
}

void UpdateDoorPopupPulses() {
  Pulse(g.doorPopupSize, g.popupShrinking, 100.0f);
  Pulse(g.lockedPopupSize, g.lockedPopupShrinking, 122.0f);
}

void UpdateQuest() {
  // A complete orb tally keeps its room's hidden key in place; the key flag stops a
  // second take.
  if (g.orbPuzzleALit == 8) g.roomHiddenKeyOn[22] = 1;
  if (g.orbPuzzleBLit == 8) g.roomHiddenKeyOn[59] = 1;
  if (g.shieldActive == 1) {
    ++g.shieldTimer;
    if (g.shieldTimer >= 1000) {
      g.shieldActive = 0;
      g.shieldTimer = 0;
    }
  }
}

void BlinkPopupLabels() {
  ++g.labelBlinkTick;
  if (g.labelBlinkTick >= 34) {
    if (g.labelBlinkPhase <= 1) g.labelBlinkPhase = 2;
    else if (g.labelBlinkPhase == 2) g.labelBlinkPhase = 1;
    g.labelBlinkTick = 0;
  }
  if (g.labelBlinkPhase == 1) {
    g.labelColourR = g.labelColourG = g.labelColourB = 1;
    g.digitColourR = 169, g.digitColourG = 146, g.digitColourB = 4;
  } else if (g.labelBlinkPhase == 2) {
    g.labelColourR = 169, g.labelColourG = 146, g.labelColourB = 4;
    g.digitColourR = g.digitColourG = g.digitColourB = 1;
  }
}

// Each action pauses 111 ms on its own, so a held Enter can take two things in one pass.
// After an exit or a door earlier in the pass the room is the new one and every near flag
// is 0, so nothing more is taken until the next pass has tested the new room.
void RunEnterActions() {
  UseStash();
  UseMedkit();
  UseFloppy();
  UseShurikenPack();
  UseDoorsAndGates();
  UseQuestFloppy();
  UseSpecialBonus();
  UseItem();
  UseHiddenKey();
  UseShield();
  UseKey();
  UseQuestPoints();
}

void UseStash() {
  if (g.stashOpen != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomStashOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_STASH);
  switch (g.roomStashKind[g.currentRoom]) {
    case STASH_SCORE: g.playerScore += 1000; break;
    case STASH_TIME:
      g.timeLeft += 10;
      CapTime();
      break;
    case STASH_SHURIKEN:
      g.shurikenCount += 5;
      g.playerScore += RandomBetween(0, 5);
      break;
    case STASH_NOTHING: g.playerScore += RandomBetween(0, 10); break;
    case STASH_ENERGY:
      g.playerScore += RandomBetween(0, 5);
      g.playerEnergy += 101;
      break;
    default: break;
  }
}

void UseMedkit() {
  if (g.nearMedkit != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomMedkitOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_MEDKIT);
  g.playerScore += RandomBetween(0, 2);
  g.playerEnergy += 150;
}

void UseFloppy() {
  if (g.nearFloppy != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomFloppyOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_FLOPPY);
  ++g.floppyCount;
  GiveFloppy();
  g.nearFloppy = 0;
}

void UseShurikenPack() {
  if (g.nearShurikenPack != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomShurikenPackOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_SHURIKEN);
  g.playerScore += RandomBetween(0, 3);
  g.shurikenCount += 10;
}

// Room 7 gives the first floppy of a game for enough points, room 11 the second for the
// key of room 22, room 62 one of the first three for the key of room 59.
void UseQuestFloppy() {
  if (g.nearQuestFloppy != 1) return;
  bool offered = false;
  if (g.currentRoom == 7) offered = g.playerScore >= g.room7PointsNeeded && g.floppyCount == 0;
  else if (g.currentRoom == 11) offered = g.floppyCount == 1 && g.key22 == 1;
  else if (g.currentRoom == 62) offered = g.floppyCount < 3 && g.key59 == 1;
  if (!offered || !EnterHeld()) return;
  SleepMs(111);
  TakeQuestFloppy();
}

void UseSpecialBonus() {
  if (g.nearSpecialBonus != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomSpecialBonusOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_SPECIAL);
  g.specialBonusTaken = 1;
  g.timeLeft += RandomBetween(1, 10);
  CapTime();
  g.playerScore += RandomBetween(210, 1000);
  g.playerEnergy += RandomBetween(1, 75);
  g.shurikenCount += RandomBetween(1, 11);
}

// The items of the rooms below 47 count into the orb tally of room 22, the rest into 59's.
void UseItem() {
  if (g.nearItem != 1 || !EnterHeld()) return;
  SleepMs(111);
  PlaySound(SND_PICKUP_MEDKIT);
  g.roomItemOn[g.currentRoom] = 0;
  if (g.currentRoom < 47) ++g.orbPuzzleALit;
  else ++g.orbPuzzleBLit;
  g.playerScore += 500;
  g.timeLeft += 2;  // the pass's end clamps it
}

void UseHiddenKey() {
  if (g.nearHiddenKey != 1 || !InRoom({22, 59, 75, 70}) || !EnterHeld()) return;
  SleepMs(111);
  PlaySound(SND_PICKUP_SPECIAL);
  g.roomHiddenKeyOn[g.currentRoom] = 0;
  switch (g.currentRoom) {
    case 22: g.key22 = 1; break;
    case 59: g.key59 = 1; break;
    case 75: g.key75 = 1; break;
    case 70: g.key70 = 1; break;
    default: break;
  }
  g.playerScore += 1000;
}

void UseShield() {
  if (g.nearShield != 1 || !EnterHeld()) return;
  SleepMs(111);
  g.roomShieldOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_SPECIAL);
  g.shieldActive = 1;
  g.shieldTimer = 0;
  g.playerScore += 500;
  g.playerEnergy += RandomBetween(10, 20);
}

void UseKey() {
  if (g.nearKey != 1) return;
  int8_t* keyFlag = nullptr;
  switch (g.currentRoom) {
    case 92: keyFlag = &g.key92; break;
    case 107: keyFlag = g.tokenGameWon == 1 ? &g.key107 : nullptr; break;
    case 142: keyFlag = &g.key142; break;
    case 131: keyFlag = &g.key131; break;
    case 161: keyFlag = &g.key161; break;
    default: break;
  }
  if (keyFlag == nullptr || !EnterHeld()) return;
  SleepMs(111);
  g.roomKeyOn[g.currentRoom] = 0;
  PlaySound(SND_PICKUP_SPECIAL);
  g.playerScore += 1000;
  *keyFlag = 1;
}

// The last stretch of the quest: floppies 6 to 8, the key of room 150, the plasma, the
// terminal and the way out.
void UseQuestPoints() {
  const int room = g.currentRoom;
  if (g.nearQuestPoint1 == 1 && room == 151 && g.key161 == 1 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint1On[room] = 0;
    PlaySound(SND_PICKUP_FLOPPY);
    g.floppyCount = 6;
    GiveFloppy();
    g.nearQuestPoint1 = 0;
  }
  if (g.nearQuestPoint1 == 1 && room == 148 && g.floppyCount == 8 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint1On[room] = 0;
    PlayPlasma(25);
    g.playerScore += 1000;
    g.plasmaReady = 1;
  }
  if (g.nearQuestPoint2 == 1 && room == 161 && g.floppyCount == 6 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint2On[room] = 0;
    PlaySound(SND_PICKUP_FLOPPY);
    g.floppyCount = 7;
    GiveFloppy();
    g.nearQuestPoint2 = 0;
  }
  if (g.nearQuestPoint3 == 1 && room == 150 && g.floppyCount == 7 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint3On[room] = 0;
    PlaySound(SND_PICKUP_SPECIAL);
    g.playerScore += 1000;
    g.key150 = 1;
  }
  if (g.nearQuestPoint3 == 1 && room == 144 && g.key150 == 1 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint3On[room] = 0;
    PlaySound(SND_PICKUP_FLOPPY);
    g.floppyCount = 8;
    GiveFloppy();
    g.nearQuestPoint3 = 0;
  }
  if (g.nearQuestPoint4 == 1 && room == 162 && g.floppyCount == 8 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint4On[room] = 0;
    PlaySound(SND_PICKUP_SPECIAL);
    g.playerScore += 2000;
    g.terminalActivated = 1;
  }
  if (g.nearQuestPoint5 == 1 && room == 143 && g.machineRunning == 1 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint5On[room] = 0;
    // With sound off the alarm is not marked silenced, so it can sound again later.
    if (g.soundOn == 1 && SoundLoaded(SND_ALARM)) {
      HaltSound(SND_ALARM);
      g.alarmSilenced = 1;
    }
    g.playerScore += 5000;
    g.heliLeftBoarded = 1;
    g.heliLeftPhase = 1;
  }
  if (g.nearQuestPoint6 == 1 && room == 162 && g.plasmaReady == 1 && EnterHeld()) {
    SleepMs(111);
    g.roomQuestPoint6On[room] = 0;
    PlayPlasma(50);
    g.plasmaInserted = 1;
  }
}
