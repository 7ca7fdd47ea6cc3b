// What the player sees of a match on the shipped game scene, on a tall phone and on a large screen: the label
// stands clear above the matched row, each robot bursts in its own colour on its tile as it goes, the camera
// shake is felt at either size, and matches in quick succession say "COMBO x2", "COMBO x3".
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/RobotFactory.h"
#include "grid/R_Robot.h"
#include "grid/T_tile.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/WorldText.h"
#include "platform/services/Sound.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

struct ScreenSize {
  int width, height;
};
const ScreenSize kPhone{390, 844};
const ScreenSize kLarge{1080, 1920};

class MatchFeedbackTest : public ScreensTest {
 protected:
  void StartAt(ScreenSize size) {
    StartEngine();
    Screen::width = size.width;
    Screen::height = size.height;
    Settings::SetInt("LevelUp", 1);
    Load("game");
    Frames(3);  // in play, before the wave's first robot
    ASSERT_TRUE(Game()->CheckState(GameState::Play));
    factory = RobotFactory::instance.Get();
    camera = Camera::Main();
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(camera, nullptr);
  }
  float ShortSide() const { return float(std::min(Screen::width, Screen::height)); }
  T_tile* Tile(int x) const { return factory->Tile(x, 0); }

  SceneObject* Park(const std::string& robot, int x) {
    SceneObject* r = Engine::Clone(engine->GetContent().FindTemplate(robot), Tile(x)->transform().Position());
    Tile(x)->SetContent(r->GetComponent<R_Robot>()->placeableObjectType, r);
    return r;
  }
  // Two robots of a colour parked on tiles 0 and 1, then `more` of it handed over as the hook does: the first
  // of those completes the match.
  std::vector<SceneObject*> Match(const std::string& robot = "RobotYellow", int more = 1) {
    std::vector<SceneObject*> robots{Park(robot, 0), Park(robot, 1)};
    for (int i = 0; i < more; ++i) {
      robots.push_back(Engine::Clone(engine->GetContent().FindTemplate(robot), Tile(2 + i)->transform().Position()));
      factory->WaitingRobots.push_back(robots.back());
    }
    factory->PlaceRobotNextToBlockType();
    return robots;
  }
  static std::vector<WorldText*> Texts(const std::string& prefix) {
    std::vector<WorldText*> out;
    for (WorldText* t : Engine::FindObjectsOfType<WorldText>())
      if (t->text.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
  // Screen rows (pixels, y up) a world text covers as drawn: a billboard `size` high, square to the view.
  glm::vec2 Rows(const WorldText& text) const {
    const glm::vec3 up = camera->transform().Rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 at = text.transform().Position();
    return {camera->WorldToScreenPoint(at - up * (0.5f * text.size)).y,
            camera->WorldToScreenPoint(at + up * (0.5f * text.size)).y};
  }
  // The highest screen row of the first three tiles and of robots standing on them.
  float RowTop() const {
    float top = -1e9f;
    for (int x = 0; x < 3; ++x)
      for (glm::vec3 corner : {glm::vec3(-0.7f, 0, 0.5f), glm::vec3(0.7f, 0, 0.5f), glm::vec3(0, 1.45f, 0),
                               glm::vec3(0, 1.45f, 0.5f)})
        top = std::max(top, camera->WorldToScreenPoint(Tile(x)->transform().Position() + corner).y);
    return top;
  }

  RobotFactory* factory = nullptr;
  Camera* camera = nullptr;
};

class MatchAtSize : public MatchFeedbackTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(MatchAtSize, TheLabelStandsClearAboveTheMatchedRow) {
  StartAt(GetParam());
  Match();
  const std::vector<WorldText*> labels = Texts("MATCH!");
  ASSERT_EQ(labels.size(), 1u);
  const glm::vec2 rows = Rows(*labels[0]);
  // Clear by a margin the eye sees, over the whole of its life (it only rises).
  EXPECT_GT(rows.x, RowTop() + 0.01f * ShortSide()) << "label from " << rows.x << " to " << rows.y;
  EXPECT_LT(rows.y, float(Screen::height)) << "and still on the screen";
  const float x = camera->WorldToScreenPoint(labels[0]->transform().Position()).x;
  const float middle = camera->WorldToScreenPoint(Tile(1)->transform().Position()).x;
  EXPECT_NEAR(x, middle, 0.01f * float(Screen::width)) << "over the middle of the match";
}

TEST_P(MatchAtSize, TheShakeIsFeltAtThisSize) {
  StartAt(GetParam());
  const glm::vec3 middle = Tile(1)->transform().Position();
  const glm::vec2 rest(camera->WorldToScreenPoint(middle));
  Match();
  float peak = 0.0f;
  RunFor(0.6, [&] { peak = std::max(peak, glm::length(glm::vec2(camera->WorldToScreenPoint(middle)) - rest)); });
  EXPECT_GE(peak, 0.01f * ShortSide()) << "pixels at " << Screen::width << "x" << Screen::height;
  EXPECT_LE(peak, 0.05f * ShortSide()) << "the field stays readable";
  EXPECT_LT(glm::length(glm::vec2(camera->WorldToScreenPoint(middle)) - rest), 1e-3f) << "and the camera is back";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchAtSize, ::testing::Values(kPhone, kLarge),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// The robots go at 0.3, 0.5 and 0.7 s, as before; each leaves a burst of its body's colour on its tile.
TEST_F(MatchFeedbackTest, EachMatchedRobotBurstsInItsOwnColourOnItsTileAsItGoes) {
  StartAt(kLarge);
  for (const char* robot : {"RobotRed", "RobotBlue"}) {
    SCOPED_TRACE(robot);
    const std::vector<SceneObject*> robots = Match(robot);
    const glm::vec4 body = robots[0]->GetComponentInChildren<MeshRenderer>()->materials.front().color;
    const double matched = Time::time;
    std::vector<double> burstAt(3, -1.0);
    RunFor(0.9, [&] {
      for (ParticleBurst* b : Engine::FindObjectsOfType<ParticleBurst>())
        for (int x = 0; x < 3; ++x) {
          const glm::vec3 off = b->transform().Position() - Tile(x)->transform().Position();
          if (burstAt[size_t(x)] >= 0 || std::abs(off.x) > 0.3f || std::abs(off.z) > 0.3f || b->Particles().size() < 20)
            continue;
          const bool ownColour = std::all_of(b->Particles().begin(), b->Particles().end(), [&](const Particle& p) {
            return glm::length(glm::vec3(p.baseColor) - glm::vec3(body)) < 1e-4f ||
                   glm::length(glm::normalize(glm::vec3(p.baseColor) - glm::vec3(1.0f)) -
                               glm::normalize(glm::vec3(body) - glm::vec3(1.0f))) < 1e-3f;  // a lighter tint of it
          });
          if (ownColour) burstAt[size_t(x)] = Time::time - matched;
        }
    });
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(burstAt[size_t(x)], 0.3 + 0.2 * x, kFrame + 1e-6) << "tile " << x;
    RunFor(1.0);  // the gaps close, the bursts fade
  }
}

TEST_F(MatchFeedbackTest, MatchesInQuickSuccessionSayComboAndASlowOneStartsAfresh) {
  StartAt(kLarge);
  struct Step {
    double wait;        // seconds after the previous match
    const char* combo;  // the combo line shown, "" for none
  };
  const Step steps[] = {{0, ""}, {1.5, "COMBO x2"}, {2.5, "COMBO x3"}, {4.5, ""}, {1.2, "COMBO x2"}};
  double last = Time::time;
  for (const Step& s : steps) {
    RunUntil(last + s.wait);
    SCOPED_TRACE(std::to_string(s.wait) + " s later");
    ASSERT_EQ(factory->destingMatch, false);
    last = Time::time;
    Match();
    const std::vector<WorldText*> combos = Texts("COMBO");
    const std::vector<WorldText*> labels = Texts("MATCH!");
    ASSERT_EQ(labels.size(), 1u);
    if (*s.combo == '\0') {
      EXPECT_TRUE(combos.empty());
      continue;
    }
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->text, s.combo);
    EXPECT_GT(Rows(*combos[0]).x, Rows(*labels[0]).y - 1.0f) << "one line above the label";
  }
}

// More of the colour arriving with the third (the hook brings three onto two) finds the same three tiles again:
// still one match for the player, one label, one sound, no combo.
TEST_F(MatchFeedbackTest, TheSameMatchFoundAgainIsShownOnce) {
  StartAt(kLarge);
  const size_t sounds = Sound::Recorder()->effects.size();
  Match("RobotYellow", 2);
  EXPECT_EQ(Texts("MATCH!").size(), 1u);
  EXPECT_TRUE(Texts("COMBO").empty());
  const auto& effects = Sound::Recorder()->effects;
  EXPECT_EQ(std::count_if(effects.begin() + long(sounds), effects.end(), [](const auto& e) { return e.name == "match"; }), 1);
  RunFor(1.2);
  EXPECT_EQ(factory->destingMatch, false);
}

}  // namespace
}  // namespace botyard::test
