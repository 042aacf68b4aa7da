#pragma once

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
