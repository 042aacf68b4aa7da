// The window, the screen and the passes presented, for the rest of the platform layer.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace gfx {

SDL_Window* Window();  // null when headless or no window
bool VideoStarted();   // SDL video is running
// SCREEN_WIDTH x SCREEN_HEIGHT, r | g << 8 | b << 16, with every draw made; null: no screen.
uint32_t* BackBuffer();
uint32_t* BackBufferAsIs();  // without making the draws that wait for the clear's sweep
const std::u16string& Caption();
// Passes so far: each PresentFrame ends one.
int64_t PassCount();
void ResetPassCount();

}  // namespace gfx
