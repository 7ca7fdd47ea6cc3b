#pragma once
// Handles with a generation: a Ref reads as null once its target is destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace botyard {

// Base of everything a Ref can point at: scene objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 protected:
  friend class Engine;
  // Makes every Ref to this object read null from now on, before its memory goes (the engine frees destroyed
  // objects in one batch at the end of the destruction pass).
  void Unregister();

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// One process-wide table of live objects. Slot 0 is never used, so a zero handle is null. Generations only
// grow, so a handle kept across engines (a class-wide `instance` in a test) never finds a new object.
class Registry {
 public:
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    auto& e = Entries();
    if (slot == 0 || slot >= e.size()) return nullptr;
    const Entry& entry = e[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }
  static void Add(Object* o, uint32_t& slot, uint32_t& generation);
  static void Remove(uint32_t slot);

 private:
  static std::vector<Entry>& Entries();
  static std::vector<uint32_t>& FreeSlots();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) {
    if (target) {
      slot_ = target->Slot();
      generation_ = target->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Registry::Lookup(slot_, generation_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() { slot_ = generation_ = 0; }

  // Same target (destroyed targets compare by their old handle).
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* o) const { return *this == Ref(o); }

  // Downcast: null when the target is not a U.
  template <class U>
  Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }
  uint64_t Key() const { return (uint64_t(generation_) << 32) | slot_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace botyard
