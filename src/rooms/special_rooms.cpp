#include "rooms/special_rooms.h"

// Not built yet: the rooms show their backgrounds only.
void RunOrbPuzzleA() {}
void RunOrbPuzzleB() {}
void RunSkullRing() {}
void RunMachineRoom() {}
void RunFinale() {}
void QuietLastRoom() {}
void RunLastRoom() {}
