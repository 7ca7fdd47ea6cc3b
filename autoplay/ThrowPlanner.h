#pragma once
// Where to throw from and when, for each way of thinking about the game. The expert tries out every place
// along the launcher's track and every release moment over the next second and a half against the robots'
// forecast, judges what each throw leaves in the factory (matches made, tiles still free, colours left
// waiting for partners) and how it guards the tower, and keeps the best. The greedy player tries every place
// against the robots where they stand and takes the most robots, colours that join or finish a match first,
// short of filling the factory. The casual player aims at the robot nearest its tower, preferring a colour
// the factory already holds; the random player anywhere.
#include <functional>

#include "platform/core/Random.h"
#include "autoplay/AutoplaySkill.h"
#include "autoplay/FieldView.h"
#include "autoplay/GridModel.h"
#include "autoplay/RobotForecast.h"
#include "autoplay/ThrowSim.h"

namespace botyard {

struct ThrowPlan {
  bool act = false;   // false: nothing worth a throw yet; look again
  float x = 0;        // the launcher's place across the field (indicator space)
  float delay = 0;    // seconds from now to the release the plan counts on
  float value = 0;
  int robots = 0;     // robots the plan expects to catch
};

class ThrowPlanner {
 public:
  // The soonest the hand could let go with the launcher settled at x, in seconds from now.
  using Soonest = std::function<float(float x)>;

  explicit ThrowPlanner(AutoplayPlanning planning) : planning_(planning) {}

  // `idle`: seconds since the hook came back; the longer, the less choosy the expert.
  ThrowPlan Choose(const FieldView& view, const RobotTracker& tracker, RandomStream& random,
                   const Soonest& soonest, float idle) const;
  // The expert at the release, with the launcher as it stands: is now the moment, or will waiting (up to
  // `horizon` seconds) give a better throw from the same place?
  bool ReleaseNow(const FieldView& view, const RobotTracker& tracker, float horizon, float idle,
                  float* valueNow) const;
  // Whether a throw of this worth is worth making after `idle` seconds without one. Never one that loses.
  static bool Acceptable(float value, float idle);

  // The hook's line from a launcher facing straight ahead at x, and from the launcher as it stands.
  static ThrowLine LineAt(const FieldView& view, float x);
  static ThrowLine LineNow(const FieldView& view);

 private:
  ThrowPlan ChooseExpert(const FieldView& view, const RobotTracker& tracker, const Soonest& soonest,
                         float idle) const;
  ThrowPlan ChooseGreedy(const FieldView& view, const RobotTracker& tracker) const;
  ThrowPlan ChooseCasual(const FieldView& view, const RobotTracker& tracker) const;
  // The expert's worth of a throw; below zero when it is not worth making. `careful`: tried with the
  // robots a little nearer and farther and the release a little early and late, worth its worst turn.
  float Worth(const FieldView& view, const RobotTracker& tracker, const RobotForecast& forecast,
              const ThrowLine& line, int delayFrames, bool careful) const;
  float Judge(const ThrowOutcome& o, const FieldView& view, const RobotTracker& tracker,
              const RobotForecast& forecast) const;
  // How hard pressed the factory is: few free tiles, colours waiting for partners that are not coming,
  // colours (of those the level has shown) that could no longer be matched.
  float Pressure(const GridModel& grid, const int (&supply)[GridModel::kColours], unsigned colours) const;

  AutoplayPlanning planning_;
};

}  // namespace botyard
