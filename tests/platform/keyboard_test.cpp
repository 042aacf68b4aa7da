// The real keyboard path through SDL: focus and the Pause latch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/state.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Reset();
    harness::Options o;
    o.headless = false;
    harness::Configure(o);
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
    OpenGameWindow(0, 0, 0, 1024, 768, u" keys", WINDOW_STANDARD_CENTRED);
    window = reinterpret_cast<SDL_Window*>(GetNativeWindowHandle(0));
  }
  void TearDown() override { harness::Reset(); }

  static void Tap(SDL_Scancode code) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
    }
  }

  SDL_Window* window = nullptr;
};

TEST_F(Keyboard, PauseTappedBetweenSnapshotsReadsHeld) {
  Tap(SDL_SCANCODE_PAUSE);
  Tap(SDL_SCANCODE_P);
  std::string pause, p;
  for (int i = 0; i < 4; ++i) {
    PollKeyboard();
    pause += char('0' + IsKeyDown(KEY_PAUSE));
    p += char('0' + IsKeyDown(KEY_P));
  }
  if (SDL_GetKeyboardFocus() == window) {
    // Seen by the next two snapshots: the play loop's pause snapshot cannot miss it.
    EXPECT_EQ(pause, "1100");
  } else {
    // A window in the background reads every key up, latched or not.
    EXPECT_EQ(pause, "0000");
  }
  EXPECT_EQ(p, "0000");  // other keys are plain levels
}

TEST_F(Keyboard, ScriptReplacesTheRealKeyboard) {
  harness::HoldKey(KEY_ENTER, 0, 1);
  Tap(SDL_SCANCODE_PAUSE);
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_ENTER), 1);
  EXPECT_EQ(IsKeyDown(KEY_PAUSE), 0);
}

}  // namespace
