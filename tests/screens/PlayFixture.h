#pragma once
// The shipped game scene in play (as for a player who has completed a level): the first level's tower
// with its pips, the factory, and the end panels reached the way the grid reaches them.
#include "grid/Levell.h"
#include "grid/RobotFactory.h"
#include "grid/TowerController.h"
#include "screens/HealthPips.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {

class PlayTest : public ScreensTest {
 protected:
  // Each call starts anew from the first level: a win in an earlier call saved the progress.
  void Play() {
    StartEngine();
    const auto stored = Settings::All();
    for (const auto& [key, value] : stored) Settings::DeleteKey(key);
    Settings::SetInt("LevelUp", 1);
    Load("game");
    Frames(2);  // the level is cloned before the first frame, its tower starts in the second
  }
  static TowerController* Tower(const std::string& path = "Level/Tower1") {
    SceneObject* o = At(path);
    return o ? o->GetComponent<TowerController>() : nullptr;
  }
  static HealthPips* Pips(const std::string& path = "Level/Tower1") {
    SceneObject* o = At(path);
    return o ? o->GetComponent<HealthPips>() : nullptr;
  }
  // What robots reaching the tower do.
  static void Hit(TowerController* tower, int times) {
    for (int i = 0; i < times; ++i) tower->GetDamage(0.5f);
  }
};

}  // namespace botyard::test
