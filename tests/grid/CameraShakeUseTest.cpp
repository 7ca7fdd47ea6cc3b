// The moments that jolt the camera: a robot at the tower, a match, a lost level. Each shake ends with the
// camera exactly where it stood, its shake switched off again; their strengths compare as the player sees
// them, as shares of the screen at the moment's place.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "grid/TowerController.h"
#include "movement/CameraShake.h"
#include "platform/render/Camera.h"
#include "tests/headless/CoreLoopFixture.h"

namespace botyard::test {
namespace {

// Away from the origin on two axes, so a shake that put the camera back at zero instead of where
// it stood would fail the exact comparisons below.
const glm::vec3 kRest{0.0f, 24.0f, -10.0f};

class CameraShakeUseTest : public CoreLoopTest {
 protected:
  // The play field's camera: its shake idle, switched off as authored.
  CameraShake* AddCamera() {
    SceneObject* camera = Engine::CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.localPosition = kRest;
    camera->transform.localRotation = glm::quat(glm::radians(glm::vec3(63.48f, 0.0f, 0.0f)));
    view = camera->AddComponent<Camera>();
    view->fieldOfView = 44.0f;
    auto* shake = camera->AddComponent<CameraShake>();
    shake->decreaseFactor = 1.0f;
    shake->SetEnabled(false);
    return shake;
  }
  TowerController* AddTower(float health = 10.0f) {
    SceneObject* t = Engine::CreateObject("Tower", Level()->gameObject());
    auto* tower = t->AddComponent<TowerController>();
    tower->totalhealth = health;
    return tower;
  }

  enum class Moment { TowerHit, Match, FullGrid, TowerFalls };
  // Where the moment happens.
  glm::vec3 Cause(Moment m) {
    switch (m) {
      case Moment::TowerHit:
      case Moment::TowerFalls: {
        TowerController* tower = AddTower(m == Moment::TowerHit ? 10.0f : 0.5f);
        Frames(1);  // the tower adds its health to the level first
        tower->GetDamage(0.5f);
        return tower->transform().Position();
      }
      case Moment::Match:
        Fill("YY....");
        HandOver({MakeRobot('Y', Tile(2)->transform().Position())});
        return Tile(1)->transform().Position();
      case Moment::FullGrid: Fill("YBRGYB"); break;
    }
    return 0.5f * (Tile(0)->transform().Position() + Tile(5)->transform().Position());
  }
  // A shake's radius as a share of the screen's short side, seen at `place`.
  float ScreenShare(float amount, const glm::vec3& place) const {
    return amount / view->UnitsPerPixel(place) / float(std::min(view->PixelWidth(), view->PixelHeight()));
  }

  Camera* view = nullptr;

  struct Watched {
    bool moved = false;
    float amount = 0.0f;
    double lasted = 0.0;
  };
  // Runs until the shake has ended (at most two seconds).
  Watched Watch(CameraShake& shake) {
    Watched w;
    const double from = Time::time;
    w.amount = shake.shakeAmount;
    // A shake that never ends leaves the loop with about 2 seconds in lasted, which fails the
    // caller's limit of 0.6.
    while (Time::time < from + 2.0) {
      engine->Tick(kTick);
      w.moved = w.moved || shake.transform().localPosition != kRest;
      // Leaves before the amount is read, so the strength comes only from frames in which the
      // shake was still running.
      if (!shake.shaketrue) break;
      w.amount = std::max(w.amount, shake.shakeAmount);
    }
    w.lasted = Time::time - from;
    return w;
  }
};

TEST_F(CameraShakeUseTest, EachMomentShakesTheCameraBrieflyAndPutsItBackExactly) {
  const std::pair<Moment, const char*> cases[] = {
      {Moment::TowerHit, "a robot at the tower"},
      {Moment::Match, "a match of three"},
      {Moment::FullGrid, "a full grid"},
      {Moment::TowerFalls, "the last of the towers' health used up"}};
  std::vector<float> shares;
  for (auto [moment, what] : cases) {
    SCOPED_TRACE(what);
    Load();
    Play();
    CameraShake* shake = AddCamera();
    Frames(1);
    ASSERT_FALSE(shake->enabled());
    const glm::vec3 place = Cause(moment);
    // The grid is tested for a loss once a second.
    const double until = Time::time + 1.1;
    while (!shake->shaketrue && Time::time < until) engine->Tick(kTick);
    ASSERT_TRUE(shake->shaketrue);
    Watched w = Watch(*shake);
    EXPECT_TRUE(w.moved);
    EXPECT_GT(w.amount, 0.0f);
    EXPECT_LE(w.amount, 0.5f) << "the field stays readable";
    EXPECT_LE(w.lasted, 0.6);
    EXPECT_EQ(shake->transform().localPosition, kRest);
    EXPECT_FALSE(shake->enabled());
    shares.push_back(ScreenShare(w.amount, place));
  }
  EXPECT_LT(shares[1], shares[0]) << "a match is a lighter touch than a hit";
  EXPECT_LT(shares[0], shares[2]) << "losing the level is the hardest jolt";
  EXPECT_NEAR(shares[3], shares[2], 1e-5f) << "a level lost at the tower jolts as hard as one lost on the grid";
}

TEST_F(CameraShakeUseTest, ALighterMomentDoesNotCutAStrongerShakeShort) {
  Load();
  Play();
  CameraShake* shake = AddCamera();
  Frames(1);
  CameraShake::ShakeMain(0.45f, 0.3f);
  // Wears off part of the 0.45, so an unchanged duration after the second call shows that the
  // running shake was neither restarted nor shortened.
  Frames(3);
  const float left = shake->shakeDuration;
  CameraShake::ShakeMain(0.12f, 0.05f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.3f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, left);
  Watch(*shake);
  EXPECT_EQ(shake->transform().localPosition, kRest);
}

TEST_F(CameraShakeUseTest, WithoutACameraShakeTheMomentsStillPlayOut) {
  Load();
  Play();
  TowerController* tower = AddTower();
  Frames(1);
  tower->GetDamage(0.5f);
  ASSERT_EQ(State(), GameState::Play);
  Fill("YY....");
  HandOver({MakeRobot('Y', Tile(2)->transform().Position())});
  // Longer than the second between two checks for a loss, so one of them also runs without a
  // camera shake.
  RunFor(1.2);
  EXPECT_EQ(Row(), "......");
  EXPECT_FLOAT_EQ(tower->health, 9.5f);
  // Confirms the premise: there was no shake to find while the hit and the match played out.
  EXPECT_EQ(CameraShake::Main(), nullptr);
}

}  // namespace
}  // namespace botyard::test
