// The kept view of the field sees exactly what a search of the whole scene sees, frame by frame, through
// robots coming and going, catches, lost and won levels and the screens between them.
#include <sstream>

#include "autoplay/FieldWatch.h"
#include "grid/Levell.h"
#include "tests/autoplay/AutoplayFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

// Every difference between two looks, one line each; empty when they are the same.
std::string Differences(const FieldView& a, const FieldView& b) {
  std::ostringstream out;
  auto check = [&](bool same, const char* what) {
    if (!same) out << what << " differs\n";
  };
  check(a.time == b.time && a.playing == b.playing, "time or play");
  check(a.robots.size() == b.robots.size(), "robot count");
  for (size_t i = 0; i < std::min(a.robots.size(), b.robots.size()); ++i) {
    const SeenRobot &r = a.robots[i], &s = b.robots[i];
    check(r.id == s.id && r.position == s.position && r.colour == s.colour && r.road == s.road && r.dying == s.dying,
          "a robot");
  }
  check(a.roads == b.roads, "roads");
  check(a.towers == b.towers && a.towerHealth == b.towerHealth, "towers");
  check(a.row == b.row && a.emptyTiles == b.emptyTiles && a.tiles == b.tiles, "factory");
  check(a.hook.present == b.hook.present && a.hook.position == b.hook.position && a.hook.out == b.hook.out &&
            a.hook.carrying == b.hook.carrying && a.hook.speed == b.hook.speed && a.hook.reach == b.hook.reach,
        "hook");
  const SeenLauncher &l = a.launcher, &m = b.launcher;
  check(l.present == m.present && l.position == m.position && l.forward == m.forward && l.x == m.x &&
            l.indicatorX == m.indicatorX && l.holderX == m.holderX && l.range == m.range &&
            l.unitsPerPixel == m.unitsPerPixel,
        "launcher");
  return out.str();
}

struct WatchCase {
  const char* name;
  const char* level;
  const char* skill;
  uint64_t seed;
  double seconds;
};
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class FieldWatchTest : public AutoplayGameTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(FieldWatchTest, SeesWhatASearchOfTheSceneSees) {
  const WatchCase& c = GetParam();
  FieldWatch watch;  // before the scene, as the player's own
  Start(c.level, c.skill, c.seed);
  int frames = 0, withRobots = 0, levels = 0;
  Ref<Levell> level;
  RunFor(c.seconds, [&] {
    const FieldView fresh = FieldView::Look(Time::time);
    const FieldView& kept = watch.Look(Time::time);
    const std::string diff = Differences(kept, fresh);
    ASSERT_TRUE(diff.empty()) << "at " << Time::time << " s:\n" << diff;
    ++frames;
    withRobots += !fresh.robots.empty();
    if (!(Levell::instance == level)) ++levels, level = Levell::instance;
  });
  // The run went through what the watch must follow.
  EXPECT_GT(withRobots, frames / 3);
  EXPECT_GE(levels, 2) << "a level after the first";
}

// The expert wins and goes on to the next levels; the random player loses (a tower falls) and replays.
INSTANTIATE_TEST_SUITE_P(Runs, FieldWatchTest,
                         ::testing::Values(WatchCase{"ExpertWinsOn", "Level8", "expert", 7, 150},
                                           WatchCase{"RandomLosesAndReplays", "Level6", "random", 3, 150},
                                           WatchCase{"GreedyOnTwoRoads", "Level12", "greedy", 5, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace botyard::test
