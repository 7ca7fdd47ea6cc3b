// A robot reaching the tower of the shipped game scene reads as damage: the tower flashes, squashes and
// throws sparks, a crack shows and grows with each hit, and nothing gold or "+" rises from it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/R_Robot.h"
#include "grid/TowerController.h"
#include "platform/core/Content.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/WorldText.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

// Each test starts from the loaded game scene in play and works on the tower found there. Hits go
// straight into the robot's trigger handler, so no test waits for a robot to walk or for physics
// to report contact. The tests then compare the tower's material, model scale, nearby particles
// and crack pieces with their state before the hit.
class TowerHitFeedbackTest : public ScreensTest {
 protected:
  void SetUp() override {
    StartEngine();
    Settings::SetInt("LevelUp", 1);
    Load("game");
    Frames(3);  // in play, before the wave's first robot
    ASSERT_TRUE(Game()->CheckState(GameState::Play));
    SceneObject* t = At("Level/Tower1");
    // A fatal failure in SetUp skips the test body, so the tests can use the tower pointer without
    // checking it again.
    ASSERT_NE(t, nullptr);
    tower = t->GetComponent<TowerController>();
    ASSERT_NE(tower, nullptr);
    // The crack test hits only while health is above 0.5, so a tower starting at or below that
    // would never be hit.
    ASSERT_GT(tower->totalhealth, 1.0f);
  }
  // A red robot walks into the tower.
  void Hit() {
    SceneObject* robot = Engine::Clone(engine->GetContent().FindTemplate("RobotRed"),
                                       tower->transform().Position() + glm::vec3(0, 0, -1));
    robot->GetComponent<R_Robot>()->OnTriggerEnter(tower->GetComponent<Collider>());
  }
  int ShownCracks() const {
    return int(std::count_if(tower->cracks.begin(), tower->cracks.end(),
                             [](const Ref<SceneObject>& piece) { return piece.Get() && piece->activeSelf(); }));
  }
  glm::vec3 ModelScale() const { return tower->gameObject()->FindChild("Model")->transform.localScale; }
  glm::vec4 BodyColour() const {
    return tower->gameObject()->GetComponentInChildren<MeshRenderer>()->materials.front().color;
  }
  // Bright orange-yellow such as (1, 0.8, 0.2) counts as gold; white fails on its blue and pure
  // red on its green.
  static bool Gold(const glm::vec4& c) { return c.x > 0.85f && c.y > 0.65f && c.z < 0.5f; }

  TowerController* tower = nullptr;
};

TEST_F(TowerHitFeedbackTest, AHitFlashesSquashesAndSparksTheTowerAndRaisesNothingGold) {
  const glm::vec4 normal = BodyColour();
  Hit();
  // No frame runs between the hit and this check, so the flash has to be set within the trigger
  // call itself.
  EXPECT_EQ(BodyColour(), tower->damageMaterials.front().color) << "the damage flash";
  for (WorldText* text : Engine::FindObjectsOfType<WorldText>()) {
    EXPECT_EQ(text->text.find('+'), std::string::npos) << text->text;
    EXPECT_FALSE(Gold(text->color)) << text->text;
  }
  int sparks = 0;
  for (ParticleBurst* burst : Engine::FindObjectsOfType<ParticleBurst>()) {
    // Bursts further than three units away belong to other parts of the scene and are neither
    // judged nor counted.
    if (glm::distance(burst->transform().Position(), tower->transform().Position()) > 3.0f) continue;
    for (const Particle& p : burst->Particles()) EXPECT_FALSE(Gold(p.baseColor)) << burst->gameObject()->name;
    sparks += burst->gameObject()->name == "TowerSparks";
  }
  EXPECT_EQ(sparks, 1);

  // Both start at the resting scale and keep extremes per axis, so the widest x and the flattest y
  // may come from different frames.
  glm::vec3 widest(1.0f), flattest(1.0f);
  RunFor(0.4, [&] {
    widest = glm::max(widest, ModelScale());
    flattest = glm::min(flattest, ModelScale());
  });
  EXPECT_LT(flattest.y, 0.85f) << "a squash the eye catches";
  EXPECT_GT(widest.x, 1.15f);
  EXPECT_LT(glm::distance(ModelScale(), glm::vec3(1.0f)), 1e-3f) << "and back";
  EXPECT_EQ(BodyColour(), normal) << "the flash is over";
}

TEST_F(TowerHitFeedbackTest, TheCrackShowsAtTheFirstHitAndGrowsWithEachHitUntilTheTowerFalls) {
  ASSERT_GE(tower->cracks.size(), 4u);
  EXPECT_EQ(ShownCracks(), 0);
  int before = 0;
  // Stops with the tower still standing on its last half point, because the final check needs the
  // crack as it looks just before the fall.
  while (tower->gameObject()->activeSelf() && tower->health > 0.5f) {
    Hit();
    Frames(1);
    if (before == 0) {
      EXPECT_GT(ShownCracks(), 0) << "the first hit";
    }
    EXPECT_GE(ShownCracks(), before) << "at health " << tower->health;
    before = ShownCracks();
  }
  EXPECT_EQ(ShownCracks(), int(tower->cracks.size())) << "one hit from falling, the whole crack";
}

}  // namespace
}  // namespace botyard::test
