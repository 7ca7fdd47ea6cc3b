#pragma once
// A player that plays the game through the pointer alone, as a person with the finger-follow controls does:
// it watches the play field (FieldView), waits for the hook to come back, takes its reaction time, picks a
// place to throw from (ThrowPlanner), presses, drags the launcher there, holds while it settles and lets go.
// Between levels it taps the screens' buttons to go on (ScreenTapper). It changes nothing in the game but
// the pointer queue. Its randomness (reaction, aim error, the random
// player's whims) comes from its own generator, seeded from the run's seed, so a run repeats exactly.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Random.h"
#include "autoplay/AutoplaySkill.h"
#include "autoplay/FieldView.h"
#include "autoplay/FieldWatch.h"
#include "autoplay/PointerHand.h"
#include "autoplay/RobotTracker.h"
#include "autoplay/ScreenTapper.h"
#include "autoplay/ThrowPlanner.h"

namespace botyard {

class AutoplayPlayer {
 public:
  struct Throw {
    double readyAt = 0;    // when it could act: the hook back, or its last look that found nothing worth it
    double pressAt = 0;
    double releaseAt = -1; // -1 while the finger is still down
    float targetX = 0;     // where it meant the launcher to go (indicator space)
    float aimedX = 0;      // where its hand sent it, aim error included
    float launcherX = 0;   // where the launcher stood at the release...
    float indicatorX = 0;  // ...and the indicator it follows
    double heldFor = 0;    // from the end of the last drag to the release
    int reaims = 0;        // drags elsewhere while holding (the expert, when its moment passed)
    bool cutShort = false; // a drag ran into the edge of the screen: the launcher went only part of the way
  };

  AutoplayPlayer(const AutoplaySkill& skill, uint64_t seed);
  ~AutoplayPlayer();
  AutoplayPlayer(const AutoplayPlayer&) = delete;
  AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

  // Becomes the engine's pointer source; `alsoFeed` (an input script) keeps feeding it first.
  void Install(std::function<void(double)> alsoFeed = nullptr);
  // One look at the field and, perhaps, a touch. Runs in the frame's input phase.
  void Step(double time);

  const AutoplaySkill& Skill() const { return skill_; }
  const std::vector<Throw>& Throws() const { return throws_; }
  int64_t PointerEvents() const { return hand_.Events(); }

 private:
  enum class Phase { Waiting, Dragging, Holding };

  void Look(double time);  // starts a fresh reaction time from now
  void Decide(const FieldView& view, double time);
  void Hold(const FieldView& view, double time);
  void Aim(const FieldView& view, double time, float x, bool reaim);
  void Let(const FieldView& view, double time);
  float DragSeconds(float units) const;
  // Seconds from now until the launcher, sent to x, could be let go.
  float Soonest(const FieldView& view, float x) const;

  AutoplaySkill skill_;
  RandomStream random_;
  ThrowPlanner planner_;
  FieldWatch watch_;
  RobotTracker tracker_;
  PointerHand hand_;
  ScreenTapper tapper_;
  bool tapping_ = false;
  Phase phase_ = Phase::Waiting;
  double readyAt_ = -1, reaction_ = 0;
  double backAt_ = 0;  // when the hook was last seen coming back
  double holdFrom_ = 0, holdUntil_ = 0, holdLimit_ = 0, nextLook_ = 0;
  std::vector<Throw> throws_;
  bool installed_ = false;
};

}  // namespace botyard
