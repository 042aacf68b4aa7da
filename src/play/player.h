#pragma once

// The player figure: drawing, the action state machine, the jump and the death.
void DrawPlayer();
void UpdateDeath();
void UpdatePlayerActions();
void UpdateJump();
// The footstep of the current room's area; withYard: the yard has a sound at this place.
void PlayFootstepSound(bool withYard);
