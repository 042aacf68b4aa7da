// Every room of the world can be entered and is drawn from the real embedded pictures.
#include <gtest/gtest.h>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "rooms/rooms.h"
#include "shell/main.h"
#include "shell/reset.h"
#include "shell/screen_setup.h"

namespace {

// Walks the rooms from 1 to ROOM_COUNT in one session, setting a fresh entry at full daylight over
// a white buffer and drawing each room once. Pixels still white after the draw stand for missing
// pictures, and DrawRoom itself must clear the entry flag.
TEST(EveryRoom, IsEnteredAndDrawnWithItsPictures) {
  harness::Configure({});
  StartRuntime();
  g.soundOn = 0;
  SetUpTitleScreen();
  for (int room = 1; room <= ROOM_COUNT; ++room) {
    g.currentRoom = room;
    g.roomJustEntered = 1;
    g.dayAlpha = 255;
    g.nightAlpha = 0;
    g.roomFadeAlpha = 255;
    ClearBackBuffer(16777215);
    DrawRoom();
    EXPECT_EQ(g.roomJustEntered, 0) << room;
    int white = 0, samples = 0;
    // The grid is 17 rows of 25 points, 425 samples, so at most 105 may be white.
    for (int y = 4; y < 608; y += 37)
      for (int x = 3; x < 1024; x += 41, ++samples) white += harness::BackBufferPixel(x, y) == 16777215u;
    EXPECT_LT(white, samples / 4) << "room " << room << " shows mostly white";
    EXPECT_TRUE(g.roomArea >= AREA_INDOOR && g.roomArea <= AREA_SKY) << room;
  }
  StopPlatform();
  harness::Reset();
}

}  // namespace
