// The harness: scripted keys, the injected close, the virtual clock, presents and read-back.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/state.h"
#include "gfx_fixtures.h"

namespace {

using fixtures::Rgb;
using fixtures::Rgba;

// Each test starts with pass 0 current and an open white screen, and drives the platform by hand:
// a poll takes a snapshot, and PresentFrame draws the line between one pass and the next. Scripts,
// clock and log are shared by the whole process, so the base class resets them before and after
// each test.
class Harness : public fixtures::Screen {};

// HoldKey takes a half-open range of passes: 2, 4 holds the key in passes 2 and 3 and has it up
// again in pass 4. With the second stretch at pass 5, the seven polls for KEY_LEFT spell 0011010.
TEST_F(Harness, KeyScriptHoldsKeysForTheirPasses) {
  harness::HoldKey(KEY_LEFT, 2, 4);
  harness::HoldKey(KEY_SPACE, 0, 1);
  harness::HoldKey(KEY_PAUSE, 3, 4);
  harness::HoldKey(KEY_LEFT, 5, 6);  // a second stretch of the same key
  std::string left, space, pause;
  for (int pass = 0; pass < 7; ++pass) {
    PollKeyboard();
    left += char('0' + IsKeyDown(KEY_LEFT));
    space += char('0' + IsKeyDown(KEY_SPACE));
    pause += char('0' + IsKeyDown(KEY_PAUSE));
    EXPECT_EQ(IsKeyDown(KEY_RIGHT), 0);
    PresentFrame();
  }
  EXPECT_EQ(left, "0011010");
  EXPECT_EQ(space, "1000000");
  EXPECT_EQ(pause, "0001000");
  // The snapshot holds until the next poll.
  harness::ClearKeyScript();
  // Pass 7 is current here and lies inside 0 to 100, yet KEY_M reads up, because IsKeyDown answers
  // from the snapshot taken in pass 6.
  harness::HoldKey(KEY_M, 0, 100);
  EXPECT_EQ(IsKeyDown(KEY_M), 0);
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_M), 1);
  for (int code : {-1, 256, 100000}) EXPECT_EQ(IsKeyDown(code), 0);
}

// Each digit is one poll's event, so the string also relies on EVENT_NONE being 0 and
// EVENT_CLOSE_WINDOW being 1. Passes 4 and 5 go on reporting the close set for pass 3.
TEST_F(Harness, InjectedCloseIsLatched) {
  harness::CloseWindowAtPass(3);
  std::string seen;
  for (int pass = 0; pass < 6; ++pass) {
    seen += char('0' + PollWindowEvent());
    PresentFrame();
  }
  EXPECT_EQ(seen, "000111");
  SleepMs(500);
  EXPECT_EQ(PollWindowEvent(), EVENT_CLOSE_WINDOW);
}

// Sixty presents must add exactly 1000 ms. A present rounded to 16 or 17 ms would give 960 or
// 1020, so the fraction has to be carried. Sleeps of 0 and -5 leave the clock alone but are still
// logged, in call order.
TEST_F(Harness, VirtualClockCountsSleepsAndPresents) {
  SleepMs(301);
  SleepMs(240);
  SleepMs(0);
  SleepMs(-5);
  for (int i = 0; i < 60; ++i) PresentFrame();
  EXPECT_EQ(harness::VirtualTimeMs(), 301 + 240 + 1000);
  EXPECT_EQ(harness::SleepLog(), (std::vector<int>{301, 240, 0, -5}));
  EXPECT_EQ(harness::PassCount(), 60);
}

TEST_F(Harness, OnPresentSeesEachPassAndItsPicture) {
  std::vector<int64_t> passes;
  std::vector<uint32_t> corner;
  // The callback runs inside PresentFrame, after the count has gone up, so the first present
  // reports pass 1, and the back buffer still holds the picture just shown. It captures locals by
  // reference, so no present may follow once they are gone.
  harness::OnPresent([&](int64_t pass) {
    passes.push_back(pass);
    corner.push_back(harness::BackBufferPixel(0, 0));
  });
  for (int i = 1; i <= 3; ++i) {
    ClearBackBuffer(MakeRgb(i, 0, 0));
    PresentFrame();
  }
  EXPECT_EQ(passes, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(corner, (std::vector<uint32_t>{Rgb(1, 0, 0), Rgb(2, 0, 0), Rgb(3, 0, 0)}));
  // Reads outside the screen give 0 rather than a neighbouring pixel; 768 is one past the last
  // row.
  EXPECT_EQ(harness::BackBufferPixel(-1, 0), 0u);
  EXPECT_EQ(harness::BackBufferPixel(0, 768), 0u);
}

TEST_F(Harness, SavedBackBufferReadsBackTheSame) {
  ClearBackBuffer(MakeRgb(10, 20, 30));
  std::vector<uint32_t> px;
  // All 64 pixels differ, and red, green and blue each run differently, so swapped channels or
  // shifted rows would show up in the comparison.
  for (uint32_t i = 0; i < 64; ++i) px.push_back(Rgba(i * 4, 255 - i, i, 255));
  fixtures::Load(1, 8, 8, px, 0);
  ScaleSprite(1, 100, 50);
  // At 100x50 the sprite runs past the right and bottom edges, leaving 24x28 pixels visible, and
  // alpha 200 blends them with the background. The saved file thus has to match clipped and mixed
  // colours too.
  BlitSpriteAlpha(1, 1000, 740, 200);
  const std::string path = ::testing::TempDir() + "harness_back_buffer.png";
  ASSERT_TRUE(harness::SaveBackBufferPng(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(LoadSpriteFromMemory(2, bytes.data(), bytes.size(), 0), 1);
  int w = 0, h = 0;
  std::vector<uint32_t> saved;
  ASSERT_TRUE(harness::SpritePixels(2, &w, &h, &saved));
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);
  int differ = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // The sprite's pixels carry alpha in the top byte while BackBufferPixel returns colour only,
      // so the mask drops alpha before comparing.
      differ += (saved[size_t(y) * 1024 + x] & 0xFFFFFF) != harness::BackBufferPixel(x, y);
    }
  }
  EXPECT_EQ(differ, 0);
  std::remove(path.c_str());
}

