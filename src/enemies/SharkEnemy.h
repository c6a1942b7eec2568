#pragma once
// The shark boss. Circles above the player on twelve fixed offsets (the generator is seeded
// with the step number), 0.5 s apart, throwing a fireball (pool "SharkFireball") on the first
// six. Without its forcefield it takes half damage from weapons, full from fire and none from
// the rest; every fourth counted hit raises the forcefield, under which only earth hurts, at
// double damage, and the earth hit lowers it again.
//
// The template lists EnemyHealth before SharkEnemy: both receive each "Damage", and the hit
// points must be taken before the hit is counted. Needs ignoreGravity.
//
// Data fields (and those of Enemy):
//   "hp"              {"entity": path} the shark's EnemyHealth (default: the one on this entity)
//   "fireballPrefab"  prefab of the pool "SharkFireball" (50)
//   "forcefieldObj"   {"entity": path} the forcefield picture, active while it is up
#include "enemies/Enemy.h"
#include "enemies/EnemyHealth.h"
#include "platform/scene/Prefabs.h"
#include "player/DamageMessage.h"

namespace halvik {

class SharkEnemy : public Enemy {
 public:
  Ref<EnemyHealth> hp;
  PrefabRef fireballPrefab;
  Ref<Entity> forcefieldObj;
  static constexpr int EARTH_COUNTER = 5;

  static void Fields(FieldTable<SharkEnemy>& t);

  void OnEnemyStart() override;
  Routine MainRoutine() override;
  void EnemyDeath() override;
  void Damage(const DamageMessage& msg);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  int HitCounter() const { return hitCounter; }
  bool ForcefieldUp() const { return forcefieldObj && forcefieldObj->activeSelf(); }
  int Step() const { return step_; }

 private:
  void SetForcefield();
  void ThrowFireball(const Vec3& playerPos);
  EnemyHealth* Hp();
  int hitCounter = 0;
  int step_ = -1;
};

}  // namespace halvik
