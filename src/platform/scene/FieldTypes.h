#pragma once
// What a header needs to declare a component's data fields and the value types they read,
// without the JSON library: `static void Fields(FieldTable<Goblin>& t);` and
// `void ReadValue(const Json& j, Color& out, FieldContext& ctx);`. The .cpp file that
// defines Fields includes platform/scene/FieldTable.h.
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace halvik {

using Json = nlohmann::json;
class Component;
class Entity;

template <class T>
class FieldTable;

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

// The shapes the field templates read, kept out of line so that a field table needs no JSON.
// A member index by name or number, among `names`; throws FieldError listing them.
int ReadEnumIndex(const Json& j, std::span<const std::string_view> names);
// The entries of a list; throws FieldError for anything else.
size_t ListSize(const Json& j);
const Json& ListEntry(const Json& j, size_t i);
// The path of {"entity": "path"}; nothing for null; throws FieldError for anything else.
std::optional<std::string> EntityPathOf(const Json& j);

// While an entity tree is copied: the copy of each of its entities and components.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original` when it is in the copied tree, else `original` itself.
  virtual Object* Map(Object* original) const = 0;
};

// A field's value into the copy. Values are assigned; references follow into the copied tree.
// A value type that holds references or more than its data gets an overload next to it.
template <class V>
void CopyValue(const V& from, V& to, const CopyContext&) {
  to = from;
}
template <class T>
void CopyValue(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
  to = static_cast<T*>(ctx.Map(from.get()));
}
template <class V>
void CopyValue(const std::vector<V>& from, std::vector<V>& to, const CopyContext& ctx) {
  to.clear();
  to.resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], ctx);
}

struct FieldDef {
  std::string name;
  std::function<void(Component&, const Json&, FieldContext&)> set;
  // Copies the field from one component to another of the type; none for a derived field.
  std::function<void(const Component&, Component&, const CopyContext&)> copy;
  bool derived = false;  // a shorthand that sets other fields, which copy themselves
};

}  // namespace halvik
