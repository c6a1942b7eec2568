#pragma once
// Component types by name, each with its field table, so data can make them.
#include "platform/scene/FieldTable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace halvik {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldDef> fields;
    const FieldDef* Field(std::string_view field) const;
  };

  // T may have `static void Fields(FieldTable<T>&)`.
  template <class T>
  static void Add(std::string name) {
    FieldTable<T> table;
    if constexpr (requires { T::Fields(table); }) T::Fields(table);
    Put(Entry{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, std::move(table.defs())});
  }

  static const Entry* Find(std::string_view name);
  static const Entry* Find(const std::type_info& type);
  static std::string_view NameOf(const std::type_info& type);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  // The live components of the type registered as `name`, in entity order (none when it is
  // not registered); with `activeOnly`, only those on entities active in the hierarchy. How a
  // library reaches a component of a library built on it.
  static std::vector<Component*> Instances(std::string_view name, bool activeOnly = false);

  // Sets fields from a JSON object of field name to value; throws DataError naming file,
  // component and field. Keys in `skip` are left alone.
  static void SetFields(Component& component, const Entry& entry, const Json& fields, FieldContext& ctx,
                        std::initializer_list<std::string_view> skip = {});

 private:
  static void Put(Entry entry);
};

}  // namespace halvik
