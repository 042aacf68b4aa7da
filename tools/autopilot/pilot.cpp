// The autopilot's player. Each pass it reads the global state, picks the next step of the
// quest (or a pick-up on the way, or a first-aid kit when energy runs low), finds its way
// over the game's room graph with the game's own locks, and answers with the keys to
// hold. Guards are fought with shurikens and fists, knives are ducked under, the skull ring
// and the token game are played by their rules.
#include "tools/autopilot/pilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>

#include "core/sprites.h"
#include "core/state.h"
#include "platform/platform.h"
#include "play/hotspots.h"
#include "play/room_changes.h"
#include "rooms/rooms.h"
#include "rooms/room_table.h"

namespace autopilot {

namespace {

constexpr int kPlayerShape = SPR_PLAYER_RUN_LEFT_FIRST;
constexpr int kGuardShape = SPR_GUARD_BLUE_FIRST;

int Abs(int v) { return v < 0 ? -v : v; }

bool Riding() { return g.heliRightFlying != 0 || g.heliLeftBoarded != 0; }

bool Free() { return g.playerAction <= ST_RUN_RIGHT; }

bool Ducking() {
  return g.playerAction == ST_SEARCH_LEFT || g.playerAction == ST_SEARCH_RIGHT ||
         g.playerAction == ST_LOW_PUNCH_LEFT || g.playerAction == ST_LOW_PUNCH_RIGHT;
}

// Where the player may stand in a room without walking out of it: at a wall, or a step
// short of an open edge's exit.
int StandLo(int room) {
  return rooms::ROOM_SCENES[room].left == rooms::CLOSED_EDGE ? WALL_LEFT_X : EXIT_LEFT_X + 5;
}
int StandHi(int room) {
  return rooms::ROOM_SCENES[room].right == rooms::CLOSED_EDGE ? WALL_RIGHT_X : EXIT_RIGHT_X - 8;
}
int Clamp(int room, int x) { return std::clamp(x, StandLo(room), StandHi(room)); }

// The player x that puts his proximity box in the middle of the box of the hotspot kind
// named by its near flag.
int StandAt(int8_t GameState::*near, int room) {
  const HotspotBox box = HotspotBoxAt(near, room);
  return Clamp(room, box.x + box.width / 2 - PlayerBoxWidth() / 2);
}

// Walk targets beyond the edges, where the walk leaves the room.
constexpr int kBeyondLeft = EXIT_LEFT_X - 120;
constexpr int kBeyondRight = EXIT_RIGHT_X + 180;

// ---- touches, memoised on the offset between the two shapes -----------------------------

class TouchMemo {
 public:
  TouchMemo(int a, int b) : a_(a), b_(b) {}
  bool operator()(int ax, int ay, int bx, int by) {
    const int dx = bx - ax, dy = by - ay;
    if (dx < -400 || dx > 400 || dy < -400 || dy > 400) return false;
    int8_t& m = memo_[size_t(dy + 400) * 801 + size_t(dx + 400)];
    if (m == 0) m = SpritesTouchPixels(a_, 0, 0, b_, dx, dy) == 1 ? 1 : 2;
    return m == 1;
  }

