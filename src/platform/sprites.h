// The sprite table's hooks for the window and the harness. Internal to the platform layer.
#pragma once

#include <cstdint>

namespace gfx {

void FreeAllSprites();  // also forgets a pending clear
// The clear waits for the pass's next use of the back buffer, so the room's pictures can
// be laid over it in the same sweep; SettleBackBuffer makes everything that waits.
void ClearLater(uint32_t colour);
void SettleBackBuffer();
void ReleaseSprites();  // sprites, decode cache and picture sources
void ResetSpriteSettings();

}  // namespace gfx
