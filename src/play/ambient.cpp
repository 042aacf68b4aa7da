// Dogs behind the fence, bats and butterflies on wavy paths, falling leaves, drifting
// clouds, the floor creatures that sting, and the slow turn of day into night.
#include "play/ambient.h"

#include <cmath>
#include <cstdlib>

#include "core/play_sound.h"
#include "core/sounds.h"
#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

// The wave multipliers are single-precision constants; the products are taken in double.
constexpr double kBatWave = double(0.02f);
// Widened, 0.03f is about 0.0299999993, not 0.03; writing the double literal instead could tip a
// rounded height by a pixel.
constexpr double kRedWingWave = double(0.03f);
constexpr double kWingWave = double(0.02f);
constexpr double kLeafSineWave = double(0.03f);
constexpr double kLeafCosineWave = double(0.02f);

constexpr int kFenceX = 0;
constexpr int kFenceY = 324;

bool ShowsDogsAndFlyers() {
  return g.roomArea == AREA_GARDEN || g.roomArea == AREA_BAMBOO || g.roomArea == AREA_GRASSLAND;
}

bool ShowsClouds() {
  return g.roomArea == AREA_GARDEN || g.roomArea == AREA_GRASSLAND || g.roomArea == AREA_SKY;
}

bool IsUnderground() {
  return g.roomArea == AREA_CELLAR || g.roomArea == AREA_CAVE || g.roomArea == AREA_VAULT;
}

// The drawing and the harm of the underground bats share this test, so a bat that isn't shown
// there can't hurt.
bool NightBatsOut() { return IsUnderground() && g.nightAlpha > 170; }

// The height follows from x alone, so nothing else needs storing and the touch test finds a bat
// exactly where it is drawn. One wave spans about 314 pixels: at x = 0 the bat is at its base
// height, at x = 79 the sine is nearly 1 and it is 24 lower on the screen.
int32_t BatY(int i) { return RoundToInt(std::sin(g.batX[i] * kBatWave) * 24.0 + g.batBaseY[i]); }

void DrawBats() {
  // Slots and frames both count from 1, hence the -1 on the sprite number; slot 0 is skipped in
  // all these tables.
  for (int i = 1; i <= g.batCount; ++i) {
    BlitSpriteAlpha(SPR_BAT_FIRST - 1 + g.batFrame[i], g.batX[i], BatY(i), g.batAlpha);
  }
}

void DrawFence() {
  BlitSpriteAlpha(SPR_FENCE_DAY, kFenceX, kFenceY, g.dayAlpha);
  BlitSpriteAlpha(SPR_FENCE_NIGHT, kFenceX, kFenceY, g.nightAlpha);
}

// A view onto one dog's globals. The members are references, so RunDog changes the real state even
// through a const Dog&.
struct Dog {
  int32_t& x;
  int8_t& dir;  // 0 running right, 1 running left
  int8_t& speed;
  int8_t& frame;
  int32_t& tick;
  uint8_t& frameDelay;
};

Dog DogA() { return {g.dogAX, g.dogADir, g.dogASpeed, g.dogAFrame, g.dogATick, g.dogAFrameDelay}; }
Dog DogB() { return {g.dogBX, g.dogBDir, g.dogBSpeed, g.dogBFrame, g.dogBTick, g.dogBFrameDelay}; }

// Only the current phase's picture is drawn, so a dog fades in anew at each change of phase.
void RunDog(const Dog& dog) {
  const bool night = g.dayNightPhase == PHASE_NIGHT_FALLING;
  const int first = dog.dir == 0 ? (night ? SPR_DOG_NIGHT_RIGHT_FIRST : SPR_DOG_DAY_RIGHT_FIRST)
                                 : (night ? SPR_DOG_NIGHT_LEFT_FIRST : SPR_DOG_DAY_LEFT_FIRST);
  BlitSpriteAlpha(first + dog.frame, dog.x, g.dogY, night ? g.nightAlpha : g.dayAlpha);

  // The tick is reset to 0 and then incremented below in the same call, so a dog with frameDelay 5
  // steps on every fifth call.
  if (dog.tick >= dog.frameDelay) {
    dog.frame = static_cast<int8_t>(dog.frame >= 7 ? 0 : dog.frame + 1);
    dog.tick = 0;
    dog.x += dog.dir == 0 ? dog.speed : -dog.speed;
    // The paws hit the ground on different frames running each way.
    const bool paw = dog.frame == 0 || (dog.dir == 0 ? dog.frame == 5 : dog.frame == 4);
    if (paw) PlaySound(SND_DOG);
  }
  ++dog.tick;

  // Only the direction changes here; x is not clamped. A dog that stepped to 1060 stays there
  // until its next step takes it left, and setting the same direction again meanwhile does
  // nothing.
  if (dog.x > 1050) dog.dir = 1;
  else if (dog.x < -150) dog.dir = 0;
}

