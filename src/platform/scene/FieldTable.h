#pragma once
// Data fields of a component, listed once: the names are the keys in prefab and map data.
//
//   void Goblin::Fields(FieldTable<Goblin>& t) {
//     t.Inherit<Enemy>();
//     t.Add("patrolDistance", &Goblin::patrolDistance);  // float, units, default 3
//   }
//
// Values read by ReadValue overloads; add one next to a type to make it a field type.
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace halvik {

using Json = nlohmann::json;
class Component;
class Entity;

struct FieldContext {
  explicit FieldContext(std::string f = {}, Entity* r = nullptr) : file(std::move(f)), root(r) {}
  std::string file;       // names the data in errors
  Entity* root = nullptr;  // the prefab's root: {"entity": "child/path"} is relative to it
  std::vector<std::function<void()>> deferred;  // references resolved once the tree exists
};

// Thrown by a ReadValue for a value of the wrong shape; the loader adds file and key.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Enumerations read by member name (or number): specialise with HALVIK_ENUM_NAMES(E, "A", "B").
template <class E>
struct EnumNames;
#define HALVIK_ENUM_NAMES(E, ...)                                   \
  template <>                                                       \
  struct EnumNames<E> {                                             \
    static constexpr std::string_view names[] = {__VA_ARGS__};      \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
std::string_view EnumName(E value) {
  auto i = size_t(value);
  constexpr size_t n = std::size(EnumNames<E>::names);
  return i < n ? EnumNames<E>::names[i] : std::string_view{};
}
template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
  constexpr size_t n = std::size(EnumNames<E>::names);
  for (size_t i = 0; i < n; ++i)
    if (EnumNames<E>::names[i] == name) {
      out = E(i);
      return true;
    }
  return false;
}

void ReadValue(const Json& j, bool& out, FieldContext& ctx);
void ReadValue(const Json& j, int& out, FieldContext& ctx);
void ReadValue(const Json& j, float& out, FieldContext& ctx);
void ReadValue(const Json& j, double& out, FieldContext& ctx);
void ReadValue(const Json& j, std::string& out, FieldContext& ctx);
void ReadValue(const Json& j, char16_t& out, FieldContext& ctx);  // a code or a one-letter string
void ReadValue(const Json& j, Vec2& out, FieldContext& ctx);      // [x, y]
void ReadValue(const Json& j, Vec3& out, FieldContext& ctx);      // [x, y, z]; [x, y] keeps z
void ReadValue(const Json& j, glm::vec4& out, FieldContext& ctx);
void ReadValue(const Json& j, Quat& out, FieldContext& ctx);      // Euler degrees [x, y, z]
void ReadValue(const Json& j, Ref<Entity>& out, FieldContext& ctx);  // {"entity": "path"}

// {"entity": "path"}: a path relative to the prefab root; "/Name" is an entity of the scene.
Entity* ResolveEntityPath(const std::string& path, FieldContext& ctx);

template <NamedEnum E>
void ReadValue(const Json& j, E& out, FieldContext&) {
  if (j.is_number_integer()) {
    out = E(j.get<int>());
  } else if (!j.is_string() || !EnumFromName(j.get<std::string>(), out)) {
    std::string names;
    for (auto n : EnumNames<E>::names) names += (names.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expects one of " + names);
  }
}

template <class V>
void ReadValue(const Json& j, std::vector<V>& out, FieldContext& ctx) {
  if (!j.is_array()) throw FieldError("expects a list");
  // Read in place: a reference field defers its lookup to the element's final address.
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], ctx);
}

// A component elsewhere in the prefab: {"entity": "path"} (the entity's first T), deferred.
template <class T>
  requires std::is_base_of_v<Component, T>
void ReadValue(const Json& j, Ref<T>& out, FieldContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_object() || !j.contains("entity") || !j["entity"].is_string())
    throw FieldError("expects {\"entity\": \"path\"}");
  std::string path = j["entity"].get<std::string>();
  Ref<T>* target = &out;
  std::string file = ctx.file;
  FieldContext* c = &ctx;
  ctx.deferred.push_back([target, path, file, c] {
    Entity* e = ResolveEntityPath(path, *c);
    T* t = e ? e->template GetComponent<T>() : nullptr;
    if (!t) throw FieldError("no such entity or component at \"" + path + "\"");
    *target = t;
  });
}

struct FieldDef {
  std::string name;
  std::function<void(Component&, const Json&, FieldContext&)> set;
};

template <class T>
class FieldTable {
 public:
  template <class V>
  FieldTable& Add(std::string name, V T::*member) {
    defs_.push_back({std::move(name), [member](Component& c, const Json& j, FieldContext& ctx) {
                       ReadValue(j, static_cast<T&>(c).*member, ctx);
                     }});
    return *this;
  }
  // A field set through code (a derived value, a setter).
  FieldTable& Add(std::string name, std::function<void(T&, const Json&, FieldContext&)> set) {
    defs_.push_back({std::move(name), [set = std::move(set)](Component& c, const Json& j, FieldContext& ctx) {
                       set(static_cast<T&>(c), j, ctx);
                     }});
    return *this;
  }
  // The fields of a base class.
  template <class B>
    requires std::is_base_of_v<B, T>
  FieldTable& Inherit() {
    FieldTable<B> base;
    B::Fields(base);
    for (auto& d : base.defs()) defs_.push_back(d);
    return *this;
  }
  std::vector<FieldDef>& defs() { return defs_; }

 private:
  std::vector<FieldDef> defs_;
};

}  // namespace halvik
