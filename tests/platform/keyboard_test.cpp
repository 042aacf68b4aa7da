// The real keyboard path: key and focus events through SDL's own queue, as a driver sends
// them, read back through PollKeyboard and IsKeyDown. A pass ends at each PresentFrame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"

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
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { harness::Reset(); }

  void Focus(bool gained) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void Key(SDL_Scancode code, bool press, bool repeat = false) {
    SDL_Event e{};
    e.type = press ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = press ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void Tap(SDL_Scancode code) {
    Key(code, true);
    Key(code, false);
  }
  // One snapshot, read as '1' or '0' for the key.
  static char Snap(int key) {
    PollKeyboard();
    return char('0' + IsKeyDown(key));
  }
  // The play loop's pass: the pause snapshot, the snapshot of every other key, a present.
  static std::string Pass(int key) {
    std::string s;
    s += Snap(key);
    s += Snap(key);
    PresentFrame();
    return s + ' ';
  }

  SDL_Window* window = nullptr;
};

// Every key, Pause and the letters alike: a tap made before a pass's first snapshot reads
// held in both snapshots of that pass, and up from the next present on.
TEST_F(Keyboard, ATapIsSeenByBothSnapshotsOfOnePass) {
  Focus(true);
  struct TapCase {
    SDL_Scancode sdl;
    int key;
  };
  const TapCase cases[] = {{SDL_SCANCODE_PAUSE, KEY_PAUSE},  {SDL_SCANCODE_P, KEY_P},
                           {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_SPACE, KEY_SPACE},
                           {SDL_SCANCODE_RETURN, KEY_ENTER},  {SDL_SCANCODE_M, KEY_M},
                           {SDL_SCANCODE_KP_ENTER, KEY_PAD_ENTER}};
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.key);
    Tap(c.sdl);
    std::string seen = Pass(c.key);
    seen += Pass(c.key);
    EXPECT_EQ(seen, "11 00 ");
  }
}

// A paused pass takes only the pause snapshot: the tap is gone after it all the same, so
// one tap of Pause toggles once, however many snapshots the pass took.
TEST_F(Keyboard, ATapLastsOnePassWhateverItsSnapshots) {
  Focus(true);
  Tap(SDL_SCANCODE_PAUSE);
  std::string seen;
  seen += Snap(KEY_PAUSE);
  PresentFrame();
  seen += Snap(KEY_PAUSE);
  PresentFrame();
  seen += Snap(KEY_PAUSE);
  EXPECT_EQ(seen, "100");
}

// A tap that comes after a pass's first snapshot waits for the next pass, so the pause
// snapshot of the play loop never misses one (the 301 ms sleep lies between the two).
TEST_F(Keyboard, ATapBetweenTheSnapshotsBelongsToTheNextPass) {
  Focus(true);
  std::string seen;
  seen += Snap(KEY_PAUSE);
  Tap(SDL_SCANCODE_PAUSE);
  seen += Snap(KEY_PAUSE);
  PresentFrame();
  seen += ' ';
  seen += Pass(KEY_PAUSE);
  seen += Pass(KEY_PAUSE);
  EXPECT_EQ(seen, "00 11 00 ");
}

// A held key is a plain level: held in every snapshot from the first that sees it down
// until its release, auto-repeat changes nothing, and a release seen by no snapshot as
// a tap does not outlive it.
TEST_F(Keyboard, AHeldKeyReadsAsTheKeyboardIs) {
  Focus(true);
  Key(SDL_SCANCODE_P, true);
  std::string seen = Pass(KEY_P);
  Key(SDL_SCANCODE_P, true, true);
  seen += Pass(KEY_P);
  seen += Snap(KEY_P);
  Key(SDL_SCANCODE_P, false);
  seen += Snap(KEY_P);
  PresentFrame();
  seen += ' ';
  seen += Pass(KEY_P);
  EXPECT_EQ(seen, "11 11 10 00 ");

  // Pressed and held through a present, released before the next pass: up at once.
  Key(SDL_SCANCODE_SPACE, true);
  seen = Snap(KEY_SPACE);
  PresentFrame();
  Key(SDL_SCANCODE_SPACE, false);
  seen += Snap(KEY_SPACE);
  EXPECT_EQ(seen, "10");
}

// Keys arriving at the same time are all seen: a tap of one beside a held other.
TEST_F(Keyboard, TapsAndHeldKeysTogether) {
  Focus(true);
  Key(SDL_SCANCODE_LEFT, true);
  Tap(SDL_SCANCODE_RETURN);
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 1);
  EXPECT_EQ(IsKeyDown(KEY_ENTER), 1);
  EXPECT_EQ(IsKeyDown(KEY_SPACE), 0);
  PresentFrame();
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 1);
  EXPECT_EQ(IsKeyDown(KEY_ENTER), 0);
}

// A window in the background reads every key up, and a tap made there is not replayed
// once it is in front again; a key still held when it loses focus reads up.
TEST_F(Keyboard, BackgroundWindowReadsNothing) {
  Tap(SDL_SCANCODE_SPACE);  // before any focus
  Key(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(Pass(KEY_SPACE), "00 ");
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 0);
  Focus(true);
  EXPECT_EQ(Pass(KEY_SPACE), "00 ");
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 1);  // the level is kept from its event
  Focus(false);
  Tap(SDL_SCANCODE_ESCAPE);
  Focus(true);
  EXPECT_EQ(Pass(KEY_ESCAPE), "00 ");
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 0);
}

TEST_F(Keyboard, ScriptReplacesTheRealKeyboard) {
  Focus(true);
  harness::HoldKey(KEY_ENTER, 0, 1);
  Tap(SDL_SCANCODE_PAUSE);
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_ENTER), 1);
  EXPECT_EQ(IsKeyDown(KEY_PAUSE), 0);
}

}  // namespace
