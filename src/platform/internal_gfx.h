// Shared state of the window, screen, sprite, keyboard and harness services.
// Internal to the platform layer: the game never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/harness.h"

struct SDL_Window;

namespace gfx {

// ---- harness settings (harness.cpp) ----------------------------------------
struct KeyHold {
  int code;
  int64_t fromPass;
  int64_t toPass;
};

struct HarnessState {
  bool configured = false;  // false: the real machine
  harness::Options options;
  int64_t passes = 0;
  std::vector<KeyHold> keyScript;
  int64_t closeAtPass = -1;
  int64_t sleptMs = 0;         // virtual clock: total of SleepMs
  int64_t virtualPresents = 0;  // virtual clock: presents paced virtually
  std::vector<int> sleepLog;
  std::function<void(int64_t)> onPresent;
  bool wholeSoundDecode = false;  // Ogg Vorbis decoded at load instead of as it plays
};

HarnessState& Harness();
inline bool Headless() { return Harness().configured && Harness().options.headless; }
inline bool VirtualClock() { return Harness().configured && Harness().options.virtualClock; }
inline bool SkipPixels() { return Harness().configured && !Harness().options.drawPixels; }

// ---- window and screen (window.cpp) ----------------------------------------
SDL_Window* Window();           // null when headless or no window
bool VideoStarted();            // SDL video is running
// SCREEN_WIDTH x SCREEN_HEIGHT, r | g << 8 | b << 16, with every draw made; null: no screen.
uint32_t* BackBuffer();
uint32_t* BackBufferAsIs();  // without making the draws that wait for the clear's sweep
const std::u16string& Caption();

// ---- sprites (sprites.cpp) -------------------------------------------------
void FreeAllSprites();  // also forgets a pending clear
// The clear waits for the pass's next use of the back buffer, so the room's pictures can
// be laid over it in the same sweep; SettleBackBuffer makes everything that waits.
void ClearLater(uint32_t colour);
void SettleBackBuffer();
void ReleaseSprites();  // sprites, decode cache and picture sources
void ResetSpriteSettings();

// ---- keyboard (keyboard.cpp) -----------------------------------------------
void StartKeyboard();  // after SDL video is up
void StopKeyboard();
void ClearKeyboard();

// ---- pictures on disk (harness.cpp) ----------------------------------------
// pixels: r | g << 8 | b << 16 | a << 24, row-major.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, bool alpha);

}  // namespace gfx