TEST_F(Harness, ResetForgetsEverything) {
  harness::HoldKey(KEY_M, 0, 100);
  // Both scripts cover pass 0, the pass that is current again after the reset, so a leftover of
  // either would show in the polls below.
  harness::CloseWindowAtPass(0);
  int calls = 0;
  harness::OnPresent([&](int64_t) { ++calls; });
  SleepMs(7);
  PresentFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PollWindowEvent(), EVENT_CLOSE_WINDOW);
  harness::Reset();
  harness::Configure({});
  StartPlatform(PLATFORM_BASE);
  StartPlatform(PLATFORM_MEDIA);
  EXPECT_EQ(harness::PassCount(), 0);
  EXPECT_EQ(harness::VirtualTimeMs(), 0);
  EXPECT_TRUE(harness::SleepLog().empty());
  EXPECT_TRUE(harness::WindowCaption().empty());
  EXPECT_EQ(PollWindowEvent(), EVENT_NONE);
  PollKeyboard();
  EXPECT_EQ(IsKeyDown(KEY_M), 0);
  EXPECT_EQ(harness::BackBufferPixel(0, 0), 0u);  // no screen yet
  // Presents count as passes even with no screen open, and the old callback stays silent, so calls
  // remains 1.
  PresentFrame();
  EXPECT_EQ(harness::PassCount(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Harness, WindowOpensOnceAndKeepsTheLatestCaption) {
  EXPECT_EQ(harness::WindowCaption(), u" test");
  SetWindowCaption(0, u" Quorvel 1.0");
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0");
  SetWindowCaption(1, u"another window");
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0");
  const intptr_t handle = GetNativeWindowHandle(0);
  // Opening window 0 again keeps both the handle and the caption; only SetWindowCaption on that
  // window changes the text.
  OpenGameWindow(0, 0, 0, 1024, 768, u" Quo_#451", WINDOW_STANDARD_CENTRED);
  EXPECT_EQ(GetNativeWindowHandle(0), handle);
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0");
  EXPECT_EQ(GetNativeWindowHandle(1), 0);
  // A screen asked for in no window is no screen.
  OpenScreenInWindow(0, 0, 0, 1024, 768, 1, 0, 0);
  // SetUp left a white screen, so reading 0 shows that the failed open also dropped the earlier
  // screen and that the clear had nothing to paint.
  ClearBackBuffer(MakeRgb(9, 9, 9));
  EXPECT_EQ(harness::BackBufferPixel(0, 0), 0u);
}

// Outside headless mode a machine that cannot show the window says so as the platform
// starts, rather than running unseen for ever.
TEST(NoDisplay, ExitsWithOneClearLine) {
  // The block runs in a child process, so its environment change and reset don't reach the other
  // tests. If StartPlatform returned, exit code 0 would fail the expected 1; the message is
  // matched against the child's stderr.
  EXPECT_EXIT(
      {
        harness::Reset();
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        harness::Options o;
        o.headless = false;
        harness::Configure(o);
        StartPlatform(PLATFORM_BASE);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "quorvel: cannot open the game window");
}

// With a real SDL video driver (the dummy one under ctest).
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Reset();
    harness::Options o;
    o.headless = false;
    harness::Configure(o);
    StartPlatform(PLATFORM_BASE);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quo_#451", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  }
  void TearDown() override { harness::Reset(); }
};

TEST_F(SdlWindow, CloseBehindManyEventsIsSeenByTheNextPoll) {
  for (Uint32 closing : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
    // The close latches, so without a fresh platform the second round would already start closed
    // and fail its EVENT_NONE check.
    harness::Reset();
    harness::Options o;
    o.headless = false;
    harness::Configure(o);
    StartPlatform(PLATFORM_BASE);
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quo_#451", WINDOW_STANDARD_CENTRED);
    EXPECT_EQ(PollWindowEvent(), EVENT_NONE);
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event close{};
    close.type = closing;
    if (closing == SDL_WINDOWEVENT) {
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      close.window.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(GetNativeWindowHandle(0)));
    }
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    // With 5000 events ahead of the close and 100 behind it, a poll that took one event per call,
    // or looked only at the newest, would miss it.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(PollWindowEvent(), EVENT_CLOSE_WINDOW) << closing;
    EXPECT_EQ(PollWindowEvent(), EVENT_CLOSE_WINDOW) << "latched";
  }
}

TEST_F(SdlWindow, CaptionReachesTheWindowAsUtf8) {
  auto* window = reinterpret_cast<SDL_Window*>(GetNativeWindowHandle(0));
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), " Quo_#451");
  // The last character is a surrogate pair in UTF-16. Its two units must be joined into one
  // four-byte UTF-8 sequence, not converted one by one.
  SetWindowCaption(0, u" Quorvel - Game Over \u00e9\U0001F600");
  EXPECT_STREQ(SDL_GetWindowTitle(window), " Quorvel - Game Over \xC3\xA9\xF0\x9F\x98\x80");
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  // The screen presents through SDL and still counts passes.
  ClearBackBuffer(MakeRgb(1, 2, 3));
  PresentFrame();
  EXPECT_EQ(harness::PassCount(), 1);
  EXPECT_EQ(harness::BackBufferPixel(5, 5), Rgb(1, 2, 3));
}

}  // namespace
