#pragma once
// Data fields of a component, listed once: the names are the keys in prefab and map data.
//
//   void Goblin::Fields(FieldTable<Goblin>& t) {
//     t.Inherit<Enemy>();
//     t.Add("patrolDistance", &Goblin::patrolDistance);  // float, units, default 3
//   }
//
// Values read by ReadValue overloads; add one next to a type to make it a field type. Headers
// include platform/scene/FieldTypes.h; the .cpp file defining Fields includes this one, which
// keeps the JSON library out as well: the templates below read through out-of-line helpers.
#include "platform/core/Log.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTypes.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace halvik {

template <NamedEnum E>
void ReadValue(const Json& j, E& out, FieldContext&) {
  out = E(ReadEnumIndex(j, EnumNames<E>::names));
}

template <class V>
void ReadValue(const Json& j, std::vector<V>& out, FieldContext& ctx) {
  const size_t n = ListSize(j);
  // Read in place: a reference field defers its lookup to the element's final address.
  out.clear();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) ReadValue(ListEntry(j, i), out[i], ctx);
}

// A component elsewhere in the prefab: {"entity": "path"} (the entity's first T), deferred.
template <class T>
  requires std::is_base_of_v<Component, T>
void ReadValue(const Json& j, Ref<T>& out, FieldContext& ctx) {
  std::optional<std::string> entityPath = EntityPathOf(j);
  if (!entityPath) {
    out = nullptr;
    return;
  }
  std::string path = std::move(*entityPath);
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

template <class T>
class FieldTable {
 public:
  template <class V>
  FieldTable& Add(std::string name, V T::*member) {
    return Add(std::move(name), member, [member](T& self, const Json& j, FieldContext& ctx) { ReadValue(j, self.*member, ctx); });
  }
  // A field read through code into a member, which is what a copy takes.
  template <class V>
  FieldTable& Add(std::string name, V T::*member, std::function<void(T&, const Json&, FieldContext&)> set) {
    return Add(std::move(name), std::move(set), [member](const T& from, T& to, const CopyContext& ctx) {
      CopyValue(from.*member, to.*member, ctx);
    });
  }
  // A field read and copied through code (a setter and its getter).
  FieldTable& Add(std::string name, std::function<void(T&, const Json&, FieldContext&)> set,
                  std::function<void(const T&, T&, const CopyContext&)> copy) {
    defs_.push_back({std::move(name),
                     [set = std::move(set)](Component& c, const Json& j, FieldContext& ctx) { set(static_cast<T&>(c), j, ctx); },
                     [copy = std::move(copy)](const Component& from, Component& to, const CopyContext& ctx) {
                       copy(static_cast<const T&>(from), static_cast<T&>(to), ctx);
                     }});
    return *this;
  }
  // A shorthand that sets other fields of the table (both anchors at once): nothing of its own
  // to copy.
  FieldTable& AddDerived(std::string name, std::function<void(T&, const Json&, FieldContext&)> set) {
    defs_.push_back({std::move(name),
                     [set = std::move(set)](Component& c, const Json& j, FieldContext& ctx) { set(static_cast<T&>(c), j, ctx); },
                     nullptr, true});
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