// Runs on each unpaused frame spent in a room without dogs in the dog areas, so the dogs' places
// and speeds are random when a dog room is entered. Frame and tick carry on from where they were.
void ReseedDogs() {
  g.dogAX = RandomBetween(0, 1000);
  g.dogBX = RandomBetween(0, 1000);
  g.dogADir = static_cast<int8_t>(RandomBetween(0, 1));
  g.dogBDir = static_cast<int8_t>(RandomBetween(0, 1));
  g.dogASpeed = static_cast<int8_t>(RandomBetween(15, 17));
  g.dogBSpeed = static_cast<int8_t>(RandomBetween(15, 17));
  g.dogAFrameDelay = static_cast<uint8_t>(RandomBetween(5, 6));
  g.dogBFrameDelay = static_cast<uint8_t>(RandomBetween(5, 6));
}

bool IsDogRoom(int32_t room) { return room == 110 || room == 112 || room == 140; }

using CloudTable = std::array<int32_t, CLOUD_TABLE>;

// The tables are references, so a mover can write through a const layer; the count is a copy taken
// when ForEachCloudLayer builds the layer.
struct CloudLayer {
  int count;
  CloudTable& x;
  CloudTable& y;
  CloudTable& speed;
  int sprite;
  int yMin, yMax;
};

// Tables 1 to 3 are the day clouds and 6 to 8 the night ones, in the same three height bands. Each
// layer is a temporary that lasts only for its call, so fn must not keep its address.
void ForEachCloudLayer(void (*fn)(const CloudLayer&)) {
  fn({g.cloudCount1, g.cloud1X, g.cloud1Y, g.cloud1Speed, SPR_CLOUD_DAY_FIRST, 0, 30});
  fn({g.cloudCount2, g.cloud2X, g.cloud2Y, g.cloud2Speed, SPR_CLOUD_DAY_FIRST + 1, 30, 70});
  fn({g.cloudCount3, g.cloud3X, g.cloud3Y, g.cloud3Speed, SPR_CLOUD_DAY_FIRST + 2, 70, 100});
  fn({g.cloudCount6, g.cloud6X, g.cloud6Y, g.cloud6Speed, SPR_CLOUD_NIGHT_FIRST, 0, 30});
  fn({g.cloudCount7, g.cloud7X, g.cloud7Y, g.cloud7Speed, SPR_CLOUD_NIGHT_FIRST + 1, 30, 70});
  fn({g.cloudCount8, g.cloud8X, g.cloud8Y, g.cloud8Speed, SPR_CLOUD_NIGHT_FIRST + 2, 70, 100});
}

void DrawCloudLayer(const CloudLayer& layer) {
  // Tells day from night by sprite number, which needs the day cloud sprites to be numbered below
  // the night ones.
  const int alpha = layer.sprite < SPR_CLOUD_NIGHT_FIRST ? g.dayAlpha : g.nightAlpha;
  for (int i = 1; i <= layer.count; ++i) {
    BlitSpriteAlpha(layer.sprite, layer.x[i], layer.y[i], alpha);
  }
}

void MoveCloudLayer(const CloudLayer& layer) {
  for (int i = 1; i <= layer.count; ++i) {
    // Once well off the left edge, a cloud restarts at a random distance to the right, so clouds
    // don't return together. Speed is at least 1, so each one gets round again.
    if (layer.x[i] < -400) {
      layer.x[i] = RandomBetween(1200, 4000);
      layer.y[i] = RandomBetween(layer.yMin, layer.yMax);
      layer.speed[i] = RandomBetween(1, 3);
    } else {
      layer.x[i] -= layer.speed[i];
    }
  }
}

