// Day and night, the room fade and hint arrows, the dogs, flyers, leaves, clouds and floor
// creatures, drawn from small solid pictures on the headless screen, and what stings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "play/ambient.h"
#include "play/play_fixture.h"

namespace {

using fixtures::Rgba;
using play_test::SoundProbe;

// Red is the low byte, so 0x0000FF is red and 0xFF0000 blue. The colours use only 0 and 255 per
// channel, which lets FirstInk return them exactly after its rounding.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF, kCyan = 0xFFFF00, kMagenta = 0xFF00FF;
// The same white that Clear paints, so no test block may be white: it could not be told from an
// empty screen.
constexpr uint32_t kNone = 0xFFFFFF;

// A solid picture of one colour (packed r + 256 g + 65536 b).
void LoadBlock(int sprite, int w, int h, uint32_t rgb, int mode = 0) {
  // The OR sets the top byte to make the pixels opaque. A failed ASSERT in a helper returns from
  // the helper alone, so the calling test would go on without its picture.
  ASSERT_EQ(fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u),
                           mode),
            1);
}

// The defaulted comparison lets one EXPECT_EQ check both the place and the colour of a block.
struct Spot {
  int x, y;
  uint32_t ink;  // each channel pushed to 0 or 255, so a blend at 254 still reads as its colour
  bool operator==(const Spot&) const = default;
};

// The topmost, then leftmost, pixel that is not white: the corner of a solid block.
Spot FirstInk(int x0 = 0, int y0 = 0, int x1 = 1024, int y1 = 768) {
  // The window is half open: x1 and y1 are not searched. Tests pass narrow windows to look at one
  // creature while others are on the screen.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = harness::BackBufferPixel(x, y);
      if (p == 0xFFFFFF) continue;
      uint32_t ink = 0;
      // Channels from 128 up become 255 and the rest 0. Red at 254 over white leaves about 1 in
      // green and blue, which reads as pure red. A block blended at less than about half strength
      // keeps all channels high and reads as kNone, although its x and y are still returned.
      for (int c = 0; c < 3; ++c) ink |= ((p >> (8 * c)) & 255) >= 128 ? 255u << (8 * c) : 0;
      return {x, y, ink};
    }
  }
  return {-1, -1, kNone};
}

class Ambient : public fixtures::Screen {
 protected:
  // The global state is wiped before the defaults are set, so a derived fixture must call this
  // first and then add its own values. Table tests also call SetUp again by hand to give a row a
  // fresh state.
  void SetUp() override {
    fixtures::Screen::SetUp();
    ResetGlobalState();
    g.soundOn = 1;
    g.currentRoom = 50;
    g.roomArea = AREA_GARDEN;
    g.dayNightPhase = PHASE_DAY_RISING;
  }
  void TearDown() override {
    // Sounds are halted before the screen fixture is taken down, so that none started by this test
    // is still playing in the next.
    SoundProbe::HaltAll();
    fixtures::Screen::TearDown();
  }
  static void Clear() { ClearBackBuffer(int32_t(fixtures::kWhite)); }
};

// ---- day and night, room fade, hint arrows ---------------------------------------------

