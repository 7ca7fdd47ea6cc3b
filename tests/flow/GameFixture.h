#pragma once
// The harness on the flow tests' own content (managers, five panels, a handful of level templates), and a
// probe on each panel that records when it is shown and hidden.
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "tests/support/Harness.h"

namespace botyard::test {

// Records "<object> on" / "<object> off" with the game time, in call order.
class PanelProbe : public Component {
 public:
  struct Entry {
    std::string what;
    double time;
  };
  static inline std::vector<Entry> log;
  void OnEnable() override { log.push_back({gameObject()->name + " on", Time::time}); }
  void OnDisable() override { log.push_back({gameObject()->name + " off", Time::time}); }
  static std::vector<std::string> What() {
    std::vector<std::string> out;
    for (auto& e : log) out.push_back(e.what);
    return out;
  }
};

class GameTest : public HarnessTest {
 protected:
  GameTest() : HarnessTest({.content = TestContent("flow/content")}) { PanelProbe::log.clear(); }

  // Loads a scene of the flow content and forgets the probe lines of its creation.
  void Load(const std::string& scene = "game") {
    LoadScene(scene);
    PanelProbe::log.clear();
  }
  static SceneObject* Panel(const std::string& name) { return At("Canvas/" + name); }
  static GameManager* Game() { return GameManager::Instance(); }
};

}  // namespace botyard::test