// Bright near the top of the play area, dim near its bottom.
uint8_t LeafAlphaAt(int32_t y) {
  // The linear term does nearly all the work on screen: y = 0 gives 209 and y = 384 gives 104.
  const double a = -4.712e-8 * y;
  const double b = -0.0002268 * y;
  return static_cast<uint8_t>(RoundToInt(a * a * a + b * b - 0.2739396 * y + 209.233868));
}

void MoveLeaves() {
  for (int i = 1; i <= g.leafCount; ++i) {
    if (g.leafY[i] > 768) {
      g.leafX[i] = RandomBetween(1, 1023);
      // Starting far above the screen at varying heights staggers the leaves' return.
      g.leafY[i] = -RandomBetween(1000, 2300);
      g.leafSpeed[i] = RandomBetween(1, 3);
      g.leafSway[i] = static_cast<int8_t>(RandomBetween(0, 1));
    } else {
      g.leafY[i] += g.leafSpeed[i];
      g.leafAlpha[i] = LeafAlphaAt(g.leafY[i]);
    }
  }
  if (++g.leafFlipTick >= 9) {
    g.leafFlipTick = 0;
    for (int i = 1; i <= g.leafCount; ++i) g.leafKind[i] = static_cast<int8_t>(g.leafKind[i] == 1 ? 2 : 1);
  }
}

void MoveBats() {
  for (int i = 1; i <= g.batCount; ++i) {
    if (g.batX[i] < -400) {
      g.batX[i] = RandomBetween(1200, 4000);
      g.batBaseY[i] = RandomBetween(0, 400);
      g.batSpeed[i] = RandomBetween(1, 3);
    } else {
      g.batX[i] -= g.batSpeed[i];
    }
  }
  if (++g.batFlapTick >= 5) {
    g.batFlapTick = 0;
    for (int i = 1; i <= g.batCount; ++i) g.batFrame[i] = static_cast<int8_t>(g.batFrame[i] >= 5 ? 1 : g.batFrame[i] + 1);
  }
}

void MoveButterflies() {
  for (int i = 1; i <= g.butterflyCount; ++i) {
    if (g.butterflyX[i] < -400) {
      g.butterflyX[i] = RandomBetween(1200, 4000);
      g.butterflyY[i] = RandomBetween(300, 500);
      g.butterflySpeed[i] = RandomBetween(1, 3);
      g.butterflyKind[i] = static_cast<int8_t>(RandomBetween(1, 4));
      g.butterflySize[i] = RandomBetween(15, 50);
      // The delay is shared, unlike the other values here: one butterfly coming back changes the
      // wing rhythm of them all.
      g.butterflyFlapDelay = static_cast<int8_t>(RandomBetween(1, 7));
    } else {
      g.butterflyX[i] -= g.butterflySpeed[i];
    }
  }
  ++g.butterflyFlapTick;
  // This must be >= and not ==, because a return can lower the delay below the running tick, say
  // to 2 when the tick is at 5.
  if (g.butterflyFlapTick >= g.butterflyFlapDelay) {
    g.butterflyFlapTick = 0;
    for (int i = 1; i <= g.butterflyCount; ++i) {
      g.butterflyFrame[i] = static_cast<int8_t>(g.butterflyFrame[i] >= 6 ? 1 : g.butterflyFrame[i] + 1);
    }
  }
}

// A standing player within 10 pixels of a creature is stung, whatever the heights.
void StingIfClose(int32_t creatureX) {
  // The cost falls on every call while in reach, once per creature: 9 pixels away stings, 10 does
  // not. Any action except the two jumps counts as standing.
  if (std::abs(g.playerX - creatureX) >= 10) return;
  if (g.playerAction == ST_JUMP_LEFT || g.playerAction == ST_JUMP_RIGHT) return;
  g.playerEnergy -= g.shieldActive == 1 ? 2 : 3;
}

}  // namespace

