// Scripted games through the play loop on the headless platform. A callback after each
// PresentFrame sees the state that pass drew: every update of the passes before it, and
// the room entry of its own drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "play/play_loop.h"
#include "shell/game_fixture.h"
#include "shell/main.h"

namespace {

using play_test::kForever;
using play_test::SoundProbe;

class PlayLoop : public play_test::GameFixture {
 protected:
  // Runs the loop, calling `seen` after every present; returns where it handed over.
  static Screen Run(std::function<void(int64_t)> seen = nullptr) {
    if (seen) harness::OnPresent(std::move(seen));
    const Screen next = RunPlayLoop();
    harness::OnPresent(nullptr);
    return next;
  }
  static void HoldAt(int key, int64_t pass) { harness::HoldKey(key, pass, pass + 1); }
};

TEST_F(PlayLoop, ClosingTheWindowEndsAtOnceEvenWhilePaused) {
  harness::CloseWindowAtPass(0);
  g.windowOpen = 0;
  EXPECT_EQ(Run(), SCREEN_EXIT);
  EXPECT_EQ(harness::PassCount(), 0);
  EXPECT_EQ(g.windowOpen, 1);

  TearDown();
  SetUp();
  HoldAt(KEY_P, 1);
  harness::CloseWindowAtPass(6);
  EXPECT_EQ(Run(), SCREEN_EXIT);
  EXPECT_EQ(g.paused, 1);
  EXPECT_EQ(harness::PassCount(), 6);
  g.paused = 0;
}

// Left held: 9 pixels every second pass, 19 with left Shift; below -80 the player crosses
// into leftRoom, placed by the room left, and the next pass enters the new room.
TEST_F(PlayLoop, TheRoadOfOneKeyPress) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "with shift" : "without shift");
    TearDown();
    SetUp();
    const int step = shift ? 19 : 9;
    const int64_t exitPass = shift ? 78 : 164;
    harness::HoldKey(KEY_LEFT, 1, kForever);
    if (shift) harness::HoldKey(KEY_LEFT_SHIFT, 1, kForever);
    harness::CloseWindowAtPass(exitPass + 3);
    std::map<int64_t, std::vector<int>> seen;  // pass -> x, room, leftRoom, roomJustEntered
    EXPECT_EQ(Run([&](int64_t pass) {
                seen[pass] = {g.playerX, g.currentRoom, g.leftRoom, g.roomJustEntered};
              }),
              SCREEN_EXIT);
    for (int64_t pass = 1; pass <= exitPass; ++pass) {
      EXPECT_EQ(seen[pass][0], 650 - step * ((pass - 1) / 2)) << pass;
      EXPECT_EQ(seen[pass][1], START_ROOM) << pass;
    }
    EXPECT_GE(seen[exitPass][0], -80);
    // The crossing pass moved below -80, so the next pass shows room 3, already entered.
    EXPECT_EQ(seen[exitPass + 1], (std::vector<int>{990, 3, 4, 0}));
    EXPECT_EQ(seen[exitPass + 2][0], 990);
    EXPECT_EQ(seen[exitPass + 3][0], 990 - step);
  }
}

// The game music as a ramp: each mixed frame tells which frame of the music played.
void LoadRampMusic(int frames) {
  std::vector<int32_t> ramp;
  for (int i = 0; i < frames; ++i) ramp.push_back(i + 1), ramp.push_back(i + 1);
  const wav::Bytes clip = wav::Clip16(2, harness::MixRate(), ramp);
  ASSERT_EQ(LoadSoundFromMemory(SND_GAME_MUSIC, clip.data(), clip.size()), 1);
}

