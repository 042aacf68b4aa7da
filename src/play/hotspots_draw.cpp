// The hotspot pop-ups in the middle of the play area and the things' marks in the room.
// Every pop-up whose thing is there is drawn each frame, whatever its fade: at 0 it is
// invisible. Icons are scaled and turned after their draw, so they show the size and angle
// set one frame earlier; the box sprites of the proximity test pulse along with them.
#include "core/sprites.h"
#include "core/state.h"
#include "play/ambient.h"
#include "play/hotspots.h"
#include "play/panel.h"
#include "platform/platform.h"

namespace {

// The x a pulsing icon would have at size 0; PulsingIcon moves left from here by about 0.617 of a
// pixel for each pixel of size.
constexpr double PULSE_X_BASE = 546.702127;
// About 8 pixels further right than the usual base: at size 53 the icon is drawn at x 522 instead
// of 514.
constexpr double TERMINAL_X_BASE = 555.0;  // the quest points of rooms 143 and 162

int32_t N(double v) { return RoundToInt(v); }

// The prompt does not fade: it is there at a fixed alpha of 200 in each frame its flag is set, and
// gone in the next one without it.
void Prompt(bool near) {
  if (near) BlitSpriteAlpha(SPR_PROMPT_ENTER_OR_LEAVE, 38, 651, 200);
}

// A pulsing icon keeps its centre while its size s changes.
void PulsingIcon(int sprite, float size, int alpha, double xBase = PULSE_X_BASE) {
  // Both coordinates are straight lines in s. At 53 the icon goes to (514, 301), at 100 to (485,
  // 279), so it moves left and up as it grows. The slopes and bases belong together; changing one
  // alone makes the icon drift during the pulse.
  const double s = size;
  BlitSpriteAlpha(sprite, N(s * -0.6170212 + xBase), N(s * -0.4680851 + 325.80851), alpha);
  ScaleSprite(sprite, N(s), N(s));
}

// The locked door has its own pulse, up to 122, and so its own line: size 53 gives (514, 300),
// size 122 gives (478, 266).
void LockedIcon(int alpha) {
  const double s = g.lockedPopupSize;
  BlitSpriteAlpha(SPR_DOOR_LOCKED_ICON, N(s * -0.5217931 + 541.652173),
                  N(s * -0.49275362 + 326.115942), alpha);
  ScaleSprite(SPR_DOOR_LOCKED_ICON, N(s), N(s));
}

// The pop-ups share this one halo sprite and one angle, so halos shown together turn together.
// Only the alpha is the caller's.
void Halo(int alpha) {
  BlitSpriteAlpha(SPR_POPUP_HALO, 440, 230, alpha);
  SetSpriteAngle(SPR_POPUP_HALO, g.haloAngle, 0);
}

// The tint is whichever of the two colours BlinkPopupLabels set last, so labels drawn in the same
// frame blink in step.
void Label(int sprite, int alpha) {
  BlitSpriteTinted(sprite, 551, 383, alpha, MakeRgb(g.labelColourR, g.labelColourG, g.labelColourB));
}

// 254 is also where UpdatePopupFades stops counting up, so a mark is as opaque as a fully shown
// pop-up. Marks stay at it and do not fade with the player's distance.
void Mark(int sprite, int x, int y) { BlitSpriteAlpha(sprite, x, y, 254); }

// Halos and some labels read these copies instead of the fades themselves. They have to be taken
// before anything is drawn, or those parts would show the fade of the frame before. The item has
// no copy; DrawItem uses its fade directly.
void CopyFades() {
  g.stashHaloAlpha = g.stashPopupAlpha;
  g.medkitHaloAlpha = g.medkitPopupAlpha;
  g.floppyHaloAlpha = g.floppyPopupAlpha;
  g.shurikenPackHaloAlpha = g.shurikenPackPopupAlpha;
  g.doorHaloAlpha = g.doorPopupAlpha;
  g.gateHaloAlpha = g.gatePopupAlpha;
  g.questFloppyHaloAlpha = g.questFloppyPopupAlpha;
  g.specialBonusHaloAlpha = g.specialBonusPopupAlpha;
  g.hiddenKeyHaloAlpha = g.hiddenKeyPopupAlpha;
  g.shieldHaloAlpha = g.shieldPopupAlpha;
  g.keyLabelAlpha = g.keyPopupAlpha;
  g.questPoint1LabelAlpha = g.questPoint1PopupAlpha;
  g.questPoint2LabelAlpha = g.questPoint2PopupAlpha;
  g.questPoint3LabelAlpha = g.questPoint3PopupAlpha;
  g.questPoint4LabelAlpha = g.questPoint4PopupAlpha;
  g.questPoint5LabelAlpha = g.questPoint5PopupAlpha;
  g.questPoint6LabelAlpha = g.questPoint6PopupAlpha;
}

void DrawStash() {
  const int room = g.currentRoom;
  // Taking the stash clears roomStashOn, so icon, halo and mark go at once instead of fading out.
  // The other things here disappear the same way when their own flag is cleared.
  if (g.turboOn == 0 && g.roomStashOn[room] == 1) {
    const int a = g.stashPopupAlpha;
    // Being near is not enough for a stash: the prompt waits until it has been opened with the
    // down key, which is also what UseStash asks for.
    Prompt(g.stashOpen == 1);
    int label = 0;
    switch (g.roomStashKind[room]) {
      case STASH_SCORE:
      case STASH_TIME:
        BlitSpriteAlpha(SPR_STASH_ICON, 478, 268, a);
        SetSpriteAngle(SPR_STASH_ICON, g.popupAngle, 0);
        // Score and time share one icon, so only the label tells them apart.
        label = g.roomStashKind[room] == STASH_SCORE ? SPR_LABEL_SCORE : SPR_LABEL_TIME;
        break;
      case STASH_SHURIKEN:
        BlitSpriteAlpha(SPR_SHURIKEN_ICON, 485, 278, a);
        SetSpriteAngle(SPR_SHURIKEN_ICON, g.popupAngle, 0);
        label = SPR_LABEL_SHURIKEN;
        break;
      case STASH_NOTHING:
        BlitSpriteAlpha(SPR_STASH_EMPTY_ICON, 485, 278, a);
        SetSpriteAngle(SPR_STASH_EMPTY_ICON, g.popupAngle, 0);
        label = SPR_LABEL_NOTHING;
        break;
      case STASH_ENERGY:
        BlitSpriteAlpha(SPR_MEDKIT_ICON, 474, 279, a);
        // This resizes the sprite that is also the medkit's proximity box. If the room has a
        // medkit too, DrawMedkit runs later and sets the pulse size again.
        ScaleSprite(SPR_MEDKIT_ICON, 126, 88);
        label = SPR_LABEL_ENERGY;
        break;
      default: break;
    }
    Halo(g.stashHaloAlpha);
    // A kind without a case above leaves label at 0 and shows the halo alone.
    if (label != 0) Label(label, a);
  }
  // The mark shows also while running in turbo.
  if (g.roomStashOn[room] == 1 && g.roomStashShown[room] == 1)
    Mark(SPR_STASH_MARK, g.roomStashX[room], g.roomStashY[room]);
}

void DrawMedkit() {
  const int room = g.currentRoom;
  if (g.roomMedkitOn[room] != 1) return;
  const int a = g.medkitPopupAlpha;
  const double s = g.popupSize;
  Prompt(g.nearMedkit == 1);
  BlitSpriteAlpha(SPR_MEDKIT_ICON, N(s * -0.6170212 + PULSE_X_BASE), N(s * -0.4680851 + 325.80851), a);
  // Written out instead of calling PulsingIcon because the icon is not square: size 53 gives 66 by
  // 42. HotspotBoxAt counts on the same MEDKIT_ICON_WIDER for the width at rest.
  ScaleSprite(SPR_MEDKIT_ICON, N(s + MEDKIT_ICON_WIDER), N(s - MEDKIT_ICON_FLATTER));
  Halo(g.medkitHaloAlpha);
  Mark(SPR_MEDKIT_MARK, g.roomMedkitX[room], g.roomMedkitY[room]);
  Label(SPR_LABEL_ENERGY, a);
}

void DrawFloppy() {
  const int room = g.currentRoom;
  if (g.roomFloppyOn[room] != 1) return;
  const int a = g.floppyPopupAlpha;
  Prompt(g.nearFloppy == 1);
  PulsingIcon(SPR_FLOPPY_ICON, g.popupSize, a);
  Halo(g.floppyHaloAlpha);
  // The shown flag hides only the mark on the floor. The proximity test does not read it, so an
  // unmarked floppy still brings up its pop-up and can be taken. The stash, shield, key and
  // special bonus work the same way.
  if (g.roomFloppyShown[room] == 1) {
    Mark(SPR_FLOPPY_MARK, g.roomFloppyX[room], g.roomFloppyY[room]);
    ScaleSprite(SPR_FLOPPY_MARK, 35, 35);
  }
  Label(SPR_LABEL_FLOPPY, a);
}

void DrawShurikenPack() {
  const int room = g.currentRoom;
  if (g.roomShurikenPackOn[room] != 1) return;
  const int a = g.shurikenPackPopupAlpha;
  Prompt(g.nearShurikenPack == 1);
  BlitSpriteAlpha(SPR_SHURIKEN_ICON, 485, 278, a);
  ScaleSprite(SPR_SHURIKEN_ICON, 110, 110);
  SetSpriteAngle(SPR_SHURIKEN_ICON, g.popupAngle, 0);
  Halo(g.shurikenPackHaloAlpha);
  Mark(SPR_SHURIKEN_MARK, g.roomShurikenPackX[room], g.roomShurikenPackY[room]);
  ScaleSprite(SPR_SHURIKEN_MARK, 43, 43);
  Label(SPR_LABEL_SHURIKEN, a);
}

// An open door or gate: the pulsing door icon and "enter".
void OpenPassage(int alpha) {
  PulsingIcon(SPR_DOOR_OPEN_ICON, g.doorPopupSize, alpha);
  Label(SPR_LABEL_ENTER, alpha);
}

// Like OpenPassage it draws no halo; the caller adds that afterwards.
void LockedPassage(int label, int alpha) {
  LockedIcon(alpha);
  Label(label, alpha);
}

void DrawDoor() {
  const int room = g.currentRoom;
  if (g.roomDoorOn[room] != 1) return;
  const int a = g.doorPopupAlpha;
  // -1 must stay distinct from 0, which means the key is needed but not held. Room 74, for
  // example, reads key70: 0 shows the locked icon, 1 the open one.
  int8_t key = -1;  // the key a locked door needs, -1: none
  switch (room) {
    case 74: key = g.key70; break;
    case 78: key = g.key92; break;
    case 109: case 111: case 113: key = g.key107; break;
    case 117: key = g.key142; break;
    default: break;
  }
  if (room == 140) {
    // While this is not 0 the door of room 140 shows nothing at all, not even the prompt.
    if (g.heliRightFlying != 0) return;
    Prompt(g.nearDoor == 1);
    // The floppies are asked for first, then the key. With 4 floppies the label asks for a floppy,
    // with 5 and no key131 for the key; from 6 on the door shows open without looking at the key.
    if (g.floppyCount < 5) LockedPassage(SPR_LABEL_NEED_FLOPPY, a);
    else if (g.floppyCount == 5 && g.key131 == 0) LockedPassage(SPR_LABEL_NEED_KEY, a);
    else OpenPassage(a);
    Halo(g.doorHaloAlpha);
    return;
  }
  Prompt(g.nearDoor == 1);
  // A door that needs no key draws its halo between icon and label. OpenPassage followed by Halo
  // would put the halo after the label.
  if (key == -1) {
    PulsingIcon(SPR_DOOR_OPEN_ICON, g.doorPopupSize, a);
    Halo(g.doorHaloAlpha);
    Label(SPR_LABEL_ENTER, a);
    return;
  }
  if (key == 1) OpenPassage(a);
  else LockedPassage(SPR_LABEL_NEED_KEY, a);
  Halo(g.doorHaloAlpha);
}

void DrawShield() {
  const int room = g.currentRoom;
  if (g.roomShieldOn[room] != 1) return;
  const int a = g.shieldPopupAlpha;
  if (g.roomShieldShown[room] == 1) Mark(SPR_SHIELD_MARK, g.roomShieldX[room], g.roomShieldY[room]);
  Prompt(g.nearShield == 1);
  PulsingIcon(SPR_SHIELD_ICON, g.popupSize, a);
  Halo(g.shieldHaloAlpha);
  Label(SPR_LABEL_SHIELD, a);
}

void DrawKey() {
  const int room = g.currentRoom;
  if (g.roomKeyOn[room] != 1) return;
  const int a = g.keyPopupAlpha;
  // In room 107 the mark does not wait for the token game, but nearKey is computed there only once
  // that is won, so the pop-up does not fade in before then.
  if (g.roomKeyShown[room] == 1) Mark(SPR_KEY_MARK, g.roomKeyX[room], g.roomKeyY[room]);
  Prompt(g.nearKey == 1);
  PulsingIcon(SPR_KEY_ICON, g.popupSize, a);
  Halo(a);
  Label(SPR_LABEL_KEY, g.keyLabelAlpha);
}

// A quest point shows what it gives once its condition holds, else what it still needs.
// icon 0: nothing is shown for that state.
void QuestPoint(bool near, int alpha, uint8_t labelAlpha, int icon, int label,
                double xBase = PULSE_X_BASE) {
  // The caller passes icon and label for the current state; the halo is drawn in any case, even
  // when both are 0. The size is popupSize for every icon, the door icons of room 143 included.
  Prompt(near);
  if (icon != 0) PulsingIcon(icon, g.popupSize, alpha, xBase);
  Halo(alpha);
  if (label != 0) Label(label, labelAlpha);
}

void DrawQuestPoints() {
  const int room = g.currentRoom;
  // The conditions below mirror those of UseQuestPoints and must change with them, or a pop-up
  // would offer what Enter does not give. The order is key161 for floppy 6 in room 151, floppy 7
  // in 161, key150 in 150, floppy 8 in 144, then the plasma in 148 and the terminal in 162.
  const int fc = g.floppyCount;
  if (room == 151 && g.roomQuestPoint1On[room] == 1) {
    const bool open = g.key161 == 1;
    QuestPoint(g.nearQuestPoint1 == 1, g.questPoint1PopupAlpha, g.questPoint1LabelAlpha,
               open ? SPR_FLOPPY_ICON : SPR_FLOPPY_LOCKED_ICON,
               open ? SPR_LABEL_FLOPPY : SPR_LABEL_NEED_KEY);
  }
  if (room == 148 && g.roomQuestPoint1On[room] == 1) {
    QuestPoint(g.nearQuestPoint1 == 1, g.questPoint1PopupAlpha, g.questPoint1LabelAlpha,
               fc < 8 ? SPR_PLASMA_EMPTY_ICON : fc == 8 ? SPR_PLASMA_ICON : 0,
               fc < 8 ? SPR_LABEL_NEED_FLOPPY : fc == 8 ? SPR_LABEL_PLASMA : 0);
  }
  if (room == 161 && g.roomQuestPoint2On[room] == 1) {
    QuestPoint(g.nearQuestPoint2 == 1, g.questPoint2PopupAlpha, g.questPoint2LabelAlpha,
               fc < 6 ? SPR_FLOPPY_LOCKED_ICON : fc == 6 ? SPR_FLOPPY_ICON : 0,
               fc < 6 ? SPR_LABEL_NEED_FLOPPY : fc == 6 ? SPR_LABEL_FLOPPY : 0);
  }
  if (room == 150 && g.roomQuestPoint3On[room] == 1) {
    QuestPoint(g.nearQuestPoint3 == 1, g.questPoint3PopupAlpha, g.questPoint3LabelAlpha,
               fc < 7 ? SPR_FLOPPY_LOCKED_ICON : fc == 7 ? SPR_KEY_ICON : 0,
               fc < 7 ? SPR_LABEL_NEED_FLOPPY : fc == 7 ? SPR_LABEL_KEY : 0);
  }
  if (room == 144 && g.roomQuestPoint3On[room] == 1) {
    const bool open = g.key150 == 1;
    QuestPoint(g.nearQuestPoint3 == 1, g.questPoint3PopupAlpha, g.questPoint3LabelAlpha,
               open ? SPR_FLOPPY_ICON : SPR_FLOPPY_LOCKED_ICON,
               open ? SPR_LABEL_FLOPPY : SPR_LABEL_NEED_KEY);
  }
  if (room == 162 && g.roomQuestPoint4On[room] == 1) {
    QuestPoint(g.nearQuestPoint4 == 1, g.questPoint4PopupAlpha, g.questPoint4LabelAlpha,
               fc < 8 ? SPR_TERMINAL_OFF_ICON : fc == 8 ? SPR_TERMINAL_ON_ICON : 0,
               fc < 8 ? SPR_LABEL_NEED_FLOPPY : fc == 8 ? SPR_LABEL_ACTIVATE : 0, TERMINAL_X_BASE);
  }
  if (room == 143 && g.roomQuestPoint5On[room] == 1) {
    const bool open = g.machineRunning == 1;
    QuestPoint(g.nearQuestPoint5 == 1, g.questPoint5PopupAlpha, g.questPoint5LabelAlpha,
               open ? SPR_DOOR_OPEN_ICON : SPR_DOOR_LOCKED_ICON,
               open ? SPR_LABEL_ENTER : SPR_LABEL_NEED_ACTIVATED_TERMINAL, TERMINAL_X_BASE);
  }
  // Room 162 holds two quest points whose pop-ups use the same place on screen. Both are drawn,
  // each with its own fade, so the one the player is not standing at fades away.
  if (room == 162 && g.roomQuestPoint6On[room] == 1) {
    const bool open = g.plasmaReady == 1;
    QuestPoint(g.nearQuestPoint6 == 1, g.questPoint6PopupAlpha, g.questPoint6LabelAlpha,
               open ? SPR_PLASMA_ICON : SPR_PLASMA_EMPTY_ICON,
               open ? SPR_LABEL_PLASMA : SPR_LABEL_NEED_PLASMA, TERMINAL_X_BASE);
  }
}

void DrawSpecialBonus() {
  const int room = g.currentRoom;
  if (g.roomSpecialBonusOn[room] != 1) return;
  const int a = g.specialBonusPopupAlpha;
  if (g.roomSpecialBonusShown[room] == 1)
    Mark(SPR_SPECIAL_BONUS_MARK, g.roomSpecialBonusX[room], g.roomSpecialBonusY[room]);
  Prompt(g.nearSpecialBonus == 1);
  PulsingIcon(SPR_SPECIAL_BONUS_ICON, g.popupSize, a);
  Halo(g.specialBonusHaloAlpha);
  Label(SPR_LABEL_SPECIAL_BONUS, a);
}

void DrawItem() {
  const int room = g.currentRoom;
  if (g.roomItemOn[room] != 1) return;
  const int a = g.itemPopupAlpha;
  Mark(SPR_ITEM_MARK, g.roomItemX[room], g.roomItemY[room]);
  // The spin turns the mark in the room; the icon in the pop-up only pulses.
  SetSpriteAngle(SPR_ITEM_MARK, g.itemAngle, 0);
  Prompt(g.nearItem == 1);
  PulsingIcon(SPR_ITEM_ICON, g.itemPopupSize, a);
  Halo(a);
  Label(SPR_LABEL_ITEM, a);
}

void DrawHiddenKey() {
  const int room = g.currentRoom;
  // Must agree with HiddenKeyFree. The room's flag alone is not enough: UpdateQuest sets it again
  // on every call while the orb tally is 8, so without the key test a key already taken would
  // reappear in room 22 or 59.
  bool offered = false;
  switch (room) {
    case 22: offered = g.key22 == 0; break;
    case 59: offered = g.key59 == 0; break;
    case 75: offered = g.key75 == 0; break;
    case 70: offered = g.key70 == 0 && g.skullPuzzleSolved == 1; break;
    default: break;
  }
  if (!offered || g.roomHiddenKeyOn[room] != 1) return;
  const int a = g.hiddenKeyPopupAlpha;
  Prompt(g.nearHiddenKey == 1);
  // This uses the item's pulse, which reaches 111, and scales the key icon that is also this key's
  // proximity box. No mark is drawn, so the pop-up is the only sign of the key.
  PulsingIcon(SPR_KEY_ICON, g.itemPopupSize, a);
  Halo(g.hiddenKeyHaloAlpha);
  Label(SPR_LABEL_KEY, a);
}

void DrawGate() {
  const int room = g.currentRoom;
  if (g.roomGateOn[room] != 1) return;
  const int a = g.gatePopupAlpha;
  const int fc = g.floppyCount;
  // Gates 14, 39, 68 and 95 need 1, 2, 3 and 4 floppies, gate 75 its key. Any other gate shows as
  // open.
  int locked = 0;  // the label of a locked gate, 0: open
  switch (room) {
    case 14: locked = fc < 1 ? SPR_LABEL_NEED_FLOPPY : 0; break;
    case 39: locked = fc < 2 ? SPR_LABEL_NEED_FLOPPY : 0; break;
    case 68: locked = fc < 3 ? SPR_LABEL_NEED_FLOPPY : 0; break;
    case 75: locked = g.key75 == 0 ? SPR_LABEL_NEED_KEY : 0; break;
    case 95: locked = fc < 4 ? SPR_LABEL_NEED_FLOPPY : 0; break;
    default: break;
  }
  Prompt(g.nearGate == 1);
  if (locked != 0) LockedPassage(locked, a);
  else OpenPassage(a);
  Halo(g.gateHaloAlpha);
}

// The points still missing, in big digits tinted the other blink colour.
void DrawMissingPoints() {
  // Called only while the score is below what room 7 asks, so the difference is at least 1.
  g.room7PointsMissing = int32_t(g.room7PointsNeeded) - g.playerScore;
  g.room7PointsText = FormatInt(g.room7PointsMissing);
  const int length = TextLength(g.room7PointsText);
  static constexpr int32_t X_BY_LENGTH[] = {562, 667, 640, 614, 588};
  // The start moves left as the number grows, which keeps the last digit near the same spot. For
  // 250 the length is 3 and the start 614, so the digits land at 645, 676 and 707. Other lengths
  // fall back to 562.
  g.room7DigitsX = length >= 1 && length <= 4 ? X_BY_LENGTH[length] : 562;
  const int32_t tint = MakeRgb(g.digitColourR, g.digitColourG, g.digitColourB);
  // Positions count from 1, hence the loop's bounds and the 31 pixels already added for the first
  // digit. A character that is no digit is skipped but keeps its slot.
  for (int p = length; p >= 1; --p) {
    const int c = FirstCharCode(MidText(g.room7PointsText, p, 1));
    if (c < '0' || c > '9') continue;
    BlitSpriteTinted(SPR_DIGIT_BIG_FIRST + (c - '0'), g.room7DigitsX + 31 * p, g.room7DigitsY,
                     g.questFloppyPopupAlpha, tint);
  }
}

void DrawQuestFloppies() {
  const int room = g.currentRoom;
  if (g.roomQuestFloppyOn[room] != 1) return;
  const int a = g.questFloppyPopupAlpha;
  const bool near = g.nearQuestFloppy == 1;
  const int fc = g.floppyCount;
  if (room == 7) {
    Prompt(near);
    // Once any floppy is held room 7 offers none, and only the prompt and halo remain.
    // QuestFloppyRoom then also stops computing the near flag here.
    if (fc == 0) {
      if (g.playerScore < g.room7PointsNeeded) {
        PulsingIcon(SPR_FLOPPY_LOCKED_ICON, g.popupSize, a);
        Label(SPR_LABEL_NEED_POINTS, a);
        DrawMissingPoints();
      } else {
        PulsingIcon(SPR_FLOPPY_ICON, g.popupSize, a);
        Label(SPR_LABEL_FLOPPY, a);
      }
    }
    Halo(g.questFloppyHaloAlpha);
  } else if (room == 11 && fc < 2) {
    if (g.key22 == 0) {
      PulsingIcon(SPR_FLOPPY_LOCKED_ICON, g.popupSize, a);
      Label(SPR_LABEL_NEED_KEY, a);
    } else if (fc == 1) {
      PulsingIcon(SPR_FLOPPY_ICON, g.popupSize, a);
      Label(SPR_LABEL_FLOPPY, a);
    }
    Prompt(near);
    Halo(g.questFloppyHaloAlpha);
  } else if (room == 62) {
    Prompt(near);
    if (fc < 3) {
      const bool open = g.key59 == 1;
      PulsingIcon(open ? SPR_FLOPPY_ICON : SPR_FLOPPY_LOCKED_ICON, g.popupSize, a);
      Label(open ? SPR_LABEL_FLOPPY : SPR_LABEL_NEED_KEY, a);
    }
    Halo(g.questFloppyHaloAlpha);
  }
}

}  // namespace

void DrawHotspotPopups() {
  // Has to come first, since the drawing below reads the copies. The rest of the order matters
  // too: the pop-ups share one place on screen and several share a sprite, so the last one to
  // scale a sprite sets the size it has in the next proximity test.
  CopyFades();
  DrawStash();
  DrawMedkit();
  DrawFloppy();
  DrawFloorCreatures();
  DrawShurikenPack();
  DrawFloppyTally();
  DrawDoor();
  DrawShield();
  DrawKey();
  DrawQuestPoints();
  DrawSpecialBonus();
  DrawItem();
  DrawHiddenKey();
  DrawGate();
  DrawQuestFloppies();
}
