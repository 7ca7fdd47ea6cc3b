// The scene's version: whatever changes what a walk over the scene finds moves it on; poses and fields do not.
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using SceneVersionTest = EngineTest;

// A small scene is changed one step at a time, and the engine's version is compared before and
// after each step. The table says whether the step must move the version, judged by whether a walk
// would find something different. The cases share one scene and run in order, each building on
// what the earlier ones left.
TEST_F(SceneVersionTest, MovesOnWithEveryChangeOfWhatAWalkFindsAndOnlyThen) {
  SceneObject* a = Engine::CreateObject("A");
  SceneObject* b = Engine::CreateObject("B");
  Probe* probe = b->AddComponent<Probe>();
  SceneObject* child = Engine::CreateObject("Child", a);
  // Starts switched off, so that it can later be switched on under an inactive parent, where
  // nothing becomes visible to a walk.
  child->SetActive(false);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const Case cases[] = {
      {"an object created", [] { Engine::CreateObject("C"); }, true},
      {"a component added", [&] { a->AddComponent<Probe>(); }, true},
      {"an object switched off", [&] { b->SetActive(false); }, true},
      {"and on again", [&] { b->SetActive(true); }, true},
      {"a parent switched off", [&] { a->SetActive(false); }, true},
      {"its child switched on, still under it", [&] { child->SetActive(true); }, false},
      {"the parent switched on, and the child with it", [&] { a->SetActive(true); }, true},
      {"a child moved to another parent", [&] { child->SetParent(b); }, true},
      {"a component destroyed, at the frame's end", [&] { Engine::Destroy(probe); engine->Tick(0.01f); }, true},
      {"an object destroyed, at the frame's end", [&] { Engine::Destroy(b); engine->Tick(0.01f); }, true},
      {"a move", [&] { a->transform.localPosition = {1, 2, 3}; }, false},
      {"a frame with nothing changed", [&] { engine->Tick(0.01f); }, false},
      {"a component disabled (a walk still finds it)", [&] { a->GetComponent<Probe>()->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    const uint64_t before = engine->SceneVersion();
    c.change();
    // Only a difference is checked, not its size, so one change may move the version by several
    // steps.
    EXPECT_EQ(engine->SceneVersion() != before, c.moves) << c.what;
  }
}

}  // namespace
}  // namespace botyard::test