// A pause holds the game music where it is and the first unpaused pass lets it go on from
// there; M still halts it, and sound switched on again does not bring it back.
TEST_F(PlayLoop, APauseHoldsTheGameMusicAndLetsItGoOn) {
  SoundProbe probe;
  probe.Load(SND_TITLE_MUSIC, 10000);
  LoadRampMusic(1000);
  StartSound(SND_TITLE_MUSIC);
  HoldAt(KEY_P, 3);
  // While paused neither Esc nor M acts.
  harness::HoldKey(KEY_ESCAPE, 4, 6);
  harness::HoldKey(KEY_M, 4, 6);
  HoldAt(KEY_P, 6);
  HoldAt(KEY_M, 10);  // off
  HoldAt(KEY_M, 20);  // on again
  harness::CloseWindowAtPass(30);
  std::map<int64_t, int> level, frames;
  EXPECT_EQ(Run([&](int64_t pass) {
              level[pass] = SoundProbe::Level();  // one frame of output a pass
              frames[pass] = g.frameCounter;
            }),
            SCREEN_EXIT);
  EXPECT_EQ(level[1], 10000);  // the title music stops on the first unpaused pass
  EXPECT_EQ(level[2], 1);      // and the game music starts there
  EXPECT_EQ(level[3], 2);
  for (int64_t pass = 4; pass <= 6; ++pass) EXPECT_EQ(level[pass], 0) << pass;
  // Pass 6 unpauses: the music goes on from its third frame, not from its start.
  for (int64_t pass = 7; pass <= 10; ++pass) EXPECT_EQ(level[pass], int(pass) - 4) << pass;
  for (int64_t pass = 11; pass <= 30; ++pass) EXPECT_EQ(level[pass], 0) << pass;
  // Passes 3 (paused at its pause key) to 5 advance nothing; pass 6 unpauses and runs on.
  EXPECT_EQ(frames[4], 2);
  EXPECT_EQ(frames[6], 2);
  EXPECT_EQ(frames[7], 3);
  EXPECT_EQ(g.soundOn, 1);
  EXPECT_EQ(g.gameMusicStarted, 1);
  EXPECT_EQ(harness::SleepLog(), (std::vector<int>{301, 301, 301, 301}));
}

// Only what the pause cut off goes on: music that had ended, or that M halted before the
// pause, stays silent after it.
TEST_F(PlayLoop, APauseBringsBackNothingThatWasNotPlaying) {
  for (bool halted : {false, true}) {
    SCOPED_TRACE(halted ? "halted by M" : "ended");
    TearDown();
    SetUp();
    LoadRampMusic(halted ? 1000 : 3);
    if (halted) {
      HoldAt(KEY_M, 4);   // off
      HoldAt(KEY_M, 6);   // on: the music, once started, is not started again
    }
    HoldAt(KEY_P, 8);
    HoldAt(KEY_P, 10);
    harness::CloseWindowAtPass(16);
    std::map<int64_t, int> level;
    EXPECT_EQ(Run([&](int64_t pass) { level[pass] = SoundProbe::Level(); }), SCREEN_EXIT);
    EXPECT_EQ(level[2], 1);
    for (int64_t pass = 8; pass <= 16; ++pass) EXPECT_EQ(level[pass], 0) << pass;
    EXPECT_EQ(g.paused, 0);
  }

  // With sound switched off nothing goes on, whatever was cut off.
  for (int8_t soundOn : {0, 1}) {
    SCOPED_TRACE(soundOn);
    StartSound(SND_GAME_MUSIC);
    SoundProbe::Level();
    SuspendSound(SND_GAME_MUSIC);
    g.paused = 1;
    g.soundOn = soundOn;
    play_test::Keys({KEY_P});
    HandlePauseKey();
    EXPECT_EQ(g.paused, 0);
    EXPECT_EQ(SoundProbe::Level(), soundOn == 1 ? 2 : 0);
  }
}

TEST_F(PlayLoop, MusicOfAGameBegunSilentStartsWhenSoundIsSwitchedOn) {
  SoundProbe probe;
  probe.Load(SND_GAME_MUSIC, 100);
  g.soundOn = 0;
  HoldAt(KEY_M, 5);
  harness::CloseWindowAtPass(8);
  std::map<int64_t, int> level;
  EXPECT_EQ(Run([&](int64_t pass) { level[pass] = SoundProbe::Level(); }), SCREEN_EXIT);
  for (int64_t pass = 1; pass <= 6; ++pass) EXPECT_EQ(level[pass], 0) << pass;
  EXPECT_EQ(level[7], 100);
  EXPECT_EQ(g.soundOn, 1);
  EXPECT_EQ(g.titleMusicStarted, 0);
}

