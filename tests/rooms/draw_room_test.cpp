// The room scene on read-back pixels, with small pictures of our own in place of the real ones.
#include <gtest/gtest.h>

#include <vector>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "rooms/rooms.h"

namespace {

using fixtures::Rgb;
using fixtures::Rgba;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;    // r 255
constexpr uint32_t kBlue = 0xFF0000;   // b 255
constexpr uint32_t kGreen = 0x00FF00;  // g 255

// The pure colour a pixel is nearest to, so a draw at 254 still reads as its colour.
uint32_t Hue(uint32_t px) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16})
    if (((px >> shift) & 0xFF) > 200) out |= 0xFFu << shift;
  return out;
}

// A solid w x h picture of one colour (alpha 255).
void LoadSolid(int sprite, int w, int h, uint32_t rgb, int mode = SPRITE_ALPHA) {
  fixtures::Load(sprite, w, h, std::vector<uint32_t>(size_t(w) * h, rgb | 0xFF000000u), mode);
}

class RoomScene : public fixtures::Screen {
 protected:
  void SetUp() override {
    fixtures::Screen::SetUp();
    ResetGlobalState();
  }
  void TearDown() override {
    ResetGlobalState();
    fixtures::Screen::TearDown();
  }
  static void Draw(int room) {
    g.currentRoom = room;
    ClearBackBuffer(int32_t(kWhite));
    DrawRoom();
  }
};

TEST_F(RoomScene, DayAndNightPairCrossFadesOverWhite) {
  // Room 2: day picture 1003, night picture 1004.
  LoadSolid(SPR_BACKGROUND_FIRST + 2, 16, 16, kRed);
  LoadSolid(SPR_BACKGROUND_FIRST + 3, 16, 16, kBlue);
  struct Case {
    int day, night;
    uint32_t expected;
  };
  const Case cases[] = {
      {255, 0, kRed},
      {0, 0, kWhite},
      {0, 255, kBlue},
      {255, 255, kBlue},  // the night picture lies over the day one
  };
  for (const Case& c : cases) {
    g.dayAlpha = uint8_t(c.day);
    g.nightAlpha = uint8_t(c.night);
    Draw(2);
    EXPECT_EQ(At(8, 8), c.expected) << c.day << "/" << c.night;
  }
  // Half way, white shows through the day picture.
  g.dayAlpha = 128;
  g.nightAlpha = 0;
  Draw(2);
  const uint32_t half = At(8, 8);
  EXPECT_EQ(half & 0xFF, 255u);
  EXPECT_GT((half >> 8) & 0xFF, 100u);
  EXPECT_LT((half >> 8) & 0xFF, 140u);
}

TEST_F(RoomScene, SinglePictureFadesInWithTheRoom) {
  LoadSolid(SPR_BACKGROUND_FIRST + 10, 16, 16, kBlue);  // room 6: picture 1011
  g.dayAlpha = 255;  // a pair's intensity has no say in a single-picture room
  g.roomFadeAlpha = 0;
  Draw(6);
  EXPECT_EQ(At(8, 8), kWhite);
  g.roomFadeAlpha = 254;
  Draw(6);
  // Drawn at 254, one part in 255 of the white still shows.
  EXPECT_EQ(At(8, 8) >> 16, 255u);
  EXPECT_LE(At(8, 8) & 0xFF, 1u);
}

TEST_F(RoomScene, OfficeShowsItsThanksOnceAnyBonusIsTaken) {
  LoadSolid(SPR_BACKGROUND_FIRST + 29, 16, 16, kRed);   // 1030
  LoadSolid(SPR_BACKGROUND_FIRST + 37, 16, 16, kBlue);  // 1038
  g.roomFadeAlpha = 255;
  Draw(27);
  EXPECT_EQ(At(8, 8), kRed);
  g.specialBonusTaken = 1;
  Draw(27);
  EXPECT_EQ(At(8, 8), kBlue);
}

TEST_F(RoomScene, LampsFollowTheirConditions) {
  LoadSolid(SPR_LAMP_GREEN, 40, 20, kGreen);
  LoadSolid(SPR_LAMP_RED, 40, 20, kRed);
  struct Case {
    const char* what;
    int room, x, y;
    int floppies;
    int8_t key142, key131;
    uint32_t expected;
  };
  const Case cases[] = {
      {"room 14 without a floppy", 14, 147, 329, 0, 0, 0, kRed},
      {"room 14 with one", 14, 147, 329, 1, 0, 0, kGreen},
      {"room 39 with one", 39, 148, 329, 1, 0, 0, kRed},
      {"room 39 with two", 39, 148, 329, 2, 0, 0, kGreen},
      {"room 117 without the key", 117, 747, 326, 8, 0, 1, kRed},
      {"room 117 with the key of 142", 117, 747, 326, 0, 1, 0, kGreen},
      {"room 123 without the key", 123, 510, 341, 8, 1, 0, kRed},
      {"room 123 with the key of 131", 123, 510, 341, 0, 0, 1, kGreen},
  };
  for (const Case& c : cases) {
    g.floppyCount = int8_t(c.floppies);
    g.key142 = c.key142;
    g.key131 = c.key131;
    Draw(c.room);
    EXPECT_EQ(Hue(At(c.x + 20, c.y + 10)), c.expected) << c.what;
    EXPECT_EQ(At(c.x - 1, c.y + 10), kWhite) << c.what;
    EXPECT_EQ(At(c.x + 20, c.y - 1), kWhite) << c.what;
  }
  // Room 39's lamp is drawn at 254, so a trace of white remains.
  g.floppyCount = 2;
  Draw(39);
  EXPECT_NE(At(168, 339), kGreen);
  EXPECT_EQ(At(168, 339) & 0xFF00, 0xFF00u);
}

