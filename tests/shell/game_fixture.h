// A fresh game on the real platform in headless mode, for the tests that play from the
// state the title screen leaves: it needs the new-game reset, which is the shell's.
#pragma once

#include <gtest/gtest.h>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "play/play_fixture.h"
#include "shell/main.h"
#include "shell/reset.h"
#include "world/world.h"

namespace play_test {

// A game as the title screen leaves it: platform up, world built, default table, reset.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::Options options;
    options.seed = 7;
    harness::Configure(options);
    StartRuntime();
    OpenGameWindow(0, 0, 0, 1024, 768, u" Quorvel 1.0", WINDOW_STANDARD_CENTRED);
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    BuildWorld();
    ResetGame();
  }
  void TearDown() override {
    SoundProbe::HaltAll();
    StopPlatform();
    harness::Reset();
  }
};

}  // namespace play_test