// In the machine rooms a paused game still starts the hum every 100 passes, and the next
// paused pass cuts it off again.
TEST_F(PlayLoop, PausedHumIsStartedAndCutOff) {
  SoundProbe probe;
  probe.Load(SND_MACHINE_HUM, 1000);
  g.currentRoom = 162;
  g.roomJustEntered = 1;
  HoldAt(KEY_P, 1);
  harness::CloseWindowAtPass(110);
  std::map<int64_t, int> level;
  EXPECT_EQ(Run([&](int64_t pass) { level[pass] = SoundProbe::Level(); }), SCREEN_EXIT);
  EXPECT_EQ(g.paused, 1);
  for (int64_t pass = 1; pass <= 110; ++pass) EXPECT_EQ(level[pass], 0) << pass;
  // Started after the last present (90 + 10, then 100 more), not yet cut.
  EXPECT_EQ(g.machineHumTick, 0);
  EXPECT_EQ(SoundProbe::Level(), 1000);
  g.paused = 0;

  // Unpaused, the hum plays on from its tick.
  TearDown();
  SetUp();
  probe.Load(SND_MACHINE_HUM, 1000);
  g.currentRoom = 164;
  g.roomJustEntered = 1;
  harness::CloseWindowAtPass(12);
  level.clear();
  EXPECT_EQ(Run([&](int64_t pass) { level[pass] = SoundProbe::Level(); }), SCREEN_EXIT);
  EXPECT_EQ(level[10], 0);
  EXPECT_EQ(level[11], 1000);
  EXPECT_EQ(level[12], 1000);

  // A hum that a pause cut off goes on once the game is unpaused.
  TearDown();
  SetUp();
  probe.Load(SND_MACHINE_HUM, 1000);
  g.currentRoom = 162;
  g.roomJustEntered = 1;
  HoldAt(KEY_P, 12);
  HoldAt(KEY_P, 15);
  harness::CloseWindowAtPass(18);
  level.clear();
  EXPECT_EQ(Run([&](int64_t pass) { level[pass] = SoundProbe::Level(); }), SCREEN_EXIT);
  EXPECT_EQ(level[12], 1000);
  for (int64_t pass = 13; pass <= 15; ++pass) EXPECT_EQ(level[pass], 0) << pass;
  EXPECT_EQ(level[16], 1000);
  EXPECT_EQ(level[18], 1000);
  EXPECT_EQ(g.paused, 0);
}

TEST_F(PlayLoop, CaptionShowsBothPercentages) {
  struct CaptionCase {
    int32_t score, best, tenth;
    std::u16string hi, table;
  };
  const CaptionCase cases[] = {
      {275, 550, 100, u"50", u"275"}, {0, 550, 100, u"0", u"0"},   {549, 550, 100, u"99", u"549"},
      {99999, 550, 100, u"18181", u"99999"},
      // A table score of 0 comes only from a score file: the caption shows 0.
      {10, 0, 0, u"0", u"0"}, {0, 0, 100, u"0", u"0"},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.score);
    g.playerScore = c.score;
    g.scoreValue[1] = c.best;
    g.scoreValue[10] = c.tenth;
    UpdateCaption();
    EXPECT_EQ(harness::WindowCaption(),
              u" Quorvel 1.0     HiScore: " + c.hi + u" %   Table: " + c.table + u" %");
  }
  // Set on every pass, paused or not.
  for (int i = 1; i <= 10; ++i) g.scoreValue[i] = 600 - 50 * i;
  g.playerScore = 275;
  HoldAt(KEY_P, 1);
  harness::CloseWindowAtPass(3);
  SetWindowCaption(0, u"");
  Run([&](int64_t) { g.playerScore = 55; });
  EXPECT_EQ(harness::WindowCaption(), u" Quorvel 1.0     HiScore: 10 %   Table: 55 %");
  g.paused = 0;
}

