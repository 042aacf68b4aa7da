#pragma once

#include <cstdint>

#include "core/state.h"

// The things the player uses by standing at them: pop-ups, near flags, Enter actions, quest.
void DrawHotspotPopups();  // the floor creatures and the floppy tally are drawn inside it
void UpdateQuest();        // quest upkeep, shield timer, orb-puzzle keys
void UpdatePopupMotion();  // halo and pop-up angles
void PulsePopups();
void PulseItemPopup();     // and the item's spin
void UpdatePopupFades();
void UpdateDoorPopupPulses();
void TestHotspotProximity();
void RunEnterActions();    // the doors and gates run inside it
void BlinkPopupLabels();
// Every near flag and the opened stash back to 0: at a new game and at every room change,
// so nothing is taken in a room with the flags of another.
void ClearNearFlags();
// Every pop-up faded out and every pulse at its smallest size, growing: a new game's.
void RestPopups();

// The medkit's pop-up icon, and with it its proximity box, is wider and flatter than the
// pulse size.
constexpr int MEDKIT_ICON_WIDER = 13;
constexpr int MEDKIT_ICON_FLATTER = 11;

// The box a hotspot kind, named by its near flag, tests the player with in room: its sprite,
// its x, and its width with the pop-ups at rest. The test itself takes the size shown at the
// time, which pulses with the pop-ups.
struct HotspotBox {
  int sprite;
  int32_t x;
  int width;
};
HotspotBox HotspotBoxAt(int8_t GameState::*nearFlag, int room);
// The width of the player's box in that test, whatever frame he shows.
int PlayerBoxWidth();

// The Enter actions around the doors and gates, in their order.
void UseStash();
void UseMedkit();
void UseFloppy();
void UseShurikenPack();
void UseQuestFloppy();
void UseSpecialBonus();
void UseItem();
void UseHiddenKey();
void UseShield();
void UseKey();
void UseQuestPoints();
