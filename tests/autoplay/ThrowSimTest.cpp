// A tried throw comes out as the hook's flight worked out frame by frame against every robot of the forecast
// would have it: the same robots caught in the same order, the same colour, ghosts and time home, for lines
// straight ahead and slanted, every release delay and touch distance, robots crossing the line, walking down
// it, standing still behind a catch and bursting at a tower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autoplay/RobotForecast.h"
#include "autoplay/RobotTracker.h"
#include "autoplay/ThrowSim.h"
#include "platform/path/Path.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// The throw played out the plain way: every frame, every robot.
ThrowOutcome FrameByFrame(const ThrowLine& line, const RobotForecast& robots, int delayFrames, int emptyTiles,
                          float touch) {
  const size_t n = robots.Count();
  ThrowOutcome out;
  std::vector<int> frozenAt(n, 1 << 30);
  std::vector<char> touching(n, 0), caught(n, 0);
  const glm::vec2 target = line.start + line.dir * line.reach;
  auto moveTowards = [](glm::vec2 from, glm::vec2 to, float step) {
    const glm::vec2 gap = to - from;
    const float d = glm::length(gap);
    return d <= step || d == 0.0f ? to : from + gap * (step / d);
  };
  glm::vec2 p = line.start;
  bool pulling = false;
  const float step = line.speed * RobotForecast::kFrame;
  const int frames = int(2.0f * line.reach / std::max(step, 0.01f)) + 8;
  for (int k = 1; k <= frames; ++k) {
    if (!pulling) {
      if (glm::distance(p, target) > 0.1f) p = moveTowards(p, target, step);
      else pulling = true;
    }
    if (pulling) {
      if (glm::distance(p, line.start) <= float(out.caught.size()) + 1e-3f) {
        out.seconds = float(k) * RobotForecast::kFrame;
        return out;
      }
      p = moveTowards(p, line.start, step);
    }
    const int now = delayFrames + k;
    for (size_t i = 0; i < n; ++i) {
      if (caught[i]) continue;
      const int f = std::min(now, frozenAt[i]);
      const RobotForecast::State state = robots.StateAt(i, f);
      if (state == RobotForecast::Gone) {
        touching[i] = 0;
        continue;
      }
      const glm::vec2 gap = p - robots.At(i, f);
      const bool inside = glm::dot(gap, gap) < touch * touch;
      const bool entered = inside && !touching[i];
      touching[i] = inside;
      if (!entered) continue;
      const int c = int(out.caught.size());
      if (c >= 3) continue;
      if (c > 0) {
        if (emptyTiles == c) continue;
        if (robots.Colour(i) != out.colour) {
          pulling = true;
          continue;
        }
      }
      caught[i] = 1;
      out.caught.push_back(int(i));
      if (state == RobotForecast::Dying) ++out.ghosts;
      out.colour = robots.Colour(i);
      for (size_t j = 0; j < n; ++j)
        if (!caught[j] && robots.Road(j) == robots.Road(i) && robots.Distance(j) > robots.Distance(i))
          frozenAt[j] = std::min(frozenAt[j], now);
      if (c + 1 == 3) pulling = true;
    }
  }
  out.seconds = float(frames) * RobotForecast::kFrame;
  return out;
}

class ThrowSimTest : public HarnessTest {
 protected:
  Ref<Path> Road(std::vector<glm::vec3> points) {
    Path* path = Engine::CreateObject("Road")->AddComponent<Path>();
    path->points = std::move(points);
    path->Rebuild();
    return path;
  }
};

TEST_F(ThrowSimTest, CatchesWhatTheFrameByFrameFlightCatches) {
  // Across the hook's line, down it towards the launcher (to a tower), and slanting over it; robots of
  // four colours a little apart, some in runs of one colour, one already at the tower.
  const Ref<Path> across = Road({{-9, 0, 7}, {9, 0, 7}});
  const Ref<Path> down = Road({{0.4f, 0, 18}, {0.4f, 0, 1}});
  const Ref<Path> slant = Road({{-8, 0, 14}, {8, 0, 3}});
  const glm::vec3 tower{0.4f, 0, 1};
  struct Walker {
    Ref<Path> road;
    float s, speed;
    PlaceableObjectType colour;
  };
  const PlaceableObjectType Y = PlaceableObjectType::yellow_Robot, B = PlaceableObjectType(1),
                            R = PlaceableObjectType(2), G = PlaceableObjectType(3);
  const std::vector<Walker> walkers = {
      {across, 3.0f, 1.0f, Y},  {across, 4.2f, 1.0f, Y},  {across, 5.4f, 1.0f, B}, {across, 7.5f, 2.5f, Y},
      {across, 9.0f, 1.0f, R},  {across, 12.0f, 1.0f, R}, {down, 2.0f, 1.0f, G},   {down, 6.0f, 1.5f, G},
      {down, 16.9f, 1.0f, B},   {slant, 4.0f, 1.0f, R},   {slant, 5.0f, 1.0f, R},  {slant, 9.5f, 1.2f, Y}};
  RobotTracker tracker;
  for (int look = 0; look < 3; ++look) {
    FieldView view;
    view.time = 0.1 * look;
    view.towers = {tower};
    for (size_t i = 0; i < walkers.size(); ++i) {
      const Walker& w = walkers[i];
      const float s = std::min(w.s + w.speed * float(view.time), w.road->Length());
      view.robots.push_back({i + 1, w.road->PointAtDistance(s, EndMode::Stop), w.colour, w.road, false});
    }
    tracker.Observe(view);
  }
  int catches = 0, runs = 0, ghosts = 0, turned = 0;
  for (bool lead : {true, false}) {
    const RobotForecast forecast(tracker, 4.0f, lead);
    for (float x = -4.0f; x <= 4.0f; x += 0.1f)
      for (float slope : {0.0f, -0.3f, 0.25f}) {
        ThrowLine line;
        line.start = {x, 0.0f};
        line.dir = glm::normalize(glm::vec2(slope, 1.0f));
        for (int delay : {0, 5, 17, 40, 90, 300})
          for (float touch : {0.7f, 1.0f, 1.15f})
            for (int empty : {1, 2, 5}) {
              const ThrowOutcome want = FrameByFrame(line, forecast, delay, empty, touch);
              const ThrowOutcome got = ThrowSim::Run(line, forecast, delay, empty, touch);
              ASSERT_EQ(got.caught, want.caught) << "x " << x << " slope " << slope << " delay " << delay;
              ASSERT_EQ(got.colour, want.colour);
              ASSERT_EQ(got.ghosts, want.ghosts);
              ASSERT_EQ(got.seconds, want.seconds) << "x " << x << " slope " << slope << " delay " << delay;
              catches += !want.caught.empty();
              runs += want.caught.size() >= 2;
              ghosts += want.ghosts > 0;
              turned += !want.caught.empty() && want.caught.size() < 3 && want.seconds < 1.5f;
            }
      }
  }
  // The fixture reaches every turn of a throw.
  EXPECT_GT(catches, 100);
  EXPECT_GT(runs, 10);
  EXPECT_GT(ghosts, 0);
  EXPECT_GT(turned, 10);
}

}  // namespace
}  // namespace botyard::test
