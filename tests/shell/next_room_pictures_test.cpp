// The pictures a room asks to have decoded ahead cover everything the room it leads to draws
// in its first passes: for every room and every way into it, whatever the room draws or
// tests for a touch in those passes was in the list the room before passed to
// PrepareSprites. A picture missing from it is decoded on the game's thread, a hitch.
//
// The draws are seen through the linker: this test is linked with --wrap for the platform's
// drawing calls, so every call the game makes comes here first and then goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "play/room_changes.h"
#include "rooms/rooms.h"
#include "shell/main.h"

namespace {

std::vector<int> prepared;  // the last list passed to PrepareSprites
std::set<int> drawn;        // the pictures drawn or touch-tested since the last clear

}  // namespace

extern "C" {
void __real__Z10BlitSpriteiii(int sprite, int x, int y);
void __real__Z15BlitSpriteAlphaiiii(int sprite, int x, int y, int intensity);
void __real__Z16BlitSpriteTintediiiii(int sprite, int x, int y, int intensity, int32_t rgb);
int __real__Z18SpritesTouchPixelsiiiiii(int a, int xa, int ya, int b, int xb, int yb);
void __real__Z14PrepareSpritesPKii(const int* sprites, int count);

void __wrap__Z10BlitSpriteiii(int sprite, int x, int y) {
  drawn.insert(sprite);
  __real__Z10BlitSpriteiii(sprite, x, y);
}
void __wrap__Z15BlitSpriteAlphaiiii(int sprite, int x, int y, int intensity) {
  drawn.insert(sprite);
  __real__Z15BlitSpriteAlphaiiii(sprite, x, y, intensity);
}
void __wrap__Z16BlitSpriteTintediiiii(int sprite, int x, int y, int intensity, int32_t rgb) {
  drawn.insert(sprite);
  __real__Z16BlitSpriteTintediiiii(sprite, x, y, intensity, rgb);
}
int __wrap__Z18SpritesTouchPixelsiiiiii(int a, int xa, int ya, int b, int xb, int yb) {
  drawn.insert(a);
  drawn.insert(b);
  return __real__Z18SpritesTouchPixelsiiiiii(a, xa, ya, b, xb, yb);
}
void __wrap__Z14PrepareSpritesPKii(const int* sprites, int count) {
  prepared.assign(sprites, sprites + count);
  __real__Z14PrepareSpritesPKii(sprites, count);
}
}

namespace {

// A room's first second: its fade-in, its fixtures and its guard before the player moves.
constexpr int kFirstPasses = 60;

struct Step {
  int from;
  RoomStep way;
};

const char* WayName(int way) {
  switch (way) {
    case WAY_LEFT_EDGE: return "left edge";
    case WAY_RIGHT_EDGE: return "right edge";
    case WAY_DOOR: return "door";
    case WAY_GATE: return "gate";
    default: return "flight";
  }
}

struct Walk {
  bool playing = false;
  std::vector<Step> steps;
  size_t next = 0;
  int phase = 0;  // 0: jump into the room; 1: take the step; 2..: the next room's passes
  std::vector<int> before;  // what the room before asked for
  std::vector<std::string> gaps;
};

void OnPass(Walk& w, int64_t pass) {
  harness::ClearKeyScript();
  if (!w.playing) {
    if (harness::WindowCaption().find(u"HiScore") == std::u16string::npos) {
      harness::HoldKey(KEY_ENTER, pass, pass + 1);
      return;
    }
    w.playing = true;
    for (int r = 1; r <= ROOM_COUNT; ++r)
      for (const RoomStep& way : WaysOn(r))
        if (way.room >= 1 && way.room <= ROOM_COUNT) w.steps.push_back({r, way});
  }
  // Keep the run going: no death, no clock out, no finale ending.
  g.playerEnergy = 300;
  g.timeLeft = 999;
  if (g.houseX > 600) g.houseX = 0;
  if (w.next >= w.steps.size()) {
    if (w.next++ == w.steps.size()) harness::CloseWindowAtPass(pass + 1);
    return;
  }
  const Step& s = w.steps[w.next];
  if (w.phase == 0) {
    g.currentRoom = s.from;
    g.roomJustEntered = 1;
    g.roomFadeAlpha = 0;
    g.playerX = 420;
    g.framesInRoom = 0;
    w.phase = 1;
    return;
  }
  if (w.phase == 1) {
    w.before = prepared;
    std::sort(w.before.begin(), w.before.end());
    LeaveRoom(s.way);  // as the game leaves a room that way
    drawn.clear();
    w.phase = 2;
    return;
  }
  if (++w.phase <= kFirstPasses + 1) return;
  for (int sprite : drawn) {
    if (std::binary_search(w.before.begin(), w.before.end(), sprite)) continue;
    char line[96];
    std::snprintf(line, sizeof line, "room %d from room %d by its %s draws picture %d", s.way.room,
                  s.from, WayName(s.way.way), sprite);
    w.gaps.push_back(line);
  }
  ++w.next;
  w.phase = 0;
}

TEST(NextRoomPictures, EveryWayInDrawsOnlyWhatTheRoomBeforePrepared) {
  char dir[] = "/tmp/quorvel-next-rooms-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  harness::Options options;
  options.drawPixels = false;
  harness::Configure(options);
  harness::SetDataDirectory(dir);
  Walk w;
  harness::OnPresent([&w](int64_t pass) { OnPass(w, pass); });
  harness::CloseWindowAtPass(200000);
  Main();
  harness::Reset();
  std::filesystem::remove_all(dir);
  EXPECT_GT(w.steps.size(), size_t(ROOM_COUNT)) << "the walk never started";
  EXPECT_GT(w.next, w.steps.size()) << "the game ended before the walk did";
  std::string all;
  for (const std::string& gap : w.gaps) all += gap + "\n";
  EXPECT_TRUE(w.gaps.empty()) << w.gaps.size() << " pictures drawn unprepared:\n" << all;
}

}  // namespace
