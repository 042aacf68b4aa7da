// Placeholder until the real window, screen, sprite and keyboard services land.
#include "platform/platform.h"

// Satisfies the platform interface with inert functions: start and stop report 1, while opening a
// window or screen or loading a sprite reports 0 and drawing does nothing. Overlap tests and key
// queries answer 0, so no contact or key press is ever seen. No state is kept, so calls may come
// in any order.
int StartPlatform(int) { return 1; }
int StopPlatform() { return 1; }
int OpenGameWindow(int, int, int, int, int, const Text&, int) { return 0; }
void SetWindowCaption(int, const Text&) {}
intptr_t GetNativeWindowHandle(int) { return 0; }
// Reports a close on every poll, so a loop that ends on this event stops at once.
int PollWindowEvent() { return EVENT_CLOSE_WINDOW; }
int OpenScreenInWindow(intptr_t, int, int, int, int, int, int, int) { return 0; }
void ClearBackBuffer(int32_t) {}
void PresentFrame() {}
int LoadSpriteFromMemory(int, const uint8_t*, size_t, int) { return 0; }
void CloneSprite(int, int, int) {}
void CloneSprite(int, int) {}
void CreateBlankSprite(int, int, int) {}
void BeginSpritePainting(int) {}
void PaintPixel(int, int) {}
void EndSpritePainting() {}
void BlitSprite(int, int, int) {}
void BlitSpriteAlpha(int, int, int, int) {}
void BlitSpriteTinted(int, int, int, int, int32_t) {}
void ScaleSprite(int, int, int) {}
void SetSpriteAngle(int, double, int) {}
int MeasureSpriteWidth(int) { return 0; }
int SpritesOverlap(int, int, int, int, int, int) { return 0; }
int SpritesTouchPixels(int, int, int, int, int, int) { return 0; }
void PollKeyboard() {}
int IsKeyDown(int) { return 0; }
void SleepMs(int) {}
