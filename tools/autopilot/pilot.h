// The part of the autopilot that plays a game: it reads the global state once a pass and
// answers with the keys to hold in that pass.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace autopilot {

struct Task {
  std::string name;
  int room = 0;
  int x = 0;  // where the player stands for it
  enum Kind { ENTER, STASH, SKULLS, TOKENS, FIGHT } kind = ENTER;
  std::function<bool()> near;  // the game's near flag for it
  std::function<bool()> done;
  bool quest = false;  // a step of the quest chain, not a pick-up on the way
};

class Pilot {
 public:
  explicit Pilot(bool verbose) : verbose_(verbose) {}
  std::vector<int> Decide(int64_t pass);

  std::string Goal() const { return goal_.name; }
  std::string LossSummary() const;  // energy lost by cause
  int64_t LastProgress() const { return lastProgress_; }
  const std::vector<std::string>& Log() const { return log_; }

 private:
  struct Link {
    enum Via { LEFT, RIGHT, DOOR, GATE } via;
    int from, to, useX, arriveX;
  };
  struct Plan {
    bool found = false;
    int cost = 0;
    bool firstIsTask = false;  // the task is in this room
    Link first{};
  };

  void Note(int64_t pass, const std::string& what);
  void BuildLinks();
  bool Open(const Link& l) const;
  Plan PlanTo(const Task& t) const;
  std::vector<Task> QuestTasks() const;
  std::vector<Task> PickupTasks() const;
  void ChooseGoal(int64_t pass);
  std::vector<int> Navigate(int64_t pass, const Task& t, const Plan& p);
  std::vector<int> WorkAt(int64_t pass, const Task& t);
  std::vector<int> MoveTo(int x, bool precise) const;
  std::vector<int> PressEnter(int64_t pass);
  bool KnifeComing() const;
  bool FightGuard(int64_t pass, int exitX, std::vector<int>* keys);
  std::vector<int> Skulls(int64_t pass);
  std::vector<int> Tokens(int64_t pass);

  bool verbose_;
  bool started_ = false;
  std::vector<Link> links_;
  std::vector<std::vector<size_t>> linksFrom_;
  int lastRoom_ = 0;
  int lastEnergy_ = 0;
  std::map<std::string, int> lossBy_;
  int64_t lastProgress_ = 0;
  int64_t lastEnter_ = -10;
  Task goal_;
  bool hasGoal_ = false;
  Task side_;  // a pick-up in this room on the way
  bool hasSide_ = false;
  int64_t atTargetSince_ = -1;
  int nudge_ = 0;
  int lastFloppies_ = 0;
  std::vector<int> skullPlan_;
  size_t skullStep_ = 0;
  int skullWant_ = 0;
  int blows_ = 0;
  std::vector<std::string> log_;
};

}  // namespace autopilot
