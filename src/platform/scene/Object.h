#pragma once
// Base of entities and components, and the weak handle everyone else holds.
#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace halvik {

class Object;
namespace detail {
Object* LookupObject(uint32_t index, uint32_t generation);
// Makes every Ref to the object read null now; its memory goes later.
void InvalidateObject(Object& object);
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t handleIndex() const { return index_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  friend void detail::InvalidateObject(Object&);
  bool invalidated_ = false;
  uint32_t index_;
  uint32_t generation_;
};

// A weak handle: reads null once its target is destroyed. Never keep a raw pointer across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return index_ ? static_cast<T*>(detail::LookupObject(index_, generation_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { index_ = generation_ = 0; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace halvik