TEST_F(PlayLoop, CountersAreClampedInOrder) {
  struct ClampCase {
    int32_t in[4];   // score, energy, time, shurikens
    int32_t out[4];
  };
  const ClampCase cases[] = {
      {{100000, 301, 1000, 100}, {99999, 300, 999, 99}},
      {{-1, -1, -1, -1}, {0, 0, 0, 0}},
      {{99999, 300, 999, 99}, {99999, 300, 999, 99}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const ClampCase& c : cases) {
    g.playerScore = c.in[0];
    g.playerEnergy = c.in[1];
    g.timeLeft = c.in[2];
    g.shurikenCount = c.in[3];
    const int32_t frames = g.frameCounter, inRoom = g.framesInRoom;
    ClampRunCounters();
    EXPECT_EQ((std::vector<int32_t>{g.playerScore, g.playerEnergy, g.timeLeft, g.shurikenCount}),
              (std::vector<int32_t>(c.out, c.out + 4)));
    EXPECT_EQ(g.frameCounter, frames + 1);
    EXPECT_EQ(g.framesInRoom, inRoom + 1);
  }
  g.playerScore = 100005;
  g.timeLeft = -3;
  FormatPanelTexts();
  EXPECT_EQ(g.scoreText, u"100005");
  EXPECT_EQ(g.timeText, u"-3");
}

// A throw takes a score of 1 to -1: the panel text of that pass keeps the minus sign,
// the clamp at its end brings the score to 0, and the next pass formats 0.
TEST_F(PlayLoop, TextsAreFormattedBeforeTheClamp) {
  g.playerScore = 1;
  g.shurikenCount = 1;
  HoldAt(KEY_LEFT_CTRL, 1);
  harness::CloseWindowAtPass(3);
  std::map<int64_t, std::vector<std::u16string>> texts;
  std::map<int64_t, int32_t> score;
  Run([&](int64_t pass) {
    texts[pass] = {g.scoreText, g.shurikenText};
    score[pass] = g.playerScore;
  });
  EXPECT_EQ(texts[2], (std::vector<std::u16string>{u"-1", u"0"}));
  EXPECT_EQ(score[2], 0);
  EXPECT_EQ(texts[3][0], u"0");
}

TEST_F(PlayLoop, TimeRunningOutEndsTheGameThroughTheEndFade) {
  struct FadeCase {
    int64_t pauseFrom, pauseTo;  // 0: no pause
    int64_t handOverPass;
  };
  // The last unit of time goes in pass 1, the death comes in pass 2 and lifts the fade to
  // 1; the 255th unpaused pass from there hands over, before its own clamps.
  for (FadeCase c : {FadeCase{0, 0, 256}, FadeCase{100, 110, 266}}) {
    SCOPED_TRACE(c.pauseFrom);
    TearDown();
    SetUp();
    g.timeLeft = 1;
    g.timeTick = 301;
    if (c.pauseFrom != 0) {
      HoldAt(KEY_P, c.pauseFrom);
      HoldAt(KEY_P, c.pauseTo);
    }
    std::map<int64_t, int> alpha;
    EXPECT_EQ(Run([&](int64_t pass) { alpha[pass] = g.endFadeAlpha; }), SCREEN_GAME_OVER);
    EXPECT_EQ(harness::PassCount(), c.handOverPass);
    EXPECT_EQ(alpha[2], 0);
    EXPECT_EQ(alpha[3], 1);
    EXPECT_EQ(alpha[c.handOverPass], 254);  // the darkest sheet shown
    if (c.pauseFrom != 0) {
      EXPECT_EQ(alpha[c.pauseTo], alpha[c.pauseFrom + 1]);
    }
    EXPECT_EQ(g.endFadeAlpha, 255);
    EXPECT_EQ(g.gameOverPending, 1);
    EXPECT_EQ(g.gameEnding, 1);
    EXPECT_EQ(g.playerAction, ST_DIE_LEFT);
    EXPECT_EQ(g.frameCounter, 255);
    EXPECT_EQ(g.timeLeft, 0);
  }
}

TEST_F(PlayLoop, EscapeAbandonsTheGameEvenDuringTheEndFade) {
  for (bool dying : {false, true}) {
    SCOPED_TRACE(dying);
    TearDown();
    SetUp();
    if (dying) g.playerEnergy = 0;
    g.playerScore = 1234;
    HoldAt(KEY_ESCAPE, 40);
    EXPECT_EQ(Run(), SCREEN_TITLE);
    ResetGame();  // the screen loop's, at every hand-over to the title
    EXPECT_EQ(harness::PassCount(), 40);
    EXPECT_EQ(harness::SleepLog(), std::vector<int>{240});
    // The new game is already set up for the next start.
    EXPECT_EQ(g.playerScore, 0);
    EXPECT_EQ(g.gameEnding, 0);
    EXPECT_EQ(g.endFadeAlpha, 0);
    EXPECT_EQ(g.playerX, 650);
  }
}

// The play loop on SDL's own event queue (the dummy video driver, a window given the focus),
// key taps arriving as a keyboard sends them: press and release together, between passes.
class PlayLoopRealKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Options options;
    options.headless = false;
    options.seed = 7;
    harness::Configure(options);
    ResetGlobalState();
    StartPlatform(PLATFORM_BASE);
    StartPlatform(PLATFORM_MEDIA);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) GTEST_SKIP() << "no SDL video driver";
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    for (int i = 1; i <= 10; ++i) g.scoreValue[i] = 600 - 50 * i;
    g.soundOn = 1;
    BuildWorld();
    ResetGame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(GetNativeWindowHandle(0)));
    SDL_PushEvent(&focus);
  }
  void TearDown() override {
    g.paused = 0;
    StopPlatform();
    harness::Reset();
  }
  static void Tap(SDL_Scancode code) {
    for (bool press : {true, false}) {
      SDL_Event e{};
      e.type = press ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = press ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      SDL_PushEvent(&e);
    }
  }
};

