#pragma once
// Templates: assets/prefabs/NAME.json, made into entities.
//
//   {
//     "name": "Goblin",                  entity name (default: the prefab's name)
//     "tag": "Untagged", "layer": "Enemy", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0] (Euler degrees), "scale": [1, 1, 1],
//     "components": [ {"type": "EnemyHealth", "maxHealth": 10}, ... ],
//     "children": [ { ...the same... }, {"prefab": "Shadow", "position": [0, -1]} ]
//   }
//
// A child {"prefab": NAME, ...} makes that prefab there; its other keys (name, tag, layer,
// active, position, rotation, scale) replace the prefab's, and "overrides" sets fields as
// {"Component": {"field": value}}.
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace halvik {

// A field naming a prefab: {"prefab": "Name"} or "Name" in data.
struct PrefabRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  Entity* Instantiate(const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0), Entity* parent = nullptr) const;
};
void ReadValue(const Json& j, PrefabRef& out, FieldContext& ctx);

class Prefabs {
 public:
  // The parsed template; throws DataError for a missing or malformed file. Safe on any thread.
  static std::shared_ptr<const Json> Get(std::string_view name);
  // Makes the prefab; logs (or, with fatal data errors, throws) and returns null on bad data.
  static Entity* Instantiate(std::string_view name, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0),
                             Entity* parent = nullptr, const Json* overrides = nullptr);
  // Makes an entity tree from template data; throws DataError. `file` names it in errors.
  static Entity* Build(const Json& data, const std::string& file, Entity* parent, const Json* overrides = nullptr,
                       const Vec3* position = nullptr, const Quat* rotation = nullptr);
  // Adds a component by registered name with fields; throws DataError.
  static Component* AddComponent(Entity& entity, std::string_view type, const Json& fields, FieldContext& ctx);
  static void Clear();
};

}  // namespace halvik