void DrawDogs() {
  if (!ShowsDogsAndFlyers()) return;
  const int32_t room = g.currentRoom;
  if (IsDogRoom(room)) {
    // RunDog both draws and moves, so a pause hides the dogs while the fence stays. The fence is
    // drawn last to cover them.
    if (g.paused == 0) {
      if (room == 110) {
        RunDog(DogA());
      } else if (room == 112 || g.heliRightRotorLatched == 0) {
        RunDog(DogA());
        RunDog(DogB());
      }
    }
    DrawFence();
  } else if (g.paused == 0) {
    ReseedDogs();
  }
}

void DrawFlyers() {
  if (!ShowsDogsAndFlyers()) return;
  // The flyers switch on and off at a threshold instead of fading. With both alphas near 128,
  // neither bats nor butterflies show.
  g.batAlpha = g.nightAlpha > 170 ? 254 : 0;
  DrawBats();

  g.butterflyAlpha = g.dayAlpha > 170 ? 254 : 0;
  for (int i = 1; i <= g.butterflyCount; ++i) {
    const int kind = g.butterflyKind[i];
    const int frame = g.butterflyFrame[i];
    const double wave = kind == 1 ? kRedWingWave : kWingWave;
    const double height = (kind <= 2 && frame >= 2) ? 24.0 : 25.0;
    const int32_t y = RoundToInt(std::sin(g.butterflyX[i] * wave) * height + g.butterflyY[i]);
    // Each kind owns six sprites in a row: kind 3 on frame 2 is the first red sprite + 12 + 1.
    BlitSpriteAlpha(SPR_BUTTERFLY_RED_FIRST + 6 * (kind - 1) + (frame - 1), g.butterflyX[i], y,
                    g.butterflyAlpha);
  }
  // The size belongs to the sprite: the last butterfly of a kind sizes them all next frame.
  for (int i = 1; i <= g.butterflyCount; ++i) {
    const int first = SPR_BUTTERFLY_RED_FIRST + 6 * (g.butterflyKind[i] - 1);
    for (int f = 0; f < 6; ++f) ScaleSprite(first + f, g.butterflySize[i], g.butterflySize[i]);
  }
}

void DrawLeaves() {
  if (g.roomArea != AREA_YARD) return;
  for (int i = 1; i <= g.leafCount; ++i) {
    // leafX stays the centre line and only the drawn x swings, up to 24 pixels each way as the
    // leaf falls. The two sway kinds differ in wavelength, about 209 and 314 pixels, so leaves
    // don't swing in step.
    const double sway = g.leafSway[i] == 0 ? std::sin(g.leafY[i] * kLeafSineWave)
                                           : std::cos(g.leafY[i] * kLeafCosineWave);
    BlitSpriteAlpha(SPR_LEAF_FIRST - 1 + g.leafKind[i], RoundToInt(sway * 24.0 + g.leafX[i]),
                    g.leafY[i], g.leafAlpha[i]);
  }
}

void DrawNightBats() {
  if (!NightBatsOut()) return;
  // Set here because DrawFlyers returns before setting it in the underground areas.
  g.batAlpha = 254;
  DrawBats();
}

void DrawFloorCreatures() {
  const int32_t room = g.currentRoom;
  if (g.roomScorpionsOn[room] == 1) {
    for (int i = 1; i <= g.roomScorpionCount[room]; ++i) {
      const int sprite = g.scorpionFrame[i] == 1 ? SPR_SCORPION_FIRST : SPR_SCORPION_FIRST + 1;
      BlitSpriteAlpha(sprite, g.scorpionX[i], g.scorpionY[i], 255);
    }
    ScaleSprite(SPR_SCORPION_FIRST, 36, 50);
    ScaleSprite(SPR_SCORPION_FIRST + 1, 36, 50);
  }
  if (g.roomSpidersOn[room] == 1) {
    for (int i = 1; i <= g.roomSpiderCount[room]; ++i) {
      const int frame = g.spiderFrame[i];
      // Frames 1, 2, 3, 4 show sprites +1, +2, +1, +0, so the legs swing out and back using three
      // pictures.
      const int sprite = frame == 2 ? SPR_SPIDER_FIRST + 2
                         : (frame == 1 || frame == 3) ? SPR_SPIDER_FIRST + 1
                                                      : SPR_SPIDER_FIRST;
      BlitSpriteAlpha(sprite, g.spiderX[i], g.spiderY[i], 254);
    }
  }
}

