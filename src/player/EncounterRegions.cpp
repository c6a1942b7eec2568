/*
 * Entering a region's trigger copies its groups into one static slot, from which
 * GetRandomEncounter draws. The draw therefore needs no region entity, and the last region entered
 * counts until the reset hook empties the slot.
 */
#include "player/EncounterRegions.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/FieldTable.h"
#include <nlohmann/json.hpp>

namespace halvik {

std::optional<std::vector<EncounterRegions::EncounterHolder>> EncounterRegions::CurrentRegion;

namespace {
const bool registered = RegisterReset([] { EncounterRegions::CurrentRegion.reset(); });
}  // namespace

void ReadValue(const Json& j, EncounterRegions::EncounterHolder& out, FieldContext& ctx) {
  if (j.is_array()) {
    ReadValue(j, out.enemiesInEncounter, ctx);
    return;
  }
  // The size test rejects an object with further keys, so a stray field raises an error and isn't
  // silently ignored.
  if (!j.is_object() || !j.contains("enemiesInEncounter") || j.size() != 1)
    throw FieldError("expects {\"enemiesInEncounter\": [index, ...]} or [index, ...]");
  ReadValue(j["enemiesInEncounter"], out.enemiesInEncounter, ctx);
}

void EncounterRegions::Fields(FieldTable<EncounterRegions>& t) {
  t.Add("possibleEncounters", &EncounterRegions::possibleEncounters);  // list of groups
}

void EncounterRegions::OnTriggerEnter2D(Collider2D&) { CurrentRegion = possibleEncounters; }

std::vector<int> EncounterRegions::GetRandomEncounter() {
  // A region entered with an empty list replaces the previous one too, and the draw then yields an
  // empty group.
  if (!CurrentRegion || CurrentRegion->empty()) {
    Log::Warning("No encounter region with enemy groups has been entered.");
    return {};
  }
  // Every group of the region, the last one included.
  const int n = int(CurrentRegion->size());
  return (*CurrentRegion)[size_t(Random::Range(0, n))].enemiesInEncounter;
}

}  // namespace halvik
