// The keyboard's lifetime, driven by the window. Internal to the platform layer.
#pragma once

namespace gfx {

void StartKeyboard();  // after SDL video is up
void StopKeyboard();
void ClearKeyboard();

}  // namespace gfx
