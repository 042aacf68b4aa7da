// Contact between the player and the guard on small pixel masks, the hit sounds' spacing,
// and what is drawn for the guard, its knife and the player's shuriken.
#include <gtest/gtest.h>

#include <vector>

#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/gfx_fixtures.h"
#include "play/guard.h"
#include "play/play_fixture.h"
#include "shell/reset.h"

namespace {

using fixtures::Rgba;
using play_test::SoundProbe;

// Sets the globals that describe one guard and the player, calls ResolveGuardContact or
// DrawGuardAndProjectiles directly, and checks energies, sound levels, pixels or sprite angles. No
// game loop runs, so the tests themselves move the frame counter and choose the guard's mode and
// frame. The masks are simple blocks whose overlap can be worked out from the x positions alone.
constexpr int kRoom = 10;
constexpr uint32_t kClear = Rgba(0, 0, 0, 0);
constexpr uint32_t kSolid = Rgba(255, 255, 255);

class GuardContact : public fixtures::Screen {
 protected:
  void SetUp() override {
    fixtures::Screen::SetUp();
    ResetGlobalState();
    ResetGame();
    // The player's shape: a solid 100 x 240 block. The guard's: 100 x 250 with its left
    // 40 columns clear, so boxes can overlap where no pixels touch.
    fixtures::Load(SPR_PLAYER_RUN_LEFT_FIRST, 100, 240, std::vector<uint32_t>(100 * 240, kSolid),
                   SPRITE_PIXEL_MASK);
    std::vector<uint32_t> guard(100 * 250);
    for (int y = 0; y < 250; ++y) {
      for (int x = 0; x < 100; ++x) guard[size_t(y) * 100 + x] = x < 40 ? kClear : kSolid;
    }
    fixtures::Load(SPR_GUARD_BLUE_FIRST, 100, 250, guard, SPRITE_PIXEL_MASK);

    g.currentRoom = kRoom;
    g.roomGuardOn[kRoom] = 1;
    g.roomGuardKind[kRoom] = GUARD_KIND_BLUE;
    g.roomGuardEnergy[kRoom] = 100;
    g.guardX = 500;
    g.frameCounter = 100;
  }
  void TearDown() override {
    // Sounds are halted before the base class takes its screen down.
    SoundProbe::HaltAll();
    fixtures::Screen::TearDown();
  }
};

// Guard at x 500, its solid pixels over 540..599; the player's block spans playerX..+99.
TEST_F(GuardContact, TouchDrainsTheStandingPlayerAndBlowsDrainTheGuard) {
  struct Case {
    const char* name;
    int action, playerX, shield, mode;
    int playerLoss, guardLoss;
  };
  // At 450 the player covers 450..549 and meets the guard's solid part at 540. At 420 it ends at
  // 519, inside the guard's box but short of its pixels. Touch drains the player up to 84 from
  // guardX and no longer at 85, while a blow still lands at 90. The actions listed as neither
  // standing, running nor striking cost nobody energy, even in contact.
  const Case cases[] = {
      {"standing, touching", ST_IDLE, 450, 0, 0, 3, 0},
      {"standing, shielded", ST_IDLE, 450, 1, 0, 1, 0},
      {"running left, touching from the right", ST_RUN_LEFT, 584, 0, 0, 3, 0},
      {"running right, boxes overlap, pixels apart", ST_RUN_RIGHT, 420, 0, 0, 0, 0},
      {"standing, touching but 85 away", ST_IDLE, 585, 0, 0, 0, 0},
      {"punch left, 90 away", ST_PUNCH_LEFT, 590, 0, 0, 0, 2},
      {"punch right", ST_PUNCH_RIGHT, 450, 0, 0, 0, 2},
      {"punch, pixels apart", ST_PUNCH_RIGHT, 420, 0, 0, 0, 0},
      {"low punch left", ST_LOW_PUNCH_LEFT, 590, 0, 0, 0, 2},
      {"low punch right", ST_LOW_PUNCH_RIGHT, 450, 1, 0, 0, 2},
      {"kick left", ST_KICK_LEFT, 590, 0, 0, 0, 2},
      {"kick right", ST_KICK_RIGHT, 450, 0, 0, 0, 2},
      {"searching", ST_SEARCH_LEFT, 450, 0, 0, 0, 0},
      {"throwing", ST_THROW_RIGHT, 450, 0, 0, 0, 0},
      {"jumping", ST_JUMP_LEFT, 450, 0, 0, 0, 0},
      {"dying", ST_DIE_RIGHT, 450, 0, 0, 0, 0},
      {"standing by a beaten guard", ST_IDLE, 450, 0, GUARD_FALL_LEFT, 0, 0},
      {"punching a beaten guard", ST_PUNCH_LEFT, 450, 0, GUARD_FALL_RIGHT, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.playerAction = uint8_t(c.action);
    g.playerX = c.playerX;
    g.shieldActive = int8_t(c.shield);
    g.guardMode = uint8_t(c.mode);
    // Both energies are refilled for each case, so a loss is that of one call.
    g.playerEnergy = 300;
    g.roomGuardEnergy[kRoom] = 100;
    ResolveGuardContact();
    EXPECT_EQ(g.playerEnergy, 300 - c.playerLoss);
    EXPECT_EQ(g.roomGuardEnergy[kRoom], 100 - c.guardLoss);
  }
}

TEST_F(GuardContact, APunchHeldOnTheGuardTakesTwoAFrameWithHitSoundsAtMostEvery61Frames) {
  SoundProbe probe;
  // The loudness values differ so that the sum tells what plays: 3 means both sounds together.
  probe.Load(SND_HIT, 1);
  probe.Load(SND_FIGHT, 2);
  g.soundOn = 1;
  g.playerAction = ST_PUNCH_LEFT;
  g.playerX = 590;
  g.roomGuardEnergy[kRoom] = 400;
  std::vector<int> heardAt;
  for (int pass = 0; pass < 250; ++pass) {
    // Silence before each call, so that the level shows only what this frame started.
    SoundProbe::HaltAll();
    ResolveGuardContact();
    const int level = SoundProbe::Level();
    if (level != 0) {
      EXPECT_EQ(level, 3);
      heardAt.push_back(g.frameCounter);
    }
    if (pass == 9) {
      // Ten blows of 2 from 400.
      EXPECT_EQ(g.roomGuardEnergy[kRoom], 380);
    }
    ++g.frameCounter;
  }
  // Frames run from 100 to 349, so the next sound, due at 405, falls outside the run.
  EXPECT_EQ(heardAt, (std::vector<int>{100, 161, 222, 283, 344}));
  // The energy is not held at 0, and blows go on counting below it, because guardMode still says
  // the guard is standing.
  EXPECT_EQ(g.roomGuardEnergy[kRoom], 400 - 500);

  // Sound off: the blow still counts as heard for the spacing.
  SoundProbe::HaltAll();
  g.soundOn = 0;
  g.frameCounter = 1000;
  ResolveGuardContact();
  EXPECT_EQ(SoundProbe::Level(), 0);
  EXPECT_EQ(g.lastHitSoundFrame, 1000);

  // The first blow of a game is heard however soon it comes.
  g.soundOn = 1;
  // 0 stands for no blow yet, so the spacing is not applied, although frame 3 is less than 61
  // after it.
  g.lastHitSoundFrame = 0;
  g.frameCounter = 3;
  ResolveGuardContact();
  EXPECT_EQ(SoundProbe::Level(), 3);
  EXPECT_EQ(g.lastHitSoundFrame, 3);
}

// Red rises and green falls with i, so the ten colours all differ and none is white.
uint32_t Colour(int i) { return Rgba(uint32_t(20 * i), uint32_t(250 - 20 * i), 90); }

TEST_F(GuardContact, DrawsTheFrameOfItsLookAtItsIntensity) {
  // Sprites each frame of interest maps to, in distinct colours.
  const int sprites[] = {183, 207, 208, 232, 263, 340, 341, 390, 391, 468};
  for (int i = 0; i < 10; ++i) {
    fixtures::Load(sprites[i], 8, 8, std::vector<uint32_t>(64, Colour(i)), SPRITE_ALPHA);
  }
  auto colourOf = [&](int sprite) {
    for (int i = 0; i < 10; ++i) {
      // The alpha byte is dropped to match what is read back from the buffer.
      if (sprites[i] == sprite) return Colour(i) & 0xFFFFFF;
    }
    // Sprite 0 is not in the list, so it gives the cleared backdrop: the guard must leave the
    // pixel untouched.
    return fixtures::kWhite;
  };
  struct Case {
    int kind, frame, sprite;  // sprite 0: nothing drawn
  };
  // Blue frames 1 to 50 are sprites 183 to 232, then the numbers jump and 51 to 128 are 263 to
  // 340. Red runs without a break, 340 + frame. Frames outside 1..128 and other kinds draw
  // nothing.
  const Case cases[] = {
      {GUARD_KIND_BLUE, 1, 183},   {GUARD_KIND_BLUE, 25, 207},  {GUARD_KIND_BLUE, 26, 208},
      {GUARD_KIND_BLUE, 50, 232},  {GUARD_KIND_BLUE, 51, 263},  {GUARD_KIND_BLUE, 128, 340},
      {GUARD_KIND_RED, 1, 341},    {GUARD_KIND_RED, 50, 390},   {GUARD_KIND_RED, 51, 391},
      {GUARD_KIND_RED, 128, 468},  {GUARD_KIND_BLUE, 0, 0},     {GUARD_KIND_RED, 129, 0},
      {3, 1, 0},                   {0, 1, 0},
  };
  g.guardX = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.frame);
    ClearBackBuffer(int32_t(fixtures::kWhite));
    g.roomGuardKind[kRoom] = int8_t(c.kind);
    g.guardFrame = c.frame;
    DrawGuardAndProjectiles();
    EXPECT_EQ(At(302, 332), colourOf(c.sprite));
  }