TEST_F(Ambient, DayAndNightCrossFadeAfterEach5000Frames) {
  struct Step {
    const char* name;
    int phase, day, night, timer;
    int wantPhase, wantDay, wantNight, wantTimer;
  };
  // The two alphas stop separately at their own ends, which is why a start from 0 and 0 raises the
  // day to 1 while the night stays at 0. The call that brings the timer to 5000 sets it back to 0
  // and flips the phase; the fade the other way begins with the next call.
  const Step steps[] = {
      {"night falls", PHASE_NIGHT_FALLING, 100, 100, 7, PHASE_NIGHT_FALLING, 99, 101, 8},
      {"deep night holds", PHASE_NIGHT_FALLING, 0, 255, 7, PHASE_NIGHT_FALLING, 0, 255, 8},
      {"day rises", PHASE_DAY_RISING, 100, 100, 7, PHASE_DAY_RISING, 101, 99, 8},
      {"full day holds", PHASE_DAY_RISING, 255, 0, 7, PHASE_DAY_RISING, 255, 0, 8},
      {"after a gate only the phase climbs", PHASE_DAY_RISING, 0, 0, 7, PHASE_DAY_RISING, 1, 0, 8},
      {"day turns to night", PHASE_DAY_RISING, 255, 0, 4999, PHASE_NIGHT_FALLING, 255, 0, 0},
      {"night turns to day", PHASE_NIGHT_FALLING, 0, 255, 4999, PHASE_DAY_RISING, 0, 255, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    g.dayNightPhase = int8_t(s.phase);
    g.dayAlpha = uint8_t(s.day);
    g.nightAlpha = uint8_t(s.night);
    g.dayNightTimer = s.timer;
    AdvanceDayNight();
    EXPECT_EQ(g.dayNightPhase, s.wantPhase);
    EXPECT_EQ(g.dayAlpha, s.wantDay);
    EXPECT_EQ(g.nightAlpha, s.wantNight);
    EXPECT_EQ(g.dayNightTimer, s.wantTimer);
  }
}

TEST_F(Ambient, AGameHas5000FramesOfDayThenNightFadesInOver255) {
  g.dayAlpha = 255;
  g.nightAlpha = 0;
  g.dayNightTimer = 0;
  struct Mark {
    int frame, day, night, phase;
  };
  // The phase flips on call 5000 with the alphas untouched, call 5001 makes the first step to 254
  // and 1, and 255 steps end the fade at call 5255. The second half repeats this from call 10000.
  const Mark marks[] = {{5000, 255, 0, PHASE_NIGHT_FALLING}, {5001, 254, 1, PHASE_NIGHT_FALLING},
                        {5255, 0, 255, PHASE_NIGHT_FALLING}, {10000, 0, 255, PHASE_DAY_RISING},
                        {10255, 255, 0, PHASE_DAY_RISING}};
  int frame = 0;
  for (const Mark& m : marks) {
    while (frame < m.frame) AdvanceDayNight(), ++frame;
    EXPECT_EQ(g.dayAlpha, m.day) << m.frame;
    EXPECT_EQ(g.nightAlpha, m.night) << m.frame;
    EXPECT_EQ(g.dayNightPhase, m.phase) << m.frame;
  }
}

TEST_F(Ambient, TheRoomFadesInOver127FramesAndTheArrowsBobWhileTheyFade) {
  g.roomFadeAlpha = 0;
  // Each call adds 2, so 126 calls give 252 and the next 254. The fade rests there, since one more
  // step would pass 255.
  for (int i = 0; i < 126; ++i) FadeInRoom();
  EXPECT_EQ(g.roomFadeAlpha, 252);
  FadeInRoom();
  EXPECT_EQ(g.roomFadeAlpha, 254);
  for (int i = 0; i < 10; ++i) FadeInRoom();
  EXPECT_EQ(g.roomFadeAlpha, 254);

  g.arrowAlpha = 255;
  g.arrowBob = 0.0f;
  float highest = 0.0f;
  // The bob rises 0.4 a call: 42 calls reach 16.8, and the next would be 17.2, past the limit of
  // 17, so it goes back to 0.
  for (int i = 0; i < 42; ++i) {
    FadeHintArrows();
    highest = std::max(highest, g.arrowBob);
  }
  EXPECT_NEAR(highest, 16.8f, 1e-3);
  FadeHintArrows();  // the 43rd frame passes 17 and starts again
  EXPECT_EQ(g.arrowBob, 0.0f);
  for (int i = 43; i < 255; ++i) FadeHintArrows();
  // Faded out after 255 frames, the arrows stand still where the cycle left them.
  EXPECT_EQ(g.arrowAlpha, 0);
  // A bob cycle takes 43 calls, and 255 calls make five cycles (215) plus 40 more steps, so the
  // arrows stop at 40 * 0.4 = 16. The alpha also has to stay at 0 instead of wrapping round to
  // 255.
  EXPECT_NEAR(g.arrowBob, 40 * 0.4f, 1e-3);
  FadeHintArrows();
  EXPECT_NEAR(g.arrowBob, 40 * 0.4f, 1e-3);
  EXPECT_EQ(g.arrowAlpha, 0);
}

// ---- dogs -------------------------------------------------------------------------------

class Dogs : public Ambient {
 protected:
  // Each combination of phase and direction has its own colour, so the ink alone tells which set
  // of pictures a dog was drawn from. The tick of 2 lies below the delay of 5, so a single draw
  // counts up without moving the dog.
  void SetUp() override {
    Ambient::SetUp();
    for (int f = 0; f < 8; ++f) {
      LoadBlock(SPR_DOG_DAY_RIGHT_FIRST + f, 10, 10, kRed);
      LoadBlock(SPR_DOG_DAY_LEFT_FIRST + f, 10, 10, kGreen);
      LoadBlock(SPR_DOG_NIGHT_RIGHT_FIRST + f, 10, 10, kBlue);
      LoadBlock(SPR_DOG_NIGHT_LEFT_FIRST + f, 10, 10, kMagenta);
    }
    LoadBlock(SPR_FENCE_DAY, 20, 5, kYellow);
    LoadBlock(SPR_FENCE_NIGHT, 20, 5, kCyan);
    g.dayAlpha = 255;
    g.dogY = 404;
    g.dogAX = 300, g.dogBX = 600;
    g.dogADir = g.dogBDir = 0;
    g.dogASpeed = g.dogBSpeed = 18;  // outside a re-seed's 15..17
    g.dogAFrameDelay = g.dogBFrameDelay = 5;
    g.dogAFrame = g.dogBFrame = 3;
    g.dogATick = g.dogBTick = 2;
  }
};

TEST_F(Dogs, DogRoomsRunTheirDogsBehindTheFenceAndOtherOutdoorRoomsReseedThem) {
  struct Case {
    const char* name;
    int room, area, latched, paused;
    bool runsA, runsB, fence, reseeds;
  };
  // The latch stops the dogs in room 140 but not in room 112, and the fence is drawn either way.
  // Pausing stops the dogs of a dog room and also holds back the re-seed elsewhere, so a paused
  // garden keeps its old values.
  const Case cases[] = {
      {"room 110 runs dog A", 110, AREA_GRASSLAND, 0, 0, true, false, true, false},
      {"room 112 runs both", 112, AREA_GRASSLAND, 0, 0, true, true, true, false},
      {"room 140 runs both", 140, AREA_GRASSLAND, 0, 0, true, true, true, false},
      {"room 140 after the fifth floppy", 140, AREA_GRASSLAND, 1, 0, false, false, true, false},
      {"room 112 with the rotor latched", 112, AREA_GRASSLAND, 1, 0, true, true, true, false},
      {"paused in room 112", 112, AREA_GRASSLAND, 0, 1, false, false, true, false},
      {"a garden", 50, AREA_GARDEN, 0, 0, false, false, false, true},
      {"bamboo", 50, AREA_BAMBOO, 0, 0, false, false, false, true},
      {"other grassland", 111, AREA_GRASSLAND, 0, 0, false, false, false, true},
      {"paused in a garden", 50, AREA_GARDEN, 0, 1, false, false, false, false},
      {"indoors", 50, AREA_INDOOR, 0, 0, false, false, false, false},
      {"a yard", 50, AREA_YARD, 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts positions, speeds and ticks back, as the previous row may have re-seeded or advanced
    // them.
    SetUp();
    g.currentRoom = c.room;
    g.roomArea = int8_t(c.area);
    g.heliRightRotorLatched = int8_t(c.latched);
    g.paused = int8_t(c.paused);
    DrawDogs();
    // A tick that went from 2 to 3 shows that the dog ran this frame, even though it has not
    // stepped yet.
    EXPECT_EQ(g.dogATick, c.runsA ? 3 : 2);
    EXPECT_EQ(g.dogBTick, c.runsB ? 3 : 2);
    EXPECT_EQ(FirstInk(300, 404, 310, 414).ink, c.runsA ? kRed : kNone);
    EXPECT_EQ(FirstInk(600, 404, 610, 414).ink, c.runsB ? kRed : kNone);
    EXPECT_EQ(FirstInk(0, 324, 20, 329).ink, c.fence ? kYellow : kNone);
    if (c.reseeds) {
      // The fixture's speed of 18 fails this bound, so passing it proves that a new speed was
      // drawn. Speeds, positions and delays are random, hence ranges and not exact values.
      EXPECT_LE(g.dogASpeed, 17);
      EXPECT_GE(g.dogBSpeed, 15);
      EXPECT_LE(g.dogBSpeed, 17);
      EXPECT_GE(g.dogAX, 0);
      EXPECT_LE(g.dogBX, 1000);
      EXPECT_TRUE(g.dogAFrameDelay == 5 || g.dogAFrameDelay == 6);
      EXPECT_EQ(g.dogAFrame, 3);  // frames and ticks are not re-seeded
      EXPECT_EQ(g.dogBTick, 2);
    } else {
      EXPECT_EQ(g.dogASpeed, 18);
      EXPECT_EQ(g.dogBSpeed, 18);
      EXPECT_EQ(g.dogAX, 300);  // no step yet: the tick was below the delay
      EXPECT_EQ(g.dogBX, 600);
    }
    g.paused = 0;
  }
}

TEST_F(Dogs, EachDogShowsOnlyThePictureOfThePhaseAtItsIntensity) {
  struct Case {
    int phase, dir, day, night;
    uint32_t ink;
  };
  // The phase picks the day or night picture and that picture's own alpha sets its strength. With
  // night falling, a day alpha of 255 does not help: the night picture is drawn at night alpha 0
  // and nothing shows.
  const Case cases[] = {
      {PHASE_DAY_RISING, 0, 255, 0, kRed},        {PHASE_DAY_RISING, 1, 255, 0, kGreen},
      {PHASE_NIGHT_FALLING, 0, 0, 255, kBlue},    {PHASE_NIGHT_FALLING, 1, 0, 255, kMagenta},
      {PHASE_NIGHT_FALLING, 0, 255, 0, kNone},  // night just begun: the dog fades in from 0
      {PHASE_DAY_RISING, 1, 0, 255, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " dir " << c.dir);
    SetUp();
    g.currentRoom = 110;
    g.roomArea = AREA_GRASSLAND;
    g.dayNightPhase = int8_t(c.phase);
    g.dogADir = int8_t(c.dir);
    g.dayAlpha = uint8_t(c.day);
    g.nightAlpha = uint8_t(c.night);
    DrawDogs();
    EXPECT_EQ(FirstInk(300, 404, 310, 414).ink, c.ink);
  }
}

TEST_F(Dogs, ADogStepsEveryFrameDelayFramesBarksOnItsPawFramesAndTurnsAtTheEdges) {
  SoundProbe probe;
  // Level reads 5 while this clip sounds and 0 in silence, which is how the rows below detect a
  // bark.
  probe.Load(SND_DOG, 5);
  struct Case {
    int dir, frame, x;
    int wantFrame, wantX, wantDir;
    bool barks;
  };
  // Running right, a bark comes on reaching frame 5 or 0; running left, on frame 4 or 0. The turn
  // is judged after the step and the edge itself is still inside: 1032 + 18 = 1050 runs on, 1033 +
  // 18 = 1051 turns. The edge rows use frame 1 so that no bark mixes in.
  const Case cases[] = {
      {0, 4, 300, 5, 318, 0, true},   {0, 7, 300, 0, 318, 0, true},
      {0, 3, 300, 4, 318, 0, false},
      {1, 3, 300, 4, 282, 1, true},   {1, 7, 300, 0, 282, 1, true},
      {1, 4, 300, 5, 282, 1, false},
      {0, 1, 1040, 2, 1058, 1, false},  // past 1050: turns left
      {1, 1, -140, 2, -158, 0, false},  // past -150: turns right
      {0, 1, 1033, 2, 1051, 1, false},
      {0, 1, 1032, 2, 1050, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " frame " << c.frame << " x " << c.x);
    // A bark from the row before may still be sounding and would be taken for this row's.
    SoundProbe::HaltAll();
    g.dogADir = int8_t(c.dir);
    g.dogAFrame = int8_t(c.frame);
    g.dogAX = c.x;
    // A tick equal to the delay makes the step due on this very draw. Afterwards it reads 1, not
    // 0, because the stepping frame is itself counted.
    g.dogATick = 5;
    g.currentRoom = 110;
    g.roomArea = AREA_GRASSLAND;
    DrawDogs();
    EXPECT_EQ(g.dogAFrame, c.wantFrame);
    EXPECT_EQ(g.dogAX, c.wantX);
    EXPECT_EQ(g.dogADir, c.wantDir);
    EXPECT_EQ(g.dogATick, 1);
    EXPECT_EQ(SoundProbe::Level(), c.barks ? 5 : 0);
  }

  // From a fresh tick the first step comes on the sixth frame, then one every 5 (or 6).
  for (int delay : {5, 6}) {
    g.dogAFrameDelay = uint8_t(delay);
    g.dogATick = 0;
    g.dogAX = 300;
    g.dogADir = 0;
    std::vector<int> steps;
    // With a delay of 5 the tick climbs from 0 to 5 over five draws and the sixth one steps. That
    // leaves the tick at 1, so the later steps come five draws apart, on frames 11 and 16.
    for (int frame = 1; frame <= 3 * delay + 1; ++frame) {
      const int before = g.dogAX;
      DrawDogs();
      if (g.dogAX != before) steps.push_back(frame);
    }
    EXPECT_EQ(steps, (std::vector<int>{delay + 1, 2 * delay + 1, 3 * delay + 1})) << delay;
  }

  // With sound off the dogs run on in silence.
  g.soundOn = 0;
  SoundProbe::HaltAll();
  g.dogAFrame = 4;
  g.dogADir = 0;
  // The last pass above left the delay at 6, so a tick of 9 makes a step due. Frame 4 to 5 while
  // running right would bark if sound were on.
  g.dogATick = 9;
  DrawDogs();
  EXPECT_EQ(g.dogAFrame, 5);
  EXPECT_EQ(SoundProbe::Level(), 0);
}

// ---- flyers -------------------------------------------------------------------------------

class Flyers : public Ambient {
 protected:
  void SetUp() override {
    Ambient::SetUp();
    for (int f = 0; f < 5; ++f) LoadBlock(SPR_BAT_FIRST + f, 4, 4, kBlue, SPRITE_PIXEL_MASK);
    // The 24 pictures are four kinds of six frames. All are red, so butterfly tests tell kinds
    // apart by sprite number, place or size and not by colour.
    for (int f = 0; f < 24; ++f) LoadBlock(SPR_BUTTERFLY_RED_FIRST + f, 4, 4, kRed);
    // Stands in for the player's figure in the bat sting test; it carries the same mask mode as
    // the bats it is tested against.
    LoadBlock(SPR_PLAYER_RUN_LEFT_FIRST, 100, 240, 0x808080, SPRITE_PIXEL_MASK);
  }
};

TEST_F(Flyers, BatsComeOutByNightAndButterfliesByDay) {
  struct Case {
    const char* name;
    int area, day, night;
    bool bat, butterfly;
  };
  // Flyers need an alpha above 170: at 171 they show, at 170 they do not. Underground areas have
  // bats but no butterflies. Even a blend at 171 over white brings the other channels down to
  // about 84, under FirstInk's 128, so the colours still read true.
  const Case cases[] = {
      {"garden by day", AREA_GARDEN, 255, 0, false, true},
      {"garden at night", AREA_GARDEN, 0, 255, true, false},
      {"garden at dusk", AREA_GARDEN, 171, 171, true, true},
      {"garden at 170", AREA_GARDEN, 170, 170, false, false},
      {"bamboo at night", AREA_BAMBOO, 0, 255, true, false},
      {"grassland by day", AREA_GRASSLAND, 255, 0, false, true},
      {"cave at night", AREA_CAVE, 0, 171, true, false},
      {"cellar at night", AREA_CELLAR, 255, 255, true, false},
      {"vault at 170", AREA_VAULT, 255, 170, false, false},
      {"cave by day", AREA_CAVE, 255, 0, false, false},
      {"indoors", AREA_INDOOR, 255, 255, false, false},
      {"yard", AREA_YARD, 255, 255, false, false},
      {"sky", AREA_SKY, 255, 255, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g.roomArea = int8_t(c.area);
    g.dayAlpha = uint8_t(c.day);
    g.nightAlpha = uint8_t(c.night);
    g.batCount = 1;
    // The creature lists are filled from index 1, and the count is also the highest index in use.
    g.batX[1] = 100, g.batBaseY[1] = 100, g.batFrame[1] = 1;
    g.butterflyCount = 1;
    g.butterflyX[1] = 600, g.butterflyY[1] = 400, g.butterflyKind[1] = 1, g.butterflyFrame[1] = 1;
    g.butterflySize[1] = 4;
    // Both draw calls run for each row, so the row checks their combined result: kNone means that
    // neither of them drew the creature.
    DrawFlyers();
    DrawNightBats();
    EXPECT_EQ(FirstInk(0, 0, 300, 300).ink, c.bat ? kBlue : kNone);
    EXPECT_EQ(FirstInk(500, 300, 800, 500).ink, c.butterfly ? kRed : kNone);
  }
}

TEST_F(Flyers, BatsAndButterfliesFlyOnTheirWaves) {
  g.dayAlpha = g.nightAlpha = 255;
  // Bat: y = round(sin(x * 0.02) * 24 + base).
  g.batCount = 1;
  // At x 300 the wave is sin(6) * 24, about -6.7, so the bat flies at 100 - 6.7, rounded to 93.
  g.batX[1] = 300, g.batBaseY[1] = 100, g.batFrame[1] = 3;
  DrawFlyers();
  EXPECT_EQ(FirstInk(), (Spot{300, 93, kBlue}));

  // Butterflies: 0.03 for the red kind, 0.02 for the others; 24 high on the later frames
  // of the first two kinds, 25 otherwise.
  struct Case {
    int kind, frame, x, y;
  };
  // For the red kind at x 150, sin(4.5) is about -0.978: on frame 1 the height of 25 gives 275.6,
  // so 276, and on frame 2 the height of 24 gives 276.5, so 277. The x values are chosen so that a
  // wrong height or wave length changes the rounded y.
  const Case cases[] = {{1, 1, 150, 276}, {1, 2, 150, 277}, {2, 1, 150, 304}, {2, 3, 150, 303},
                        {3, 4, 150, 304}, {4, 1, 150, 304}, {1, 1, 60, 324},  {1, 3, 60, 323},
                        {3, 2, 60, 323}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.frame << " x " << c.x);
    Clear();
    // The bat of the first part would otherwise fly higher than the butterfly and be the ink that
    // FirstInk finds.
    g.batCount = 0;
    g.butterflyCount = 1;
    g.butterflyKind[1] = int8_t(c.kind);
    g.butterflyFrame[1] = int8_t(c.frame);
    g.butterflyX[1] = c.x;
    g.butterflyY[1] = 300;
    g.butterflySize[1] = 4;
    DrawFlyers();
    EXPECT_EQ(FirstInk(), (Spot{c.x, c.y, kRed}));
  }
}

TEST_F(Flyers, ButterfliesOfOneKindShareTheSizeOfTheHighestNumbered) {
  g.dayAlpha = 255;
  g.butterflyCount = 3;
  // Entry 0 is a filler, as the lists start at 1. Butterflies 1 and 3 share kind 2 with sizes 20
  // and 40; the later one wins, so both end at 40.
  const int kinds[] = {0, 2, 3, 2};
  const int sizes[] = {0, 20, 30, 40};
  for (int i = 1; i <= 3; ++i) {
    g.butterflyKind[i] = int8_t(kinds[i]);
    g.butterflyFrame[i] = 1;
    g.butterflyX[i] = 100 * i;
    g.butterflyY[i] = 300;
    g.butterflySize[i] = sizes[i];
  }
  DrawFlyers();
  // Display size belongs to the sprite, not to the single butterfly, which is why one kind cannot
  // show two sizes at once.
  for (const harness::SpriteInfo& s : harness::SpritesInUse()) {
    if (s.number >= SPR_BUTTERFLY_BLUE_FIRST && s.number < SPR_BUTTERFLY_CYAN_FIRST) {
      EXPECT_EQ(s.displayWidth, 40) << s.number;
      EXPECT_EQ(s.displayHeight, 40) << s.number;
    } else if (s.number >= SPR_BUTTERFLY_CYAN_FIRST && s.number < SPR_BUTTERFLY_YELLOW_FIRST) {
      EXPECT_EQ(s.displayWidth, 30) << s.number;
    } else if (s.number >= SPR_BUTTERFLY_RED_FIRST && s.number < SPR_BUTTERFLY_BLUE_FIRST) {
      EXPECT_EQ(s.displayWidth, 4) << s.number;  // no red one flies: left as loaded
    }
  }
  // This frame drew them as loaded; the next shows both blue ones at 40.
  Clear();
  DrawFlyers();
  int blueWide = 0;  // the first blue one sits at (100, 323)
  // Row 340 crosses a block 40 high that starts at 323 but would miss one still 4 high. The scan
  // ends at x 159, well before the other blue butterfly at 300.
  for (int x = 90; x < 160; ++x) blueWide += harness::BackBufferPixel(x, 340) != 0xFFFFFF;
  EXPECT_EQ(blueWide, 40);
}

// Bats sting only underground at night, one energy a frame each, shield or not.
TEST_F(Flyers, NightBatsStingTheStandingShapeUnderground) {
  struct Case {
    const char* name;
    int area, night, shield, batX, batBaseY;
    int loss;
  };
  // The player's block covers x 500..599, y 350..589; bat 1's y is round(sin(x*0.02)*24+base).
  const Case cases[] = {
      {"cave at night, on the player", AREA_CAVE, 255, 0, 550, 400, 1},
      {"vault at 171 with the shield", AREA_VAULT, 171, 1, 550, 400, 1},
      {"cellar at 170", AREA_CELLAR, 170, 0, 550, 400, 0},
      {"cave at night, far off", AREA_CAVE, 255, 0, 800, 400, 0},
      {"garden at night, on the player", AREA_GARDEN, 255, 0, 550, 400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.roomArea = int8_t(c.area);
    g.nightAlpha = uint8_t(c.night);
    g.shieldActive = int8_t(c.shield);
    g.playerX = 500, g.playerY = 350, g.playerEnergy = 300;
    g.batCount = 1;
    g.batX[1] = c.batX, g.batBaseY[1] = c.batBaseY, g.batFrame[1] = 4;
    HurtByNightBats();
    EXPECT_EQ(g.playerEnergy, 300 - c.loss);
  }

  // The wave counts: at x 550 a bat flies 24 above its base, so base 371 just grazes the
  // player's top row and base 370 passes over him; x 596 grazes his right side, 600 misses.
  g.roomArea = AREA_CAVE;
  g.nightAlpha = 255;
  g.playerEnergy = 300;
  g.batCount = 4;
  // The bat is 4 pixels high: base 371 puts it on rows 347 to 350 and touches the player's top
  // row, while base 370 puts it on rows 346 to 349, just above him.
  g.batX[1] = 550, g.batBaseY[1] = 371;
  g.batX[2] = 550, g.batBaseY[2] = 370;
  g.batX[3] = 600, g.batBaseY[3] = 450;
  g.batX[4] = 596, g.batBaseY[4] = 450;
  HurtByNightBats();
  // Bats 1 and 4 touch the player and take one energy each; bats 2 and 3 miss him by a single
  // pixel.
  EXPECT_EQ(g.playerEnergy, 298);
}

// ---- movement ------------------------------------------------------------------------------

TEST_F(Ambient, LeavesFallAndFadeOnlyInYardsAndStartAgainWithTheirKind) {
  struct Case {
    int y, speed, wantY, wantAlpha;
  };
  // Alpha from the new y: about 209 at the top, 43 at the bottom, low 8 bits above the top.
  const Case cases[] = {{-2, 2, 0, 209}, {605, 2, 607, 43}, {-1002, 3, -999, 227},
                        {765, 3, 768, 255}, {767, 3, 770, 254}};
  g.roomArea = AREA_YARD;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    g.leafCount = 1;
    // The alpha of 1 is a marker that no row expects, so a leaf whose alpha was not worked out
    // again would show. The low 8 bits explain the odd values: 483 above the screen is kept as 483
    // - 256 = 227, and -1 at y 768 becomes 255.
    g.leafY[1] = c.y, g.leafSpeed[1] = c.speed, g.leafX[1] = 40, g.leafAlpha[1] = 1;
    g.leafFlipTick = 0;
    MoveFlyingLife();
    EXPECT_EQ(g.leafY[1], c.wantY);
    EXPECT_EQ(g.leafAlpha[1], c.wantAlpha);
    EXPECT_EQ(g.leafX[1], 40);
  }

  // Below 768 it starts again high above with a new x, speed and sway, its kind and alpha kept.
  for (int trial = 0; trial < 50; ++trial) {
    // The limit is tested before the move: a leaf at 767 above still went on to 770, while one at
    // 769 starts again at once. The x, speed and sway set here lie outside their valid ranges, so
    // a field left unchanged fails its check. Fifty trials are run because the new values are
    // random.
    g.leafY[1] = 769, g.leafKind[1] = 2, g.leafAlpha[1] = 77, g.leafX[1] = 5000;
    g.leafSpeed[1] = 99, g.leafSway[1] = 9;
    // Without this the ninth call would turn the leaves over and break the check that the kind is
    // kept.
    g.leafFlipTick = 0;
    MoveFlyingLife();
    EXPECT_GE(g.leafY[1], -2300);
    EXPECT_LE(g.leafY[1], -1000);
    EXPECT_GE(g.leafX[1], 1);
    EXPECT_LE(g.leafX[1], 1023);
    EXPECT_GE(g.leafSpeed[1], 1);
    EXPECT_LE(g.leafSpeed[1], 3);
    EXPECT_TRUE(g.leafSway[1] == 0 || g.leafSway[1] == 1);
    EXPECT_EQ(g.leafKind[1], 2);
    EXPECT_EQ(g.leafAlpha[1], 77);
  }

  // Every ninth frame all leaves turn over.
  g.leafCount = 2;
  g.leafKind[1] = 1, g.leafKind[2] = 2;
  // High enough that nine moves cannot bring a leaf to the bottom, so a change of kind can only
  // come from the flip.
  g.leafY[1] = g.leafY[2] = -2000;
  g.leafFlipTick = 0;
  for (int i = 0; i < 8; ++i) MoveFlyingLife();
  EXPECT_EQ(g.leafKind[1], 1);
  MoveFlyingLife();
  EXPECT_EQ(g.leafKind[1], 2);
  EXPECT_EQ(g.leafKind[2], 1);
  EXPECT_EQ(g.leafFlipTick, 0);

  // Outside a yard they hang where they are.
  for (int area : {AREA_INDOOR, AREA_GARDEN, AREA_CAVE, AREA_SKY}) {
    g.roomArea = int8_t(area);
    // Leaf 1 still has the speed of 1 to 3 from its last restart, so it would move here if the
    // area did not hold it.
    const int32_t y = g.leafY[1];
    MoveFlyingLife();
    EXPECT_EQ(g.leafY[1], y) << area;
  }
}

TEST_F(Ambient, LeavesSwayOnASineOrACosine) {
  LoadBlock(SPR_LEAF_FIRST, 4, 4, kRed);
  LoadBlock(SPR_LEAF_FIRST + 1, 4, 4, kGreen);
  g.roomArea = AREA_YARD;
  g.leafCount = 1;
  g.leafX[1] = 500, g.leafY[1] = 50, g.leafAlpha[1] = 255;
  g.leafSway[1] = 0, g.leafKind[1] = 1;
  DrawLeaves();
  // Sway shifts x alone; y stays 50. At this height sway 0 moves the leaf 24 to the right and sway
  // 1 moves it 13, so leaves of the two sorts do not swing in step. Kind 1 takes the first leaf
  // picture and kind 2 the second.
  EXPECT_EQ(FirstInk(), (Spot{524, 50, kRed}));
  Clear();
  g.leafSway[1] = 1, g.leafKind[1] = 2;
  DrawLeaves();
  EXPECT_EQ(FirstInk(), (Spot{513, 50, kGreen}));
  Clear();
  g.roomArea = AREA_GARDEN;
  DrawLeaves();
  EXPECT_EQ(FirstInk().ink, kNone);
}

TEST_F(Ambient, BatsAndButterfliesFlyInEveryRoomAndFlapOnTheirCounters) {
  for (int area : {AREA_INDOOR, AREA_CAVE, AREA_YARD, AREA_GARDEN}) {
    SCOPED_TRACE(area);
    g.roomArea = int8_t(area);
    g.batCount = 2;
    g.batX[1] = 100, g.batSpeed[1] = 3;
    // At -401 the bat has left the screen on the left, so it starts again at 1200 or more, beyond
    // the 1024 pixels of the screen, and flies in from the right with a new height.
    g.batX[2] = -401, g.batSpeed[2] = 1;
    g.butterflyCount = 2;
    g.butterflyX[1] = 100, g.butterflySpeed[1] = 2, g.butterflyKind[1] = 3;
    g.butterflyX[2] = -401, g.butterflySpeed[2] = 1, g.butterflyKind[2] = 3;
    // A size of 0 and a flap delay of 0 lie outside the ranges a restart draws from, so both
    // checks below show that new values were set.
    g.butterflySize[2] = 0;
    g.butterflyFlapDelay = 0;
    MoveFlyingLife();
    EXPECT_EQ(g.batX[1], 97);
    EXPECT_GE(g.batX[2], 1200);
    EXPECT_LE(g.batX[2], 4000);
    EXPECT_GE(g.batBaseY[2], 0);
    EXPECT_LE(g.batBaseY[2], 400);
    EXPECT_EQ(g.butterflyX[1], 98);
    EXPECT_GE(g.butterflyX[2], 1200);
    EXPECT_GE(g.butterflyY[2], 300);
    EXPECT_LE(g.butterflyY[2], 500);
    EXPECT_GE(g.butterflySize[2], 15);
    EXPECT_LE(g.butterflySize[2], 50);
    EXPECT_GE(g.butterflyFlapDelay, 1);
    EXPECT_LE(g.butterflyFlapDelay, 7);
  }

  // Bat wings change every fifth frame, 1 to 5 and round.
  g.batCount = 1;
  // From x 3000 the bat cannot reach the left edge within these calls, so no restart interferes
  // with the frames. The first change comes on the fifth call, hence four 4s and then runs of
  // five.
  g.batX[1] = 3000, g.batFrame[1] = 4;
  g.batFlapTick = 0;
  std::vector<int> frames;
  for (int i = 0; i < 15; ++i) {
    MoveFlyingLife();
    frames.push_back(g.batFrame[1]);
  }
  EXPECT_EQ(frames, (std::vector<int>{4, 4, 4, 4, 5, 5, 5, 5, 5, 1, 1, 1, 1, 1, 2}));

  // Until the first butterfly of the run starts again the delay is 0: wings change every
  // frame; afterwards every delay frames, 6 round to 1.
  g.butterflyCount = 1;
  g.butterflyX[1] = 3000, g.butterflySpeed[1] = 1, g.butterflyFrame[1] = 5;
  g.butterflyFlapDelay = 0;
  g.butterflyFlapTick = 0;
  frames.clear();
  for (int i = 0; i < 3; ++i) {
    MoveFlyingLife();
    frames.push_back(g.butterflyFrame[1]);
  }
  EXPECT_EQ(frames, (std::vector<int>{6, 1, 2}));
  // The run goes on from frame 2. With a delay of 3 the wings change on the third and sixth calls,
  // so 2 shows twice, 3 three times and then 4.
  g.butterflyFlapDelay = 3;
  g.butterflyFlapTick = 0;
  frames.clear();
  for (int i = 0; i < 6; ++i) {
    MoveFlyingLife();
    frames.push_back(g.butterflyFrame[1]);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 2, 3, 3, 3, 4}));
}

