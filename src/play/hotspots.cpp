#include "play/hotspots.h"

#include "play/ambient.h"
#include "play/panel.h"
#include "play/room_changes.h"

void DrawHotspotPopups() {
  // Stash, medical kit and floppy pop-ups come first.
  DrawFloorCreatures();
  // Then the shuriken pack's pop-up.
  DrawFloppyTally();
  // Then the remaining pop-ups.
}

void UpdateQuest() {}
void UpdatePopupMotion() {}
void PulsePopups() {}
void PulseItemPopup() {}
void UpdatePopupFades() {}
void UpdateDoorPopupPulses() {}
void TestHotspotProximity() {}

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

void BlinkPopupLabels() {}

void UseStash() {}
void UseMedkit() {}
void UseFloppy() {}
void UseShurikenPack() {}
void UseQuestFloppy() {}
void UseSpecialBonus() {}
void UseItem() {}
void UseHiddenKey() {}
void UseShield() {}
void UseKey() {}
void UseQuestPoints() {}
