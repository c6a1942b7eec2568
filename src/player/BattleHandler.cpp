#include "player/BattleHandler.h"

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/EncounterRegions.h"

#include <string>

namespace halvik {

void BattleHandler::Fields(FieldTable<BattleHandler>& t) {
  t.Add("enemyDatabase", &BattleHandler::enemyDatabase);  // list of prefabs
}

void BattleHandler::OnEnable() {
  // The encounter's teleport lands the hero here a few frames after the area is built; until
  // then it would stand where it stood on the world map, where an enemy's first look could
  // find it beside its spawn point and set off after it. It is put here first.
  if (Entity* hero = Engine::FindWithTag("Player")) {
    const Vec3 at = transform().position();
    if (auto* body = hero->GetComponent<Rigidbody2D>()) body->SetPosition({at.x, at.y});
    hero->transform().SetPosition({at.x, at.y, hero->transform().position().z});
  }
  Spawn(EncounterRegions::GetRandomEncounter());
}

void BattleHandler::Update() {
  if (won_ || !spawnedGroup_) return;
  // A fallen enemy switches itself off; its entity stays until the area goes.
  for (const Ref<Entity>& e : spawned_)
    if (e && e->activeSelf()) return;
  won_ = true;
  Log::Info("Battle won");
}

void BattleHandler::Spawn(const std::vector<int>& group) {
  spawnedGroup_ = true;
  const auto& points = entity().children();
  for (size_t i = 0; i < group.size(); ++i) {
    const int g = group[i];
    Log::Info("Encounter!" + std::to_string(g));
    if (g == -1) continue;
    // A group that does not fit this area is reported and skipped, not a crash.
    if (i >= points.size()) {
      Log::Error("Encounter group entry " + std::to_string(i) + " has no spawn point in " + entity().name + ".");
      continue;
    }
    if (g < 0 || size_t(g) >= enemyDatabase.size() || !enemyDatabase[size_t(g)]) {
      Log::Error("Encounter group names enemy " + std::to_string(g) + ", not in the enemy database of " + entity().name + ".");
      continue;
    }
    if (Entity* e = enemyDatabase[size_t(g)].Instantiate(points[i]->transform().position(), Quat(1, 0, 0, 0)))
      spawned_.push_back(e);
  }
}

}  // namespace halvik