void DrawClouds() {
  if (!ShowsClouds()) return;
  ForEachCloudLayer(DrawCloudLayer);
}

void MoveAmbientLife() {
  const int32_t room = g.currentRoom;
  if (g.roomScorpionsOn[room] == 1) {
    for (int i = 1; i <= g.roomScorpionCount[room]; ++i) {
      // The tick is raised before a strict comparison, so a delay of 5 gives a step on every sixth
      // call.
      if (++g.scorpionTick[i] > g.scorpionFrameDelay[i]) {
        g.scorpionFrame[i] = static_cast<int8_t>(g.scorpionFrame[i] == 1 ? 0 : 1);
        g.scorpionTick[i] = 0;
      }
    }
  }
  if (g.roomSpidersOn[room] == 1) {
    // 0 is only a start value: the legs run 1, 2, 3, 4 and round again.
    for (int i = 1; i <= g.roomSpiderCount[room]; ++i) {
      if (++g.spiderTick[i] > g.spiderFrameDelay[i]) {
        g.spiderFrame[i] = static_cast<int8_t>(g.spiderFrame[i] >= 4 ? 1 : g.spiderFrame[i] + 1);
        g.spiderTick[i] = 0;
      }
    }
  }
}

void FadeInRoom() {
  // The bound of 254 keeps the byte from wrapping: 253 goes to 255, and 254 stays.
  if (g.roomFadeAlpha < 254) g.roomFadeAlpha = static_cast<uint8_t>(g.roomFadeAlpha + 2);
}

void FadeHintArrows() {
  if (g.arrowAlpha == 0) return;
  --g.arrowAlpha;
  // The bob climbs by 0.4 and drops back to 0 on the 43rd step, when it would reach 17.2.
  g.arrowBob += 0.4f;
  if (g.arrowBob > 17.0f) g.arrowBob = 0.0f;
}

// Bats and butterflies move in every area, shown or not; the underground bats depend on this.
// Leaves and clouds stand still outside their own areas.
void MoveFlyingLife() {
  if (g.roomArea == AREA_YARD) MoveLeaves();
  MoveBats();
  MoveButterflies();
  if (ShowsClouds()) ForEachCloudLayer(MoveCloudLayer);
}

// A phase lasts 5000 calls, but the fade is over within the first 255 and the alphas then hold. A
// phase with neither value leaves them alone until the timer selects PHASE_NIGHT_FALLING.
void AdvanceDayNight() {
  if (g.dayNightPhase == PHASE_NIGHT_FALLING) {
    if (g.nightAlpha < 255) ++g.nightAlpha;
    if (g.dayAlpha > 0) --g.dayAlpha;
  } else if (g.dayNightPhase == PHASE_DAY_RISING) {
    if (g.dayAlpha < 255) ++g.dayAlpha;
    if (g.nightAlpha > 0) --g.nightAlpha;
  }
  if (++g.dayNightTimer >= 5000) {
    g.dayNightPhase = g.dayNightPhase == PHASE_NIGHT_FALLING ? PHASE_DAY_RISING : PHASE_NIGHT_FALLING;
    g.dayNightTimer = 0;
  }
}

void HurtByHazards() {
  const int32_t room = g.currentRoom;
  if (g.roomScorpionsOn[room] == 1) {
    for (int i = 1; i <= g.roomScorpionCount[room]; ++i) StingIfClose(g.scorpionX[i]);
  }
  if (g.roomSpidersOn[room] == 1) {
    for (int i = 1; i <= g.roomSpiderCount[room]; ++i) StingIfClose(g.spiderX[i]);
  }
}

// The shapes are always the standing player and the first bat frame; the shield is no help.
void HurtByNightBats() {
  if (!NightBatsOut()) return;
  // Each bat that touches costs 1 energy per call, so several at once add up.
  for (int i = 1; i <= g.batCount; ++i) {
    if (SpritesTouchPixels(SPR_PLAYER_RUN_LEFT_FIRST, g.playerX, g.playerY, SPR_BAT_FIRST, g.batX[i],
                           BatY(i)) == 1) {
      --g.playerEnergy;
    }
  }
}
