#pragma once
// An engine on the core tests' own content folder, through the tests' harness, with the probe log cleared.
#include <string>

#include "tests/platform/core/Probe.h"
#include "tests/support/Harness.h"

namespace botyard::test {

class EngineTest : public HarnessTest {
 protected:
  EngineTest() : HarnessTest({.content = TestContent("platform/core/content")}) { ProbeLog::Clear(); }
};

// A probe on a fresh active object of the scene, labelled before its first call.
inline Probe* MakeProbe(const std::string& label, SceneObject* parent = nullptr) {
  SceneObject* o = Engine::CreateObject(label, parent);
  o->SetActive(false);
  Probe* p = o->AddComponent<Probe>();
  p->label = label;
  o->SetActive(true);
  return p;
}

}  // namespace botyard::test
