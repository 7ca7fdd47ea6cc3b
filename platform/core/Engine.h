#pragma once
// The engine: owns the active scene and runs the frame. One frame, Tick(dt), in this order:
//  1. time  2. input  3. Start  4. physics steps (FixedUpdate, step, trigger events)  5. Update
//  6. delayed calls  7. routines  8. LateUpdate  9. destructions, then a pending scene load.
//
// What a file uses besides the Engine itself it includes on its own: the content folder (Content.h),
// templates (Template.h), the type table and its fields (ComponentType.h, Reflect.h), time, input and log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/DelayedCallScheduler.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace botyard {

class Content;
class Template;
struct RunState;

struct EngineOptions {
  std::string contentFolder = "";  // empty: no content; scenes and objects are built in code
  std::string dataFolder = "";  // empty: settings are kept in memory only
  uint64_t seed = 1;
  // Templates the content makes rather than reads (see Content::SetTemplateMaker).
  std::function<nlohmann::json(const std::string& name)> templateMaker = nullptr;
};

// A service that plugs into the frame (physics, renderers' bookkeeping).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Phase 6, before the delayed calls: services that report on their own time (the publisher SDK).
  virtual void Update() {}
  // Phase 4, once per physics step, after FixedUpdate.
  virtual void FixedStep(float /*dt*/) {}
  // Before an object's components are told they are destroyed (whole subtree, once per object).
  virtual void ObjectDestroyed(SceneObject* /*object*/) {}
  // After the scene was replaced.
  virtual void SceneLoaded() {}
  // Just before a scene is built (the old one is gone): the point an attempt starts from.
  virtual void SceneLoading(const std::string& /*name*/) {}
};

class SceneLoadOperation {
 public:
  float progress = 0.0f;         // held at 0.9 until activation is allowed
  bool allowActivation = true;
  bool done = false;
  int buildIndex = -1;
  std::string scene;

