/*
 * Gives each Object a table slot and generation when it is constructed and retires the pair when
 * it goes, so handles holding the old generation stop matching.
 */
#include "platform/core/Ref.h"

namespace botyard {

Object::Object() { Registry::Add(this, slot_, generation_); }
Object::~Object() { Registry::Remove(slot_); }

void Object::Unregister() {
  // Zeroing the slot afterwards makes the destructor's own Remove return early; otherwise the slot
  // would enter the free list twice.
  Registry::Remove(slot_);
  slot_ = 0;
  generation_ = 0;
}

std::vector<Registry::Entry>& Registry::Entries() {
  static std::vector<Entry> entries(1);
  return entries;
}
std::vector<uint32_t>& Registry::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

void Registry::Add(Object* o, uint32_t& slot, uint32_t& generation) {
  auto& e = Entries();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = uint32_t(e.size());
    e.push_back({});
  }
  e[slot].object = o;
  generation = e[slot].generation;
}

void Registry::Remove(uint32_t slot) {
  auto& e = Entries();
  if (slot == 0 || slot >= e.size()) return;
  e[slot].object = nullptr;
  // A handle to slot 5, generation 1 fails once the entry moves to 2, even after reuse.
  ++e[slot].generation;
  FreeSlots().push_back(slot);
}

}  // namespace botyard
