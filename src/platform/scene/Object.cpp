/*
 * Gives each Object a slot and a generation, the pair a Ref stores instead of a pointer.
 * Construction takes a freed slot or appends one; invalidation empties it for reuse, and lookup
 * succeeds only while the generations match.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace halvik {
namespace {
// Slot 0 is never used, so a default Ref reads null without a lookup.
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    index_ = free.back();
    free.pop_back();
  } else {
    index_ = uint32_t(slots.size());
    slots.emplace_back();
  }
  slots[index_].object = this;
  generation_ = slots[index_].generation;
}

Object::~Object() {
  if (!invalidated_) detail::InvalidateObject(*this);
}

void detail::InvalidateObject(Object& object) {
  if (object.invalidated_) return;
  object.invalidated_ = true;
  Slot& slot = Slots()[object.index_];
  slot.object = nullptr;
  // A Ref holding slot 5, generation 1 reads null from here on, even when a new object takes slot
  // 5 with generation 2.
  ++slot.generation;
  FreeSlots().push_back(object.index_);
}

Object* detail::LookupObject(uint32_t index, uint32_t generation) {
  const auto& slots = Slots();
  if (index >= slots.size()) return nullptr;
  const Slot& slot = slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace halvik