TEST_F(RoomScene, ArrowsBobFromTheirBaseHeights) {
  LoadSolid(SPR_ARROW_UP, 21, 46, kRed);
  LoadSolid(SPR_ARROW_DOWN, 21, 46, kBlue);
  g.arrowAlpha = 255;
  struct Case {
    const char* what;
    int room, x;
    float bob;
    int topUp;    // top row of the up arrow, or -1
    int topDown;  // top row of the down arrow, or -1
  };
  const Case cases[] = {
      {"up at rest", 14, 156, 0.0f, 280, -1},
      {"up at its highest", 14, 156, 16.8f, 263, -1},
      {"up on a tie rounds to even", 14, 156, 0.5f, 280, -1},
      {"up just past a tie", 14, 156, 1.5f, 278, -1},
      {"down at rest", 15, 156, 0.0f, -1, 351},
      {"down at its lowest", 15, 156, 16.8f, -1, 368},
      {"down on a tie rounds to even", 15, 156, 0.5f, -1, 352},
      {"right-hand up arrow", 19, 888, 4.0f, 276, -1},
      {"cave up arrow", 102, 967, 0.0f, 280, -1},
  };
  for (const Case& c : cases) {
    g.arrowBob = c.bob;
    Draw(c.room);
    const int top = c.topUp >= 0 ? c.topUp : c.topDown;
    const uint32_t colour = c.topUp >= 0 ? kRed : kBlue;
    EXPECT_EQ(At(c.x + 10, top), colour) << c.what;
    EXPECT_EQ(At(c.x + 10, top - 1), kWhite) << c.what;
    EXPECT_EQ(At(c.x + 10, top + 45), colour) << c.what;
    EXPECT_EQ(At(c.x + 10, top + 46), kWhite) << c.what;
  }
  // Room 39 has a lamp and two down arrows; room 47 two up arrows.
  g.arrowBob = 0.0f;
  Draw(39);
  EXPECT_EQ(At(166, 351), kBlue);
  EXPECT_EQ(At(166, 445), kBlue);  // the low one, 400 to 445
  Draw(47);
  EXPECT_EQ(At(166, 231), kRed);
  EXPECT_EQ(At(166, 325), kRed);
  // Faded out, the arrows are drawn but not seen.
  g.arrowAlpha = 0;
  Draw(14);
  EXPECT_EQ(At(166, 300), kWhite);
}

TEST_F(RoomScene, ParkedHelicopterShowsLastFramesTilt) {
  // Still picture green, rotor frame 2 a red bar 60 x 4 that a 90 degree tilt stands upright.
  LoadSolid(SPR_HELI_RIGHT_FIRST, 60, 4, kGreen);
  LoadSolid(SPR_HELI_RIGHT_FIRST + 2, 60, 4, kRed);
  g.heliRightX = 100;
  g.heliRightY = 200;
  g.heliRightTilt = 90.0f;

  g.heliRightRotor = 0;
  Draw(140);
  Draw(140);
  EXPECT_EQ(At(105, 201), kGreen);  // still and upright, whatever the tilt

  g.heliRightTilt = 0.0f;  // upright rotor frames again
  Draw(140);
  g.heliRightTilt = 90.0f;
  g.heliRightRotor = 2;
  Draw(140);
  EXPECT_EQ(At(105, 201), kRed);  // the tilt set last frame: upright
  Draw(140);
  EXPECT_EQ(At(105, 201), kWhite);  // now turned about its centre (130, 202)
  EXPECT_EQ(At(130, 180), kRed);
}

TEST_F(RoomScene, EntrySetUpRunsOnTheFirstFrameOnly) {
  g.roomFadeAlpha = 254;
  g.roomJustEntered = 1;
  g.leftRoom = 99;
  Draw(8);
  EXPECT_EQ(g.roomJustEntered, 0);
  EXPECT_EQ(g.leftRoom, 7);
  EXPECT_EQ(g.rightRoom, 4);

  g.leftRoom = 99;
  Draw(8);  // already entered
  EXPECT_EQ(g.leftRoom, 99);

  LoadSolid(SPR_BACKGROUND_FIRST, 16, 16, kRed);
  for (int room : {0, 165, -3}) {
    g.roomJustEntered = 1;
    g.dayAlpha = 255;
    Draw(room);
    EXPECT_EQ(g.roomJustEntered, 1) << room;
    EXPECT_EQ(Count(kWhite, 0, 0, 1024, 608), 1024 * 608) << room;
  }
}

TEST_F(RoomScene, VaseFadesInWithItsRoom) {
  LoadSolid(SPR_VASE, 36, 64, kRed);
  g.roomFadeAlpha = 0;
  Draw(20);
  EXPECT_EQ(At(50, 300), kWhite);
  g.roomFadeAlpha = 255;
  Draw(20);
  EXPECT_EQ(At(36, 279), kRed);
  EXPECT_EQ(At(71, 342), kRed);
  EXPECT_EQ(At(72, 342), kWhite);
}

}  // namespace