 private:
  int a_, b_;
  std::vector<int8_t> memo_ = std::vector<int8_t>(size_t(801) * 801, 0);
};

TouchMemo& GuardTouch() {
  static TouchMemo m(kPlayerShape, kGuardShape);
  return m;
}
TouchMemo& MinusTouch() {
  static TouchMemo m(kPlayerShape, SPR_MINUS_TOKEN);
  return m;
}
TouchMemo& PlusTouch() {
  static TouchMemo m(kPlayerShape, SPR_PLUS_TOKEN);
  return m;
}

// Where the player touches skull a of room 70 and no other.
void SkullWindow(int a, int* lo, int* hi) {
  const int sx = g.skullX[a];
  *lo = a == 1 ? sx - 169 : g.skullX[a - 1] + 61;
  *hi = a == 6 ? sx + 60 : g.skullX[a + 1] - 170;
}

bool ClearOfSkulls(int x) { return x + 170 <= g.skullX[1] || x >= g.skullX[6] + 61; }

// The floor creatures of the current room: they sting a player standing within 10 pixels.
std::vector<int> Creatures() {
  std::vector<int> xs;
  const int r = g.currentRoom;
  if (r < 1 || r > ROOM_COUNT) return xs;
  if (g.roomScorpionsOn[r] == 1)
    for (int i = 1; i <= g.roomScorpionCount[r] && i < SCORPION_TABLE; ++i) xs.push_back(g.scorpionX[i]);
  if (g.roomSpidersOn[r] == 1)
    for (int i = 1; i <= g.roomSpiderCount[r] && i < SPIDER_TABLE; ++i) xs.push_back(g.spiderX[i]);
  return xs;
}

// A place to stand near x that no creature reaches.
int SafeX(int x) {
  for (int pass = 0; pass < 3; ++pass) {
    bool moved = false;
    for (int c : Creatures()) {
      if (Abs(x - c) < 14) {
        x = x < c ? c - 14 : c + 14;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return x;
}

bool GuardAlive() {
  const int r = g.currentRoom;
  return r >= 1 && r <= ROOM_COUNT && g.roomGuardOn[r] == 1 && g.guardMode < GUARD_FALL_LEFT;
}

}  // namespace

// ---- the room graph ----------------------------------------------------------------------

void Pilot::BuildLinks() {
  links_.clear();
  linksFrom_.assign(ROOM_TABLE, {});
  for (int r = 1; r <= ROOM_COUNT; ++r) {
    if (r == 163) continue;  // the sky of the finale
    for (const RoomStep& way : WaysOn(r)) {
      if (way.way == WAY_LEFT_EDGE) {
        links_.push_back({Link::LEFT, r, way.room, kBeyondLeft, RightEdgeArrivalX(r)});
      } else if (way.way == WAY_RIGHT_EDGE) {
        links_.push_back({Link::RIGHT, r, way.room, kBeyondRight, LeftEdgeArrivalX(r)});
      } else if (way.way == WAY_DOOR) {
        const int use = StandAt(&GameState::nearDoor, r);
        links_.push_back({Link::DOOR, r, way.room, use, DoorArrival(r, use).x});
      } else if (way.way == WAY_GATE) {
        const int use = StandAt(&GameState::nearGate, r);
        links_.push_back({Link::GATE, r, way.room, use, GateArrival(r, use).x});
      }
      // A flight starts at the door of room 140, which is the link planned: Open asks
      // whether it takes off.
    }
  }
  for (size_t i = 0; i < links_.size(); ++i) linksFrom_[size_t(links_[i].from)].push_back(i);
}

bool Pilot::Open(const Link& l) const {
  if (l.via == Link::DOOR) return DoorOpens(l.from);
  if (l.via == Link::GATE) return GateOpens(l.from);
  return true;
}

namespace {
// Where a link's walk leaves the room: an edge's exit, or the place it is used at.
int ExitX(int useX) {
  if (useX <= kBeyondLeft) return EXIT_LEFT_X;
  if (useX >= kBeyondRight) return EXIT_RIGHT_X;
  return useX;
}

int WalkCost(const int x, int useX) {
  if (useX <= kBeyondLeft) return Abs(x - (EXIT_LEFT_X - 1));
  if (useX >= kBeyondRight) return Abs(EXIT_RIGHT_X + 1 - x);
  return Abs(x - useX);
}
}  // namespace

// Cheapest way from where the player stands to the task, in pixels walked.
Pilot::Plan Pilot::PlanTo(const Task& t) const {
  Plan best;
  const int start = g.currentRoom;
  struct Node {
    int cost, room, x, firstLink;
    bool operator>(const Node& o) const { return cost > o.cost; }
  };
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> q;
  std::map<std::pair<int, int>, int> seen;
  q.push({0, start, g.playerX, -1});
  while (!q.empty()) {
    const Node n = q.top();
    q.pop();
    auto key = std::make_pair(n.room, n.x);
    if (seen.count(key)) continue;
    seen[key] = n.cost;
    if (best.found && n.cost >= best.cost) break;
    if (n.room == t.room) {
      const int c = n.cost + Abs(n.x - t.x);
      if (!best.found || c < best.cost) {
        best.found = true;
        best.cost = c;
        best.firstIsTask = n.firstLink < 0;
        if (n.firstLink >= 0) best.first = links_[size_t(n.firstLink)];
      }
    }
    if (n.room < 1 || n.room > ROOM_COUNT) continue;
    for (size_t i : linksFrom_[size_t(n.room)]) {
      const Link& l = links_[i];
      if (!Open(l)) continue;
      const int c = n.cost + WalkCost(n.x, l.useX) + (l.via == Link::DOOR || l.via == Link::GATE ? 30 : 0);
      const int first = n.firstLink >= 0 ? n.firstLink : int(i);
      if (!seen.count({l.to, l.arriveX})) q.push({c, l.to, l.arriveX, first});
    }
  }
  return best;
}

// ---- tasks ---------------------------------------------------------------------------------

namespace {

// A thing taken or used by Enter at the hotspot whose near flag is given.
Task Enter(const std::string& name, int room, int8_t GameState::*near, std::function<bool()> done,
           bool quest = true) {
  Task t;
  t.name = name;
  t.room = room;
  t.x = StandAt(near, room);
  t.kind = Task::ENTER;
  t.near = [near] { return g.*near == 1; };
  t.done = std::move(done);
  t.quest = quest;
  return t;
}

}  // namespace

std::vector<Task> Pilot::QuestTasks() const {
  std::vector<Task> ts;
  const int fc = g.floppyCount;

  if (fc == 0) {
    if (g.playerScore >= g.room7PointsNeeded) {
      ts.push_back(Enter("floppy 1 (room 7)", 7, &GameState::nearQuestFloppy,
                         [] { return g.floppyCount >= 1; }));
    } else {
      // Points for the first floppy: score stashes, then any stash, then guards.
      for (int pass = 0; pass < 3 && ts.empty(); ++pass) {
        for (int r = 1; r <= ROOM_COUNT; ++r) {
          if (pass < 2 && g.roomStashOn[r] == 1 && (pass == 1 || g.roomStashKind[r] == STASH_SCORE)) {
            Task t;
            t.name = "points: stash of room " + std::to_string(r);
            t.room = r;
            t.x = StandAt(&GameState::nearStash, r);
            t.kind = Task::STASH;
            t.done = [r] { return g.roomStashOn[r] == 0 || g.playerScore >= g.room7PointsNeeded; };
            t.quest = true;
            if (PlanTo(t).found) ts.push_back(t);
          }
          if (pass == 2 && g.roomGuardOn[r] == 1 && g.roomGuardEnergy[r] > 0) {
            Task t;
            t.name = "points: guard of room " + std::to_string(r);
            t.room = r;
            t.x = 500;
            t.kind = Task::FIGHT;
            t.done = [r] { return g.roomGuardEnergy[r] <= 0 || g.playerScore >= g.room7PointsNeeded; };
            t.quest = true;
            if (PlanTo(t).found) ts.push_back(t);
          }
        }
      }
    }
  }
  // The orb tallies: items, then the hidden key that a full tally shows.
  static const int kItemsA[] = {22, 38, 41, 44, 46};
  static const int kItemsB[] = {59, 60, 63, 65, 67};
  if (g.key22 == 0) {
    if (g.orbPuzzleALit < 8) {
      for (int r : kItemsA) {
        if (g.roomItemOn[r] != 1) continue;
        ts.push_back(Enter("item of room " + std::to_string(r), r, &GameState::nearItem,
                           [r] { return g.roomItemOn[r] == 0; }));
      }
    } else {
      ts.push_back(Enter("key of room 22", 22, &GameState::nearHiddenKey,
                         [] { return g.key22 == 1; }));
    }
  }
  if (g.key59 == 0) {
    if (g.orbPuzzleBLit < 8) {
      for (int r : kItemsB) {
        if (g.roomItemOn[r] != 1) continue;
        ts.push_back(Enter("item of room " + std::to_string(r), r, &GameState::nearItem,
                           [r] { return g.roomItemOn[r] == 0; }));
      }
    } else {
      ts.push_back(Enter("key of room 59", 59, &GameState::nearHiddenKey,
                         [] { return g.key59 == 1; }));
    }
  }
  if (fc == 1 && g.key22 == 1)
    ts.push_back(Enter("floppy 2 (room 11)", 11, &GameState::nearQuestFloppy,
                       [] { return g.floppyCount >= 2; }));
  if (fc == 2 && g.key59 == 1)
    ts.push_back(Enter("floppy 3 (room 62)", 62, &GameState::nearQuestFloppy,
                       [] { return g.floppyCount >= 3; }));
  if (g.key70 == 0) {
    Task t;
    t.name = "skull ring and key of room 70";
    t.room = 70;
    t.x = 500;
    t.kind = Task::SKULLS;
    t.done = [] { return g.key70 == 1; };
    t.quest = true;
    ts.push_back(t);
  }
  if (g.key75 == 0)
    ts.push_back(Enter("key of room 75", 75, &GameState::nearHiddenKey,
                       [] { return g.key75 == 1; }));
  auto key = [&](int room, int8_t GameState::*flag) {
    if (g.*flag != 0 || g.roomKeyOn[room] != 1) return;
    ts.push_back(Enter("key of room " + std::to_string(room), room, &GameState::nearKey,
                       [flag] { return g.*flag == 1; }));
  };
  key(92, &GameState::key92);
  key(142, &GameState::key142);
  key(131, &GameState::key131);
  key(161, &GameState::key161);
  if (g.key107 == 0) {
    if (g.tokenGameWon == 0) {
      Task t;
      t.name = "token game of room 106";
      t.room = 106;
      t.x = 500;
      t.kind = Task::TOKENS;
      t.done = [] { return g.tokenGameWon == 1; };
      t.quest = true;
      ts.push_back(t);
    } else {
      key(107, &GameState::key107);
    }
  }
  if (fc >= 3 && g.roomFloppyOn[102] == 1)
    ts.push_back(Enter("floppy of room 102", 102, &GameState::nearFloppy,
                       [] { return g.roomFloppyOn[102] == 0; }));
  if (fc >= 3 && g.roomFloppyOn[121] == 1)
    ts.push_back(Enter("floppy of room 121", 121, &GameState::nearFloppy,
                       [] { return g.roomFloppyOn[121] == 0; }));
  if (g.key161 == 1 && g.roomQuestPoint1On[151] == 1)
    ts.push_back(Enter("floppy 6 (room 151)", 151, &GameState::nearQuestPoint1,
                       [] { return g.roomQuestPoint1On[151] == 0; }));
  if (fc == 6 && g.roomQuestPoint2On[161] == 1)
    ts.push_back(Enter("floppy 7 (room 161)", 161, &GameState::nearQuestPoint2,
                       [] { return g.roomQuestPoint2On[161] == 0; }));
  if (fc == 7 && g.roomQuestPoint3On[150] == 1)
    ts.push_back(Enter("key of room 150", 150, &GameState::nearQuestPoint3,
                       [] { return g.key150 == 1; }));
  if (g.key150 == 1 && g.roomQuestPoint3On[144] == 1)
    ts.push_back(Enter("floppy 8 (room 144)", 144, &GameState::nearQuestPoint3,
                       [] { return g.roomQuestPoint3On[144] == 0; }));
  if (fc == 8 && g.roomQuestPoint1On[148] == 1)
    ts.push_back(Enter("plasma of room 148", 148, &GameState::nearQuestPoint1,
                       [] { return g.plasmaReady == 1; }));
  if (fc == 8 && g.roomQuestPoint4On[162] == 1)
    ts.push_back(Enter("terminal of room 162", 162, &GameState::nearQuestPoint4,
                       [] { return g.terminalActivated == 1; }));
  if (g.plasmaReady == 1 && g.roomQuestPoint6On[162] == 1)
    ts.push_back(Enter("plasma into room 162", 162, &GameState::nearQuestPoint6,
                       [] { return g.plasmaInserted == 1; }));
  if (g.machineRunning == 1 && g.roomQuestPoint5On[143] == 1)
    ts.push_back(Enter("helicopter of room 143", 143, &GameState::nearQuestPoint5,
                       [] { return g.heliLeftBoarded == 1; }));
  return ts;
}

// Things worth a short way round: first-aid kits, stashes, bonuses, shields, packs.
std::vector<Task> Pilot::PickupTasks() const {
  std::vector<Task> ts;
  for (int r = 1; r <= ROOM_COUNT; ++r) {
    if (g.roomMedkitOn[r] == 1)
      ts.push_back(Enter("first-aid kit of room " + std::to_string(r), r,
                         &GameState::nearMedkit,
                         [r] { return g.roomMedkitOn[r] == 0; }, false));
    if (g.roomStashOn[r] == 1) {
      Task t;
      t.name = "stash of room " + std::to_string(r);
      t.room = r;
      t.x = StandAt(&GameState::nearStash, r);
      t.kind = Task::STASH;
      t.done = [r] { return g.roomStashOn[r] == 0; };
      ts.push_back(t);
    }
    if (g.roomSpecialBonusOn[r] == 1)
      ts.push_back(Enter("bonus of room " + std::to_string(r), r, &GameState::nearSpecialBonus,
                         [r] { return g.roomSpecialBonusOn[r] == 0; },
                         false));
    if (g.roomShieldOn[r] == 1)
      ts.push_back(Enter("shield of room " + std::to_string(r), r, &GameState::nearShield,
                         [r] { return g.roomShieldOn[r] == 0; }, false));
    if (g.roomShurikenPackOn[r] == 1)
      ts.push_back(Enter("shurikens of room " + std::to_string(r), r,
                         &GameState::nearShurikenPack,
                         [r] { return g.roomShurikenPackOn[r] == 0; }, false));
  }
  return ts;
}

namespace {

// How far out of its way the player goes for a pick-up, in pixels; 0: not worth it.
int Worth(const Task& t) {
  const int e = g.playerEnergy;
  const int r = t.room;
  if (t.name.rfind("first-aid", 0) == 0) return e <= 120 ? 6000 : e <= 150 ? 1500 : 0;
  if (t.name.rfind("stash", 0) == 0) {
    switch (g.roomStashKind[r]) {
      case STASH_ENERGY: return e <= 100 ? 4000 : e <= 199 ? 700 : 0;
      case STASH_TIME: return g.timeLeft < 800 ? 500 : 0;
      case STASH_SCORE: return 200;
      case STASH_SHURIKEN: return g.shurikenCount < 15 ? 400 : 0;
      default: return 0;
    }
  }
  if (t.name.rfind("bonus", 0) == 0) return e <= 120 ? 3000 : 700;
  if (t.name.rfind("shield", 0) == 0) return e <= 120 ? 2500 : 400;
  if (t.name.rfind("shurikens", 0) == 0) return g.shurikenCount < 30 ? 500 : 0;
  return 0;
}

}  // namespace

std::string Pilot::LossSummary() const {
  std::string s;
  for (const auto& [cause, loss] : lossBy_) s += (s.empty() ? "" : ", ") + cause + " " + std::to_string(loss);
  return s;
}

void Pilot::Note(int64_t pass, const std::string& what) {
  char line[256];
  std::snprintf(line, sizeof line, "pass %lld room %d: %s (score %d, energy %d, time %d, floppies %d)",
                static_cast<long long>(pass), g.currentRoom, what.c_str(), g.playerScore,
                g.playerEnergy, g.timeLeft, g.floppyCount);
  log_.push_back(line);
  if (verbose_) std::fprintf(stderr, "%s\n", line);
}

void Pilot::ChooseGoal(int64_t pass) {
  if (hasGoal_ && goal_.done()) {
    Note(pass, "done: " + goal_.name);
    lastProgress_ = pass;
    hasGoal_ = false;
  }
  if (hasSide_ && side_.done()) {
    Note(pass, "took: " + side_.name);
    hasSide_ = false;
  }
  // A quest step can be taken back (points spent on shurikens): look again now and then.
  if (hasGoal_ && goal_.quest && pass % 60 == 0) {
    bool still = false;
    for (const Task& t : QuestTasks()) still = still || t.name == goal_.name;
    if (!still) {
      Note(pass, "dropped: " + goal_.name);
      hasGoal_ = false;
    }
  }
  // Low energy: the nearest thing that gives energy comes first.
  const bool low = g.playerEnergy <= 100;
  if (!hasGoal_ || (low && goal_.quest)) {
    std::vector<Task> tasks = QuestTasks();
    if (low) {
      for (Task& t : PickupTasks()) {
        const bool energy = t.name.rfind("first-aid", 0) == 0 || t.name.rfind("bonus", 0) == 0 ||
                            t.name.rfind("shield", 0) == 0 ||
                            (t.kind == Task::STASH && g.roomStashKind[t.room] == STASH_ENERGY);
        if (!energy) continue;
        const Plan p = PlanTo(t);
        if (p.found && p.cost < 12000) {
          t.quest = false;
          tasks.insert(tasks.begin(), t);
        }
      }
    }
    int bestCost = 0;
    const Task* best = nullptr;
    for (const Task& t : tasks) {
      const Plan p = PlanTo(t);
      if (!p.found) continue;
      // Energy first when low: quest steps count double.
      const int cost = p.cost * (low && t.quest ? 2 : 1);
      if (best == nullptr || cost < bestCost) {
        best = &t;
        bestCost = cost;
      }
    }
    if (best != nullptr && (!hasGoal_ || best->name != goal_.name)) {
      goal_ = *best;
      hasGoal_ = true;
      atTargetSince_ = -1;
      Note(pass, "goal: " + goal_.name);
    }
  }
}

// ---- moving ------------------------------------------------------------------------------

std::vector<int> Pilot::MoveTo(int x, bool precise) const {
  const int dx = x - g.playerX;
  if (Abs(dx) <= 4) return {};
  const int dir = dx < 0 ? -1 : 1;
  // Jump over a creature just ahead when the way goes past it.
  if (Free() && g.playerFacing == (dir < 0 ? FACING_LEFT : FACING_RIGHT)) {
    for (int c : Creatures()) {
      const int ahead = (c - g.playerX) * dir;
      if (ahead > -10 && ahead < 60 && (x - c) * dir > 40) return {KEY_C};
    }
  }
  std::vector<int> keys{dx < 0 ? KEY_LEFT : KEY_RIGHT};
  if (!precise && Abs(dx) > 40) keys.push_back(KEY_LEFT_SHIFT);
  return keys;
}

// One pass of Enter, never two in a row, so a door is never taken twice.
std::vector<int> Pilot::PressEnter(int64_t pass) {
  if (lastEnter_ >= pass - 1) return {};
  lastEnter_ = pass;
  return {KEY_ENTER};
}

// The guard's knife reaches the player within the next few passes.
bool Pilot::KnifeComing() const {
  if (g.guardKnifeFlying != 1 || !GuardAlive()) return false;
  const int dir = g.guardFacing == FACING_LEFT ? -10 : 10;
  int kx = g.guardKnifeX;
  for (int k = 0; k < 4; ++k) {
    if (Abs(g.playerX - kx) < 24) return true;
    kx += dir;
  }
  return false;
}

// Fights the room's guard when it stands in the way. True when it chose the keys.
bool Pilot::FightGuard(int64_t pass, int exitX, std::vector<int>* keys) {
  (void)pass;
  if (!GuardAlive()) return false;
  const int px = g.playerX, gx = g.guardX;
  const bool between = (gx + 87 >= std::min(px, exitX) - 120 && gx + 87 <= std::max(px, exitX) + 200);
  if (!between && Abs(gx - px) > 320) return false;
  TouchMemo& touch = GuardTouch();
  const int step = g.guardFacing == FACING_LEFT ? -7 : 7;
  const bool touching = touch(px, g.playerY, gx, g.guardY) || touch(px, g.playerY, gx + step, g.guardY) ||
                        touch(px, g.playerY, gx + 2 * step, g.guardY);
  // Never stand still on a creature's sting.
  const int safe = SafeX(px);
  if (safe != px && Free()) {
    *keys = MoveTo(safe, true);
    if (!keys->empty()) return true;
  }
  // Punches and kicks in turn: both cost the guard alike while the figures touch, and no
  // blow under way lets a touch cost the player anything.
  const bool punching = g.playerAction == ST_PUNCH_LEFT || g.playerAction == ST_PUNCH_RIGHT;
  const bool kicking = g.playerAction == ST_KICK_LEFT || g.playerAction == ST_KICK_RIGHT;
  if (touching) {
    if (Free()) {
      keys->assign({blows_ % 2 == 0 ? KEY_SPACE : KEY_UP});
      ++blows_;
    } else {
      keys->assign({punching ? KEY_SPACE : kicking ? KEY_UP : KEY_SPACE});
    }
    return true;
  }
  if (!Free()) {
    // A blow or a throw under way: keep the blow going while the guard comes.
    if (punching) keys->assign({KEY_SPACE});
    else if (kicking) keys->assign({KEY_UP});
    else keys->clear();
    return true;
  }
  const bool guardRight = gx + 40 > px;
  const bool facingGuard = (guardRight && g.playerFacing == FACING_RIGHT) || (!guardRight && g.playerFacing == FACING_LEFT);
  if (g.shurikenCount > 0 && g.shurikenFlying == 0 && g.guardKnifeFlying == 0) {
    if (!facingGuard) {
      keys->assign({guardRight ? KEY_RIGHT : KEY_LEFT});  // turns at once, steps a pass later
      return true;
    }
    keys->assign({KEY_LEFT_CTRL});
    return true;
  }
  if (g.shurikenFlying == 1 && g.shurikenCount > 0) {
    keys->clear();  // wait for the throw to land
    return true;
  }
  // No shurikens: close in and use the fists.
  *keys = MoveTo(SafeX(gx), true);
  return true;
}

std::vector<int> Pilot::Navigate(int64_t pass, const Task& t, const Plan& p) {
  if (p.firstIsTask) return WorkAt(pass, t);
  const Link& l = p.first;
  std::vector<int> keys;
  if (FightGuard(pass, ExitX(l.useX), &keys)) return keys;
  if (l.via == Link::LEFT) return MoveTo(kBeyondLeft, false);
  if (l.via == Link::RIGHT) return MoveTo(kBeyondRight, false);
  const bool near = l.via == Link::DOOR ? g.nearDoor == 1 : g.nearGate == 1;
  if (near) {
    std::vector<int> e = PressEnter(pass);
    if (!e.empty()) return e;
    return {};
  }
  return MoveTo(SafeX(l.useX + nudge_), false);
}

std::vector<int> Pilot::WorkAt(int64_t pass, const Task& t) {
  if (t.kind == Task::SKULLS) {
    if (skullStep_ < skullPlan_.size() || g.skullPuzzleSolved == 0) return Skulls(pass);
    // Solved: the key lies by the left edge, clear of the skulls; walking flips nothing for good.
    skullPlan_.clear();
    if (g.nearHiddenKey == 1) return PressEnter(pass);
    return MoveTo(-70, true);
  }
  if (t.kind == Task::TOKENS) return Tokens(pass);
  std::vector<int> keys;
  if (FightGuard(pass, t.x, &keys)) return keys;
  if (t.kind == Task::FIGHT) return MoveTo(std::clamp(g.guardX, StandLo(t.room), StandHi(t.room)), false);
  if (t.kind == Task::STASH) {
    if (g.stashOpen == 1) return PressEnter(pass);
    if (g.nearStash == 1) return {KEY_DOWN};
  } else if (t.near && t.near()) {
    return PressEnter(pass);
  }
  const int target = SafeX(Clamp(t.room, t.x + nudge_));
  if (Abs(target - g.playerX) <= 4) {
    if (atTargetSince_ < 0) atTargetSince_ = pass;
    if (pass - atTargetSince_ > 90) {
      // The pop-up box pulses; try a little to either side.
      nudge_ = nudge_ == 0 ? 30 : nudge_ > 0 ? -nudge_ : -nudge_ + 30;
      if (nudge_ > 150) nudge_ = 0;
      atTargetSince_ = -1;
    }
  }
  return MoveTo(target, Abs(target - g.playerX) < 60);
}

// ---- the skull ring of room 70 -------------------------------------------------------------
// Every pass in contact flips a skull. Walking holds each place two passes, so only the place
// where the player stands still counts: stand where one skull alone is touched, and leave
// when it shows the wrong face, since the pass that starts the walk flips it once more. The
// faces are read only where no skull is touched, and the skulls to turn planned from there.

std::vector<int> Pilot::Skulls(int64_t pass) {
  (void)pass;
  if (skullPlan_.empty() || skullStep_ >= skullPlan_.size()) {
    if (!ClearOfSkulls(g.playerX)) {
      skullPlan_.clear();
      return MoveTo(-70, true);  // read the faces from clear ground
    }
    if (g.skullPuzzleSolved == 1) return {};
    int ones = 0;
    for (int a = 1; a <= 6; ++a) ones += g.skullState[a] == 1 ? 1 : 0;
    skullWant_ = ones >= 3 ? 1 : 0;
    skullPlan_.clear();
    for (int a = 1; a <= 6; ++a)
      if (g.skullState[a] != skullWant_) skullPlan_.push_back(a);
    // Nearest end first.
    if (g.playerX > 500) std::reverse(skullPlan_.begin(), skullPlan_.end());
    skullStep_ = 0;
  }
  const int a = skullPlan_[skullStep_];
  int lo, hi;
  SkullWindow(a, &lo, &hi);
  const bool inside = g.playerX >= lo && g.playerX <= hi;
  if (inside && g.playerAction == ST_IDLE) {
    if (g.skullState[a] == skullWant_) return {};  // the next pass turns it away
    ++skullStep_;                                   // the leaving pass turns it back
    int to = -70;
    if (skullStep_ < skullPlan_.size()) {
      int nlo, nhi;
      SkullWindow(skullPlan_[skullStep_], &nlo, &nhi);
      to = (nlo + nhi) / 2;
    }
    return {to < g.playerX ? KEY_LEFT : KEY_RIGHT};
  }
  if (g.playerX >= lo + 4 && g.playerX <= hi - 4) return {};  // stop here
  return {(lo + hi) / 2 < g.playerX ? KEY_LEFT : KEY_RIGHT};
}

// ---- the token game of room 106 ------------------------------------------------------------
// Each pass the tokens fall by their speed, then the player moves, then touches count. The
// pilot tries walking to each of a row of places and waiting there, over the next passes,
// and takes the first step of the walk that catches the most plus tokens and no minus token.

std::vector<int> Pilot::Tokens(int64_t pass) {
  (void)pass;
  constexpr int kHorizon = 80;
  constexpr int kBottom = 502;
  struct Tok {
    int x, y, speed;
    bool plus;
  };
  std::vector<Tok> toks;
  for (int i = 1; i <= g.minusTokenCount; ++i) toks.push_back({g.minusTokenX[i], g.minusTokenY[i], g.minusTokenSpeed[i], false});
  for (int i = 1; i <= g.plusTokenCount; ++i) toks.push_back({g.plusTokenX[i], g.plusTokenY[i], g.plusTokenSpeed[i], true});
  const int py = g.playerY;
  // The plus token that comes down first, to wait under when nothing can be caught yet.
  int nextPlusX = 500, soonest = 1 << 20;
  for (const Tok& t : toks) {
    if (!t.plus) continue;
    const int passes = (300 - t.y) / std::max(1, t.speed);
    if (passes < soonest && t.y < 400) {
      soonest = passes;
      nextPlusX = t.x - 60;
    }
  }
  double bestScore = -1e18;
  std::vector<int> bestKeys;
  for (int target = -70; target <= 1005; target += 25) {
    for (int turbo = 0; turbo <= 1; ++turbo) {
      int x = g.playerX;
      int counter = Free() ? (g.playerAction == ST_IDLE ? 1 : g.playerAnimCounter) : 1;
      double score = 0;
      std::vector<bool> caught(toks.size(), false);
      std::vector<int> firstKeys;
      bool hit = false;
      for (int k = 1; k <= kHorizon && !hit; ++k) {
        const int dx = target - x;
        std::vector<int> keys;
        if (Abs(dx) > 4) {
          keys.push_back(dx < 0 ? KEY_LEFT : KEY_RIGHT);
          const bool fast = turbo == 1 && Abs(dx) > 30;
          if (fast) keys.push_back(KEY_LEFT_SHIFT);
          if (++counter == 3) {
            counter = 1;
            const int nx = x + (dx < 0 ? -1 : 1) * (fast ? 19 : 9);
            if (nx >= EXIT_LEFT_X && nx <= EXIT_RIGHT_X) x = nx;
          }
        } else {
          counter = 1;
        }
        if (k == 1) firstKeys = keys;
        for (size_t i = 0; i < toks.size(); ++i) {
          const Tok& t = toks[i];
          if (caught[i]) continue;
          const int y = t.y + k * t.speed;
          if (y > kBottom || y < 200) continue;
          if (t.x + 37 <= x || t.x >= x + 170 || y + 37 <= py || y >= py + 240) continue;
          if (t.plus) {
            if (PlusTouch()(x, py, t.x, y)) {
              caught[i] = true;
              score += 1000.0 - 5.0 * k;
            }
          } else if (MinusTouch()(x, py, t.x, y)) {
            score -= 100000.0 - 100.0 * k;
            hit = true;
          }
        }
      }
      score -= Abs(x - nextPlusX) * 0.5;
      if (score > bestScore) {
        bestScore = score;
        bestKeys = firstKeys;
      }
    }
  }
  return bestKeys;
}

// ---- one pass --------------------------------------------------------------------------------

std::vector<int> Pilot::Decide(int64_t pass) {
  if (!started_) {
    started_ = true;
    BuildLinks();
    lastEnergy_ = g.playerEnergy;
    lastProgress_ = pass;
    lastFloppies_ = g.floppyCount;
  }
  if (g.playerEnergy < lastEnergy_) {
    // What took it, as well as the state tells.
    const int loss = lastEnergy_ - g.playerEnergy;
    bool creature = false;
    for (int c : Creatures()) creature = creature || Abs(g.playerX - c) < 10;
    const char* cause = loss >= 25                                            ? "knife"
                        : creature                                            ? "creatures"
                        : GuardAlive() && Abs(g.playerX - g.guardX) < 120     ? "guard"
                        : g.roomArea >= AREA_CELLAR && g.roomArea <= AREA_VAULT ? "bats"
                                                                              : "other";
    lossBy_[cause] += loss;
  }
  lastEnergy_ = g.playerEnergy;
  if (g.currentRoom != lastRoom_) {
    lastRoom_ = g.currentRoom;
    atTargetSince_ = -1;
    nudge_ = 0;
    hasSide_ = false;
  }
  if (g.floppyCount != lastFloppies_) {
    lastFloppies_ = g.floppyCount;
    lastProgress_ = pass;
  }
  if (g.gameEnding == 1 || Riding() || g.playerAction >= ST_DIE_LEFT) return {};

  ChooseGoal(pass);
  if (!hasGoal_) return {};

  if (KnifeComing() && !Ducking()) {
    // Ducking on a creature costs more than the knife.
    if (SafeX(g.playerX) == g.playerX) return {KEY_DOWN};
  }

  const Plan plan = PlanTo(goal_);
  if (!plan.found) return {};

  // A pick-up in this room that is nearly on the way.
  if (!hasSide_ && g.currentRoom != 106 && g.currentRoom != 70) {
    const int exitX = plan.firstIsTask ? goal_.x : ExitX(plan.first.useX);
    int bestExtra = 1 << 20;
    for (const Task& t : PickupTasks()) {
      if (t.room != g.currentRoom) continue;
      const int worth = Worth(t);
      const int extra = Abs(g.playerX - t.x) + Abs(t.x - exitX) - Abs(g.playerX - exitX) +
                        (t.kind == Task::STASH ? 150 : 20);
      if (worth > 0 && extra <= worth && extra < bestExtra) {
        bestExtra = extra;
        side_ = t;
        hasSide_ = true;
      }
    }
    if (hasSide_) atTargetSince_ = -1;
  }
  if (hasSide_) return WorkAt(pass, side_);
  return Navigate(pass, goal_, plan);
}

}  // namespace autopilot