  // Faded out, or no guard in the room: nothing shows.
  g.roomGuardKind[kRoom] = GUARD_KIND_BLUE;
  g.guardFrame = 1;
  g.guardAlpha = 0;
  ClearBackBuffer(int32_t(fixtures::kWhite));
  DrawGuardAndProjectiles();
  EXPECT_EQ(At(302, 332), fixtures::kWhite);
  // The buffer is still white from the check before, so half intensity must give a blend, neither
  // white nor the full colour.
  g.guardAlpha = 128;
  DrawGuardAndProjectiles();
  EXPECT_NE(At(302, 332), fixtures::kWhite);
  EXPECT_NE(At(302, 332), colourOf(183));
  // Back to full intensity, so that only the missing guard can explain the empty picture.
  g.guardAlpha = 255;
  g.roomGuardOn[kRoom] = 0;
  ClearBackBuffer(int32_t(fixtures::kWhite));
  DrawGuardAndProjectiles();
  EXPECT_EQ(At(302, 332), fixtures::kWhite);
}

harness::SpriteInfo Info(int sprite) {
  for (const harness::SpriteInfo& s : harness::SpritesInUse()) {
    if (s.number == sprite) return s;
  }
  // A sprite not in use gives a default entry.
  return {};
}

TEST_F(GuardContact, KnifeAndShurikenSpinThirtyDegreesADrawAtTheirPlaySizes) {
  fixtures::Load(SPR_KNIFE, 88, 27, std::vector<uint32_t>(88 * 27, Rgba(200, 0, 0)), 0);
  fixtures::Load(SPR_SHURIKEN_FLYING, 20, 15, std::vector<uint32_t>(300, Rgba(0, 0, 200)), 0);
  g.guardFrame = 0;  // the guard itself draws nothing here
  g.guardKnifeFlying = 1;
  g.guardKnifeX = 100;
  g.guardKnifeY = 351;
  g.shurikenFlying = 1;
  g.shurikenX = 700;
  g.shurikenY = 390;

  DrawGuardAndProjectiles();
  EXPECT_EQ(At(110, 356), fixtures::Rgb(200, 0, 0));
  EXPECT_EQ(At(705, 395), fixtures::Rgb(0, 0, 200));
  DrawGuardAndProjectiles();
  EXPECT_EQ(Info(SPR_KNIFE).displayWidth, 50);
  EXPECT_EQ(Info(SPR_KNIFE).displayHeight, 15);
  // Two draws of 30 degrees each. The angle moves on only when the sprite is drawn, so the checks
  // below use it as a draw counter.
  EXPECT_DOUBLE_EQ(Info(SPR_KNIFE).angle, 60.0);
  EXPECT_EQ(Info(SPR_SHURIKEN_FLYING).displayWidth, 20);
  EXPECT_DOUBLE_EQ(Info(SPR_SHURIKEN_FLYING).angle, 60.0);

  // A beaten guard's knife is not shown; the shuriken flies on in a room without a guard.
  g.guardMode = GUARD_FALL_LEFT;
  DrawGuardAndProjectiles();
  // Still 60 after a third call: the knife was passed over while the shuriken went on to 90.
  EXPECT_DOUBLE_EQ(Info(SPR_KNIFE).angle, 60.0);
  EXPECT_DOUBLE_EQ(Info(SPR_SHURIKEN_FLYING).angle, 90.0);
  g.roomGuardOn[kRoom] = 0;
  // The mode is cleared, so now it is the missing guard alone that hides the knife.
  g.guardMode = 0;
  ClearBackBuffer(int32_t(fixtures::kWhite));
  DrawGuardAndProjectiles();
  EXPECT_DOUBLE_EQ(Info(SPR_KNIFE).angle, 60.0);
  EXPECT_DOUBLE_EQ(Info(SPR_SHURIKEN_FLYING).angle, 120.0);
  EXPECT_EQ(At(110, 356), fixtures::kWhite);
  g.shurikenFlying = 0;
  DrawGuardAndProjectiles();
  // No longer flying, the shuriken is not drawn and keeps its last angle.
  EXPECT_DOUBLE_EQ(Info(SPR_SHURIKEN_FLYING).angle, 120.0);
}

}  // namespace
