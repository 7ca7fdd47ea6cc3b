// Each control scheme wins the first level through the pointer alone, in the botyard binary: a throw every
// 2 s with a little aim either way — a drag for finger-follow and finger-rotate, a push of the stick for the
// joystick.
#include <fstream>

#include "tests/headless/ScreensRunFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

struct SchemeRun {
  const char* name;
  int scheme;
  std::pair<int, int> press;  // pixels at 1080x1920, y up
  int aim;                    // pixels either way
  const char* watch;          // a field that only this scheme's controller changes
};
void PrintTo(const SchemeRun& c, std::ostream* os) { *os << c.name; }

class ControlSchemeRunTest : public ScreensRunTest, public ::testing::WithParamInterface<SchemeRun> {
 protected:
  std::string Script(const SchemeRun& run) {
    std::ofstream out(dir / "input.jsonl");
    int k = 0;
    for (double t = 1.5; t < 60; t += 2.0, ++k) {
      const int x = run.press.first + (k % 2 ? run.aim : -run.aim);
      out << nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", run.press.first}, {"y", run.press.second}} << "\n";
      out << nlohmann::json{{"t", t + 0.05}, {"pointer", "move"}, {"x", x}, {"y", run.press.second}} << "\n";
      out << nlohmann::json{{"t", t + 0.3}, {"pointer", "up"}} << "\n";
    }
    return "--input " + (dir / "input.jsonl").string();
  }
  int Changes(const std::string& field) const {
    int n = 0;
    for (auto& j : trace.Watched(field))
      if (j["t"].get<double>() > 0.0) ++n;
    return n;
  }
};

TEST_P(ControlSchemeRunTest, WinsTheFirstLevelThroughThePointer) {
  const SchemeRun& run = GetParam();
  Settings(R"({"LevelUp": 1, "ControlScheme": )" + std::to_string(run.scheme) + "}");
  ASSERT_TRUE(Start("--scene game --seed 1 --seconds 60 --watch H_hook.isthrow " + std::string(run.watch) + " " +
                    Script(run)));
  const std::vector<std::string> story = Story();
  EXPECT_NE(std::find(story.begin(), story.end(), "levelCompleted 1"), story.end()) << run.name;
  EXPECT_GE(Changes("H_hook.isthrow"), 20) << "ten throws and more, each out and back";
  EXPECT_GT(Changes(run.watch), 0) << run.watch;
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, ControlSchemeRunTest,
    ::testing::Values(SchemeRun{"FingerFollow", 0, {540, 900}, 20, "ControllerFollowFinger.posDistance"},
                      SchemeRun{"FingerRotate", 1, {540, 900}, 30, "ControllerFollowFingerRotate.indicator"},
                      SchemeRun{"Joystick", 2, {190, 430}, 60, "ControllerJoystickSmooth.joystick"}),
    ByCaseName());

}  // namespace
}  // namespace botyard::test
