#pragma once
// The harness on the shipped content with a data folder of the test's own (settings included), the screens'
// test scene, and the publisher SDK's calls read back from its analytics file.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/Settings.h"
#include "platform/services/Publisher.h"
#include "platform/ui/UiText.h"
#include "screens/PanelManager.h"
#include "tests/support/Harness.h"

namespace botyard::test {

inline const char* const kScreensScene = "test_screens_flow";

class ScreensTest : public HarnessTest {
 protected:
  ScreensTest() : HarnessTest({.dataFolder = true, .settingsFile = true, .startEngine = false}) {
    Publisher::SetReadyDelay(0.0);
    // The stand-in levels count as won with three stars before, so no new star adds its coins to the
    // payouts and totals these tests follow.
    std::ofstream(DataDir() / "stars.json") << kStandInStars;
  }
  static constexpr const char* kStandInStars =
      R"({"stars": {"ScreensTestLevelA": 3, "ScreensTestLevelB": 3, "ScreensTestWinLevel": 3}})";

  void Load(const std::string& scene = kScreensScene) { LoadScene(scene); }

  static std::string Text(const std::string& path) {
    SceneObject* o = At(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : "<no text>";
  }

  // The publisher SDK's level notifications so far, as "levelStarted 3".
  std::vector<std::string> LevelCalls() const {
    std::vector<std::string> out;
    for (const nlohmann::json& j : JsonLines(ReadFile(DataDir() / "analytics.jsonl"))) {
      if (!j.is_object() || !j.contains("level")) continue;
      out.push_back(j["call"].get<std::string>() + " " + std::to_string(j["level"].get<int64_t>()));
    }
    return out;
  }

  static GameManager* Game() { return GameManager::Instance(); }
  static CoinManager* Coins() { return Game()->coinManager.Get(); }
  static PanelManager* PanelMgr() { return Game()->panelManager.Get(); }

  // What a lost level does (the tower's way): GameOver at once, the HUD off and the game-over panel on 1 s
  // later.
  static void LoseLevel() {
    Game()->SetState(GameState::GameOver);
    PanelMgr()->ChangeState(Panels::HUDPanel, false, 1.0f);
    PanelMgr()->ChangeState(Panels::GameOverPanel, true, 1.0f);
  }
};

}  // namespace botyard::test
