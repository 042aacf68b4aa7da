// The mechanisms of the six special rooms, each drawn by its room block of DrawRoom right
// after the room's background (room 164 also has a step before it).
#pragma once

void RunOrbPuzzleA();        // room 22
void RunOrbPuzzleB();        // room 59
void RunSkullRing();         // room 70
void RunMachineRoom();       // room 162
void RunFinale();            // room 163
void QuietLastRoom();        // room 164, before its background
void RunLastRoom();          // room 164
