#pragma once
// Behaviour attached to a scene object. A component implements only the lifecycle calls it needs; the engine
// schedules only those (see ComponentType's flags).
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace botyard {

class SceneObject;
class Transform;
class Collider;
class Engine;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Lifecycle, all optional. See design.md "The engine contract" for when each runs.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnDestroy() {}

  SceneObject* gameObject() const { return object_; }
  Transform& transform() const;
  const ComponentType* Type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool IsLive() const;

  template <class T>
  T* GetComponent() const;

  // Timed routines: the body runs at once up to its first suspension; the routine belongs to this component
  // and ends when its object is deactivated or destroyed.
  void StartRoutine(Routine routine);

  // Delayed and repeating calls by member function; they run whether or not this component is enabled and
  // are dropped when it is destroyed.
  template <class T>
  void Invoke(void (T::*method)(), float delay);
  template <class T>
  void InvokeRepeating(void (T::*method)(), float first, float every);
  template <class T>
  bool IsInvoking(void (T::*method)()) const;
  template <class T>
  void CancelInvoke(void (T::*method)());

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Content;
  friend class RoutineScheduler;

  void ScheduleCall(const void* key, size_t keySize, std::function<void()> call, float delay, float every);
  bool HasCall(const void* key, size_t keySize) const;
  void DropCalls(const void* key, size_t keySize);

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // OnCreate has run
  bool live_ = false;      // last OnEnable/OnDisable state
  bool started_ = false;   // Start has run
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool registered_ = false;  // in the engine's update lists (once its object joined the scene)
  uint64_t sequence_ = 0;    // creation order
  int routines_ = 0;
};

}  // namespace botyard
