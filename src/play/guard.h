#pragma once

// The room's guard, its knife and the player's shuriken.
void DrawGuardAndProjectiles();
void FlyPlayerShuriken();
void UpdateGuard();          // ends with ResolveGuardContact
void ResolveGuardContact();