TEST_F(Ambient, CloudsDriftAndShowOnlyUnderOpenSky) {
  LoadBlock(SPR_CLOUD_DAY_FIRST, 4, 4, kRed);
  LoadBlock(SPR_CLOUD_DAY_FIRST + 1, 4, 4, kRed);
  LoadBlock(SPR_CLOUD_DAY_FIRST + 2, 4, 4, kRed);
  LoadBlock(SPR_CLOUD_NIGHT_FIRST, 4, 4, kBlue);
  LoadBlock(SPR_CLOUD_NIGHT_FIRST + 1, 4, 4, kBlue);
  LoadBlock(SPR_CLOUD_NIGHT_FIRST + 2, 4, 4, kBlue);
  struct Case {
    int area;
    bool shown;
  };
  // Bamboo has bats at night but shows no clouds, so the areas with clouds are not the areas with
  // flyers. Where clouds are hidden they also stand still.
  const Case cases[] = {{AREA_GARDEN, true}, {AREA_GRASSLAND, true}, {AREA_SKY, true},
                        {AREA_INDOOR, false}, {AREA_BAMBOO, false}, {AREA_YARD, false},
                        {AREA_CAVE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    Clear();
    g.roomArea = int8_t(c.area);
    g.dayAlpha = 255, g.nightAlpha = 0;
    // Layer 1 uses the day pictures and layer 8 the night ones. They sit in separate windows, so
    // each can be checked without the other.
    g.cloudCount1 = 1, g.cloud1X[1] = 100, g.cloud1Y[1] = 10, g.cloud1Speed[1] = 2;
    g.cloudCount8 = 1, g.cloud8X[1] = 300, g.cloud8Y[1] = 80, g.cloud8Speed[1] = 3;
    g.cloudCount2 = g.cloudCount3 = g.cloudCount7 = 0;
    // This cloud starts past the left edge, so it adds no ink; it is there to check that a cloud
    // which has drifted out starts again on the right.
    g.cloudCount6 = 1, g.cloud6X[1] = -401;
    DrawClouds();
    EXPECT_EQ(FirstInk(0, 0, 200, 50).ink, c.shown ? kRed : kNone);
    EXPECT_EQ(FirstInk(200, 50, 400, 100).ink, kNone);  // the night layer at nightAlpha 0
    MoveFlyingLife();
    EXPECT_EQ(g.cloud1X[1], c.shown ? 98 : 100);
    EXPECT_EQ(g.cloud8X[1], c.shown ? 297 : 300);
    if (c.shown) {
      EXPECT_GE(g.cloud6X[1], 1200);
      EXPECT_LE(g.cloud6Y[1], 30);
    } else {
      EXPECT_EQ(g.cloud6X[1], -401);
    }
  }
  // By night the night layers show and the day ones fade out.
  Clear();
  g.roomArea = AREA_SKY;
  // The last row was a cave, where nothing moves, so the two clouds still stand at x 100 and 300
  // inside the windows searched below.
  g.dayAlpha = 0, g.nightAlpha = 255;
  DrawClouds();
  EXPECT_EQ(FirstInk(0, 0, 200, 50).ink, kNone);
  EXPECT_EQ(FirstInk(200, 50, 400, 100).ink, kBlue);
}

// ---- floor creatures ---------------------------------------------------------------------

TEST_F(Ambient, FloorCreaturesAnimateAndAreDrawnByTheirFrames) {
  // The frame number is not a plain offset into the pictures. Scorpion frame 1 shows the first
  // picture and frame 0 the second. Spider frames 0 to 4 show pictures 1, 2, 3, 2, 1, so the legs
  // swing out and back.
  LoadBlock(SPR_SCORPION_FIRST, 4, 4, kRed);
  LoadBlock(SPR_SCORPION_FIRST + 1, 4, 4, kGreen);
  LoadBlock(SPR_SPIDER_FIRST, 4, 4, kBlue);
  LoadBlock(SPR_SPIDER_FIRST + 1, 4, 4, kYellow);
  LoadBlock(SPR_SPIDER_FIRST + 2, 4, 4, kCyan);
  const int room = g.currentRoom;
  g.roomScorpionsOn[room] = 1, g.roomScorpionCount[room] = 1;
  g.roomSpidersOn[room] = 1, g.roomSpiderCount[room] = 1;
  // The tick has to pass the delay, not just reach it: with a delay of 2 it counts 1, 2, 3 and
  // flips on the third move. With a delay of 0 the first count already passes, so the spider
  // changes on each move.
  g.scorpionFrame[1] = 1, g.scorpionFrameDelay[1] = 2, g.scorpionTick[1] = 0;
  g.spiderFrame[1] = 0, g.spiderFrameDelay[1] = 0, g.spiderTick[1] = 0;
  g.scorpionX[1] = 100, g.scorpionY[1] = 500;
  g.spiderX[1] = 600, g.spiderY[1] = 100;

  std::vector<int> scorpion, spider;
  std::vector<uint32_t> scorpionInk, spiderInk;
  for (int i = 0; i < 6; ++i) {
    Clear();
    // Drawing comes before moving, so an ink belongs to the frame recorded one turn earlier:
    // scorpion frames 1, 1, 1, 0, 0, 0 are drawn while 1, 1, 0, 0, 0, 1 are recorded.
    DrawFloorCreatures();
    scorpionInk.push_back(FirstInk(0, 450, 300, 600).ink);
    spiderInk.push_back(FirstInk(500, 0, 700, 200).ink);
    MoveAmbientLife();
    scorpion.push_back(g.scorpionFrame[1]);
    spider.push_back(g.spiderFrame[1]);
  }
  // The scorpion flips when its tick passes its delay: every third frame here.
  EXPECT_EQ(scorpion, (std::vector<int>{1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(scorpionInk, (std::vector<uint32_t>{kRed, kRed, kRed, kGreen, kGreen, kGreen}));
  // The spider with delay 0 changes every frame: 0 only to start, then 1, 2, 3, 4, 1.
  EXPECT_EQ(spider, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(spiderInk, (std::vector<uint32_t>{kBlue, kYellow, kCyan, kYellow, kBlue, kYellow}));

  // Scorpions show at 36 by 50 from the frame after their first draw.
  for (const harness::SpriteInfo& s : harness::SpritesInUse()) {
    if (s.number == SPR_SCORPION_FIRST || s.number == SPR_SCORPION_FIRST + 1) {
      EXPECT_EQ(s.displayWidth, 36);
      EXPECT_EQ(s.displayHeight, 50);
    }
  }

  // A room whose slots are off neither draws nor moves its lists.
  g.roomScorpionsOn[room] = 0;
  g.roomSpidersOn[room] = 0;
  Clear();
  DrawFloorCreatures();
  MoveAmbientLife();
  EXPECT_EQ(FirstInk().ink, kNone);
  // One more move would have made the spider's frame 3 and the scorpion's tick 1, so the old
  // values show that both lists were skipped.
  EXPECT_EQ(g.spiderFrame[1], 2);
  EXPECT_EQ(g.scorpionTick[1], 0);
}

TEST_F(Ambient, ScorpionsAndSpidersStingWithinTenPixelsUnlessThePlayerJumps) {
  struct Case {
    const char* name;
    int scorpions, spiders;  // in reach at x 400; others sit at x 0
    int playerX, action, shield;
    int loss;
  };
  // Reach is a horizontal distance below 10 on either side. A creature in reach takes 3 energy, or
  // 2 with the shield, and the losses add up: three spiders cost 9, or 6 when shielded. Jumping
  // avoids the sting but ducking to search does not.
  const Case cases[] = {
      {"9 pixels off", 1, 0, 409, ST_IDLE, 0, 3},
      {"9 pixels the other side", 1, 0, 391, ST_RUN_LEFT, 0, 3},
      {"10 pixels off", 1, 0, 410, ST_IDLE, 0, 0},
      {"with the shield", 1, 0, 400, ST_IDLE, 1, 2},
      {"jumping left", 1, 0, 400, ST_JUMP_LEFT, 0, 0},
      {"jumping right", 0, 1, 400, ST_JUMP_RIGHT, 0, 0},
      {"ducking to search", 0, 1, 400, ST_SEARCH_LEFT, 0, 3},
      {"three spiders", 0, 3, 405, ST_IDLE, 0, 9},
      {"three spiders and the shield", 0, 3, 405, ST_IDLE, 1, 6},
      {"two scorpions and a spider", 2, 1, 400, ST_PUNCH_RIGHT, 0, 9},
  };
  const int room = g.currentRoom;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.roomScorpionsOn[room] = c.scorpions > 0, g.roomScorpionCount[room] = 3;
    g.roomSpidersOn[room] = c.spiders > 0, g.roomSpiderCount[room] = 3;
    for (int i = 1; i <= 3; ++i) {
      // The count stays at 3 in each row, and the creatures not wanted are put at x 0, far out of
      // reach of the player near 400.
      g.scorpionX[i] = i <= c.scorpions ? 400 : 0;
      g.spiderX[i] = i <= c.spiders ? 400 : 0;
      g.scorpionY[i] = g.spiderY[i] = 5000;  // heights do not matter
    }
    g.playerX = c.playerX;
    g.playerAction = uint8_t(c.action);
    g.shieldActive = int8_t(c.shield);
    g.playerEnergy = 300;
    HurtByHazards();
    EXPECT_EQ(g.playerEnergy, 300 - c.loss);
  }
  // A room without the slot costs nothing, whatever its lists still hold.
  g.roomScorpionsOn[room] = 0, g.roomSpidersOn[room] = 0;
  // The last row left two scorpions and a spider at x 400, so this would cost 9 if the room's
  // switches were ignored.
  g.playerX = 400, g.playerAction = ST_IDLE, g.playerEnergy = 300;
  HurtByHazards();
  EXPECT_EQ(g.playerEnergy, 300);
}

}  // namespace