// One tap pauses and the game stays paused; the next tap resumes it. A tap of Space is one
// punch, a tap of Esc abandons the game.
TEST_F(PlayLoopRealKeys, OneTapOfPauseHoldsThePause) {
  std::map<int64_t, std::vector<int>> seen;  // pass -> paused, frameCounter
  std::map<int64_t, int> action;
  harness::OnPresent([&](int64_t pass) {
    seen[pass] = {g.paused, g.frameCounter};
    action[pass] = g.playerAction;
    if (pass == 3 || pass == 12) Tap(SDL_SCANCODE_PAUSE);
    if (pass == 20) Tap(SDL_SCANCODE_SPACE);
    if (pass == 70) Tap(SDL_SCANCODE_ESCAPE);
  });
  harness::CloseWindowAtPass(90);
  const Screen next = RunPlayLoop();
  harness::OnPresent(nullptr);
  EXPECT_EQ(next, SCREEN_TITLE);
  EXPECT_EQ(seen[3], (std::vector<int>{0, 2}));
  for (int64_t pass = 4; pass <= 12; ++pass) EXPECT_EQ(seen[pass], (std::vector<int>{1, 2})) << pass;
  EXPECT_EQ(seen[13], (std::vector<int>{0, 3}));
  EXPECT_EQ(seen[14], (std::vector<int>{0, 4}));
  EXPECT_EQ(action[20], ST_IDLE);
  EXPECT_EQ(action[21], ST_PUNCH_LEFT);
  for (int64_t pass = 21; pass <= 58; ++pass) EXPECT_EQ(action[pass], ST_PUNCH_LEFT) << pass;
  EXPECT_EQ(action[59], ST_RUN_LEFT);
  EXPECT_EQ(action[70], ST_IDLE);  // one punch, no second
  EXPECT_EQ(harness::PassCount(), 70);
  EXPECT_EQ(harness::SleepLog(), (std::vector<int>{301, 301, 240}));
}

}  // namespace
