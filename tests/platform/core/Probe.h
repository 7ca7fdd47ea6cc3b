#pragma once
// A component that records its lifecycle calls ("label.Call") into one shared list, with optional hooks that
// tests use to act at a given moment (destroy something from Update, start a routine from Start, ...).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace botyard::test {

enum class ProbeMood { Calm, Busy, Angry };

struct ProbeLog {
  static std::vector<std::string>& Lines();
  static void Clear() { Lines().clear(); }
  // Lines that start with `prefix`, in order.
  static std::vector<std::string> With(const std::string& prefix);
};

class Probe : public Component {
 public:
  // Authored fields, one of each kind the content format knows.
  std::string label = "probe";
  int number = 0;
  float speed = 1.5f;
  bool flag = false;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  ProbeMood mood = ProbeMood::Calm;
  Ref<SceneObject> target;
  Ref<Probe> peer;
  Template spawn;
  std::vector<Ref<SceneObject>> targets;
  std::vector<int> numbers;

  bool logFixed = false;
  using Hook = std::function<void(Probe&)>;
  Hook onCreate, onEnable, onDisable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDestroy;

  void OnCreate() override { Call("OnCreate", onCreate); }
  void OnEnable() override { Call("OnEnable", onEnable); }
  void OnDisable() override { Call("OnDisable", onDisable); }
  void Start() override { Call("Start", onStart); }
  void Update() override { Call("Update", onUpdate); }
  void LateUpdate() override { Call("LateUpdate", onLateUpdate); }
  // Physics steps come and go with the frame time, so they are logged only when a test asks.
  void FixedUpdate() override {
    if (logFixed) ProbeLog::Lines().push_back(label + ".FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnDestroy() override { Call("OnDestroy", onDestroy); }

  // Actions and delayed-call targets.
  void Ping() { ProbeLog::Lines().push_back(label + ".Ping"); }
  void Pong() { ProbeLog::Lines().push_back(label + ".Pong"); }
  void SetNumber(int n) { number = n; }

 private:
  void Call(const char* what, const Hook& hook) {
    ProbeLog::Lines().push_back(label + "." + what);
    if (hook) hook(*this);
  }
};

// Only Update: the engine schedules nothing else for it.
class UpdateCounter : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

}  // namespace botyard::test

namespace botyard {
BOTYARD_ENUM_NAMES(test::ProbeMood, "Calm", "Busy", "Angry");
}
