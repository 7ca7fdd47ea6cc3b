#pragma once
// Behaviour attached to a scene object. A component implements only the lifecycle calls it needs; the engine
// schedules only those (see ComponentType's flags).
#include <array>
#include <cstring>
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

  // Lifecycle, all optional: only the calls a type overrides are scheduled. One frame runs Start, the physics
  // steps (FixedUpdate, then the trigger calls), Update, delayed calls, routines, LateUpdate, and last the
  // destructions that are due and a pending scene load. What holds inside each call is written on it; the
  // tests in tests/platform/core (LifecycleTest, RoutineTest, DelayedCallTest) pin it down.
  //
  // Everywhere: Engine::Destroy is deferred. The object stays usable, keeps its refs and keeps receiving its
  // calls (Update, triggers, routines) until the end of the frame in which its time comes; only then do its
  // OnDisable and OnDestroy run and its refs read null. SetActive and SetEnabled act at once: they run
  // OnDisable / OnEnable (and OnCreate, the first time) of the objects they touch inside the call that made
  // them, and deactivating ends the routines of every component below. Objects cloned or created inside any
  // call run their OnCreate and OnEnable before Clone returns, and their Start and first Update on the next
  // frame. A scene load or reload asked for now takes effect at the end of the frame; until then the old
  // scene runs on.

  // Once, when its object is first active in a live scene (clone, load, first SetActive(true)). Authored
  // fields are set and references resolved, also to objects later in the same file, but the components
  // after this one on the object, and the objects below it, have not had their OnCreate yet: state they set
  // there (a class-wide `instance`, a looked-up sibling) is not there to read. A Destroy of its own object
  // from here leaves the siblings to be created too; deactivate the object first to stop them.
  virtual void OnCreate() {}
  // Each time it becomes live (enabled, object active in the hierarchy), always after OnCreate. Runs inside
  // whatever call made it live: subscribe to class-wide events here, not in OnCreate, so that OnDisable can
  // undo it.
  virtual void OnEnable() {}
  // Each time it stops being live, and before OnDestroy when it was live. When its object was deactivated
  // or destroyed its routines are already ended, and one started here does not outlive that (refused on a
  // deactivated object, ended at once on a destroyed one); disabling the component alone ends none. Delayed
  // calls go on until the component is destroyed.
  virtual void OnDisable() {}
  // Once, at the Start phase of the first frame in which it is live, before its first Update; never in the
  // frame its object was created. Every active object of the scene (or the clone) has had its OnCreate.
  virtual void Start() {}
  // Every frame while live, in creation order. Components created during the pass, and objects cloned here,
  // wait for the next frame; a component switched off earlier in the pass is skipped. An object destroyed
  // earlier in this frame (by anyone) still gets its Update: Destroy is deferred.
  virtual void Update() {}
  // After every frame's Update, delayed calls and routines, while live.
  virtual void LateUpdate() {}
  // Every physics step while live: zero, one or several times a frame, before Update, with Time::deltaTime
  // reading the fixed step. Poses set here reach Bullet at the next step.
  virtual void FixedUpdate() {}
  // After a physics step, to the components of both objects in turn, disabled ones included, so that a
  // component can enable itself on a contact. `other` is valid for the call only: keep a Ref, never the
  // pointer. Inside the call:
  // - Destroying either object is deferred as everywhere: later events of this step are still delivered to
  //   both. Deactivating an object (SetActive(false)) stops every further delivery to it at once.
  // - Disabling a collider (or deactivating its object) ends its contacts with an Exit at the next step, not
  //   now; re-enabling one that overlaps gives a new Enter then.
  // - Objects cloned here (a caught robot's spark) are created at once, but their colliders take part only
  //   from the next physics step, which may come in this same frame.
  // - Reparenting, moving and catching (the hook does all three) are safe: events of this step were taken
  //   before any handler ran, and poses reach Bullet at the next step.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  // As OnTriggerEnter, when the overlap ends, or one step after a collider is disabled or its object
  // deactivated (heard by the object still active); a destroyed object's contacts end with no Exit. Every
  // Exit of a step comes before its Enters.
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // At the end of the frame in which its object (or it) is destroyed, or when the scene is cleared for a load
  // or reload; only for a component that had its OnCreate. Its own refs still read true here, but objects
  // destroyed earlier in the same pass (on a scene change: every root before its own) already read null, so a
  // class-wide `instance` may be gone. Destroys asked for here run in the same pass; objects cloned here
  // during a scene change go with the scene; a routine started here is ended at once and its delayed calls
  // are dropped. The destructor that follows runs no lifecycle call.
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

namespace detail {
template <class M>
struct MemberKey {
  std::array<char, 24> bytes{};
  size_t size = sizeof(M);
  explicit MemberKey(M m) {
    static_assert(sizeof(M) <= 24);
    std::memcpy(bytes.data(), &m, sizeof(M));
  }
};
}  // namespace detail

template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
  detail::MemberKey<void (T::*)()> key(method);
  Ref<T> self(dynamic_cast<T*>(this));
  ScheduleCall(key.bytes.data(), key.size, [self, method] {
    if (T* t = self.Get()) (t->*method)();
  }, delay, 0.0f);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float first, float every) {
  detail::MemberKey<void (T::*)()> key(method);
  Ref<T> self(dynamic_cast<T*>(this));
  ScheduleCall(key.bytes.data(), key.size, [self, method] {
    if (T* t = self.Get()) (t->*method)();
  }, first, every);
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
  detail::MemberKey<void (T::*)()> key(method);
  return HasCall(key.bytes.data(), key.size);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
  detail::MemberKey<void (T::*)()> key(method);
  DropCalls(key.bytes.data(), key.size);
}

}  // namespace botyard
