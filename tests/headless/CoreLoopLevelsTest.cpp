// Every shipped level is winnable with the mouse alone. A simple aiming player drags the rig under a robot
// on the field, lets go when the rig is there, and prefers robots of the colours already on the grid; it
// sees only what a person sees (robots, their colours, the grid) and acts through the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "movement/BadFollower.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

class AimingPlayer {
 public:
  // One frame of decisions, before the engine's frame.
  void Act() {
    H_hook* hook = H_hook::instance.Get();
    RobotFactory* factory = RobotFactory::instance.Get();
    auto* rig = Engine::FindObjectOfType<ControllerFollowFinger>();
    if (!hook || !factory || !rig) return;
    if (hook->isthrow || hook->pulling) return;
    const float rigX = rig->transform().Position().x;
    const float indicatorX = rig->indicatorChild->transform.localPosition.x;

    SceneObject* target = Choose(*factory);
    if (!target) {
      if (held_) Release();
      return;
    }
    const float wanted = std::clamp(target->transform.Position().x, -3.7f, 3.7f);
    if (!held_) {
      Input::QueuePointerDown({kCentre, 900});
      held_ = true;
      pointerX_ = kCentre;
      anchorIndicator_ = indicatorX;
      return;
    }
    // The finger's travel moves the indicator by 9 units per screen width.
    pointerX_ = kCentre + (wanted - anchorIndicator_) * float(Screen::width) / 9.0f;
    Input::QueuePointerMove({pointerX_, 900});
    if (std::abs(rigX - wanted) < 0.2f) Release();
  }

 private:
  static constexpr float kCentre = 540.0f;

  void Release() {
    Input::QueuePointerUp({pointerX_, 900});
    held_ = false;
  }
  // The robot to go for: within the hook's reach, of a colour that makes the grid better, nearest first.
  SceneObject* Choose(RobotFactory& factory) {
    std::map<PlaceableObjectType, int> onGrid;
    for (int x = 0; x < factory.gridSizeX; ++x)
      if (T_tile* t = factory.Tile(x, 0); t && !t->IsEmpty()) ++onGrid[t->placeableObjectType];
    const int free = factory.ReturnEmptyTilesCount();
    SceneObject* best = nullptr;
    float bestScore = -1e9f;
    for (BadFollower* f : Engine::FindObjectsOfType<BadFollower>()) {
      if (!f->track) continue;
      SceneObject* r = f->gameObject();
      const glm::vec3 at = r->transform.Position();
      if (at.z < -1.0f || at.z > 10.5f || std::abs(at.x) > 4.0f) continue;
      const int same = onGrid[r->GetComponent<R_Robot>()->placeableObjectType];
      if (same == 0 && free <= 2) continue;  // a new colour now would fill the grid
      const float score = float(same) * 10.0f - at.z;
      if (score > bestScore) {
        bestScore = score;
        best = r;
      }
    }
    return best;
  }

  bool held_ = false;
  float pointerX_ = kCentre;
  float anchorIndicator_ = 0.0f;
};

struct LevelCase {
  const char* name;
  int levelIndex;  // regular levels by index; the bonus level on a session that is a multiple of 3
  int session;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class CoreLoopLevelsTest : public ::testing::TestWithParam<LevelCase>, public Harness {
 protected:
  CoreLoopLevelsTest() : Harness({.seed = 7}) {}
};

TEST_P(CoreLoopLevelsTest, AnAimingPlayerWinsTheLevel) {
  const LevelCase& c = GetParam();
  Settings::SetInt("LevelUp", 1);
  Settings::SetInt("LevelIndex", c.levelIndex);
  Settings::SetInt("Session", c.session);
  LoadScene("game");
  GameManager* gm = GameManager::Instance();
  ASSERT_EQ(gm->gameState, GameState::Play);
  AimingPlayer player;
  while (gm->gameState == GameState::Play && Time::time < 240.0) {
    player.Act();
    Frames(1);
  }
  EXPECT_EQ(gm->gameState, GameState::Completed) << c.name << " at " << Time::time << " s";
}

INSTANTIATE_TEST_SUITE_P(Shipped, CoreLoopLevelsTest,
                         ::testing::Values(LevelCase{"Level1", 0, 1}, LevelCase{"Level2", 1, 2},
                                           LevelCase{"Level3", 2, 4}, LevelCase{"Level4", 3, 5},
                                           LevelCase{"Bonus1", 0, 3}),
                         ByCaseName());

}  // namespace
}  // namespace botyard::test