 private:
  friend class Engine;
  std::vector<std::string> work;  // files still to read
  size_t total = 0;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }
  static Engine& Get() { return *current_; }

  void Tick(float dt);
  Content& GetContent() { return *content_; }

  // --- scene objects ---------------------------------------------------------------------------------
  // A fresh hierarchy from a template: fields set, references resolved, then OnCreate and OnEnable of its
  // active components (parents first, components in order) before it returns. Null when the template is
  // empty (reported).
  static SceneObject* Clone(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                            SceneObject* parent = nullptr);
  // At a world position, keeping the template's own authored rotation.
  static SceneObject* Clone(const Template& t, const glm::vec3& position, SceneObject* parent = nullptr);
  // At the template's own authored pose.
  static SceneObject* Clone(const Template& t, SceneObject* parent = nullptr);
  static SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // The object stays usable until the end of the frame in which its time comes.
  static void Destroy(SceneObject* object, float delay = 0.0f);
  static void Destroy(Component* component);
  // First active object with this name (depth first over the scene).
  static SceneObject* Find(const std::string& name);
  template <class T>
  static T* FindObjectOfType() {
    for (auto& r : current_->roots_)
      if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Every T on an active object (on every object with includeInactive), enabled or not — unlike
  // FindObjectOfType, which takes the first enabled one.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& r : current_->roots_) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

  // --- scenes ----------------------------------------------------------------------------------------
  const std::string& ActiveSceneName() const { return sceneName_; }
  int ActiveSceneIndex() const;
  // Replaces the scene at the end of the frame.
  void LoadScene(const std::string& name);
  void ReloadActiveScene() { LoadScene(sceneName_); }
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  // Builds a scene at once (start-up, tests). False when the scene is missing.
  bool LoadSceneNow(const std::string& name);

  // --- services plugged in --------------------------------------------------------------------------
  void AddSystem(EngineSystem* system) { systems_.push_back(system); }
  void RemoveSystem(EngineSystem* system);
  template <class S>
  S* FindSystem() const {
    for (auto* s : systems_)
      if (auto* t = dynamic_cast<S*>(s)) return t;
    return nullptr;
  }
  // Owned services: made on first use, destroyed with the engine.
  template <class S>
  S& Service() {
    if (S* s = FindSystem<S>()) return *s;
    auto owned = std::make_unique<S>();
    S* raw = owned.get();
    owned_.push_back(std::move(owned));
    AddSystem(raw);
    return *raw;
  }

  uint64_t Frame() const { return frame_; }
  // Changes whenever what a walk over the scene finds may have: an object joins, goes, moves to another
  // parent or turns active or inactive, a component is added or destroyed. What scans the scene every frame
  // keeps its finds while this holds (moves and field changes leave it alone).
  uint64_t SceneVersion() const { return sceneVersion_; }
  void SceneChanged() { ++sceneVersion_; }
  uint64_t Seed() const { return options_.seed; }
  // The clocks a run goes on from: game time, frame count and the physics clock. Set only between frames,
  // to play a recorded attempt from the very moment it started.
  struct Clock {
    double time = 0;
    uint64_t frame = 0;
    double fixedTime = 0;
  };
  Clock GetClock() const { return {Time::time, frame_, fixedTime_}; }
  void SetClock(const Clock& c);
  // When set, each Tick steps by what this returns for the frame time it was given (a replay steps by the
  // frame times it recorded, whatever the window's clock says).
  void SetStepSource(std::function<float(float dt)> source) { stepSource_ = std::move(source); }
  RoutineScheduler& Routines() { return routines_; }

 private:
  friend class Component;
  friend class SceneObject;
  friend class RoutineScheduler;
  friend struct WaitAwaiter;
  friend struct RunState;

  // Bookkeeping for components and objects.
  void ComponentAdded(Component* c);
  void ActivateTree(SceneObject* root);
  void DeactivateTree(SceneObject* root);
  void ComponentLiveChanged(Component* c);

  static SceneObject* ClonePlaced(const Template& t, SceneObject* parent, const glm::vec3* position,
                                  const glm::quat* rotation);
  void RunStarts();
  void RunFixed();
  void RunList(std::vector<Component*>& list, void (Component::*method)());
  void RunDestructions();
  void DestroyNow(SceneObject* object);
  void DestroyComponentNow(Component* c);
  void ClearScene();
  void BuildScene(const std::string& name);
  void AdvanceAsyncLoad();
  void CompactAndFree();
  void RegisterTree(SceneObject* root);
  void Attach(std::unique_ptr<SceneObject> obj, SceneObject* parent);

  static inline Engine* current_ = nullptr;

  // First made and last gone: whatever runs while the engine is torn down still reads its own clock.
  std::unique_ptr<RunState> state_;
  EngineOptions options_;
  std::unique_ptr<Content> content_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::shared_ptr<SceneLoadOperation> asyncLoad_;

  uint64_t frame_ = 0;
  uint64_t sequence_ = 0;
  uint64_t sceneVersion_ = 1;
  double fixedTime_ = 0.0;
  std::function<float(float)> stepSource_;

  std::vector<Component*> startQueue_;
  std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;

  DelayedCallScheduler calls_;

  struct PendingDestroy {
    double due;
    uint64_t order;
    Ref<SceneObject> object;
    Ref<Component> component;
  };
  std::vector<PendingDestroy> destroys_;
  uint64_t destroyOrder_ = 0;
  // Destroyed objects and components wait here (their refs already read null) until the update lists are
  // compacted, so that no list ever holds a freed pointer.
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  RoutineScheduler routines_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> owned_;
};

// The scene facade the game uses.
class Scenes {
 public:
  static const std::string& ActiveName() { return Engine::Get().ActiveSceneName(); }
  static int ActiveBuildIndex() { return Engine::Get().ActiveSceneIndex(); }
  static void Load(const std::string& name) { Engine::Get().LoadScene(name); }
  static void ReloadActive() { Engine::Get().ReloadActiveScene(); }
  static std::shared_ptr<SceneLoadOperation> LoadAsync(int buildIndex) { return Engine::Get().LoadSceneAsync(buildIndex); }
};

}  // namespace botyard
