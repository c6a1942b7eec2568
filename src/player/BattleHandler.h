#pragma once
// The battle set-up of a battle area: when it becomes active it puts the hero at its own
// position (where the encounter brings it), draws one enemy group of the current encounter
// region and makes its enemies at the spawn points, which are this entity's children in order.
// Once every enemy it made has fallen it logs "Battle won": the arena is clear, the way back open.
//
// Data fields:
//   "enemyDatabase"  list of enemy prefabs; a group's entries index it
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Prefabs.h"

#include <vector>

namespace halvik {

class BattleHandler : public Component {
 public:
  std::vector<PrefabRef> enemyDatabase;

  static void Fields(FieldTable<BattleHandler>& t);

  // Makes the enemies of a group (one entry per spawn point, -1 for none).
  void Spawn(const std::vector<int>& group);

  void OnEnable() override;
  void Update() override;

 private:
  std::vector<Ref<Entity>> spawned_;
  bool spawnedGroup_ = false;
  bool won_ = false;
};

}  // namespace halvik
