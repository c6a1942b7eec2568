#pragma once
// A trigger area on the world map that says which enemy groups a random battle may bring.
// Entering it makes its groups the current ones; they stay current everywhere on the map
// until another region is entered.
//
// Data fields:
//   "possibleEncounters"  list of groups: [{"enemiesInEncounter": [0, -1, 2]}, ...] or
//                         [[0, -1, 2], ...]; each entry indexes the battle area's
//                         enemyDatabase, -1 leaves that spawn point empty
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <optional>
#include <vector>

namespace halvik {

class EncounterRegions : public Component {
 public:
  struct EncounterHolder {
    std::vector<int> enemiesInEncounter;  // one per spawn point of the battle area
    bool operator==(const EncounterHolder&) const = default;
  };

  std::vector<EncounterHolder> possibleEncounters;
  // The groups of the region entered last; none until a region is entered.
  static std::optional<std::vector<EncounterHolder>> CurrentRegion;

  static void Fields(FieldTable<EncounterRegions>& t);

  static bool HasCurrentRegion() { return CurrentRegion.has_value(); }
  // A group of the current region, drawn uniformly from all of them; empty when there is no
  // current region or it holds no groups.
  static std::vector<int> GetRandomEncounter();

  void OnTriggerEnter2D(Collider2D& other) override;
};

void ReadValue(const Json& j, EncounterRegions::EncounterHolder& out, FieldContext& ctx);

}  // namespace halvik
