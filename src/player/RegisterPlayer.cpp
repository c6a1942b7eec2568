#include "player/RegisterPlayer.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/BladeBehavior.h"
#include "player/BulletBehaviour.h"
#include "player/DamageCanvas.h"
#include "player/GameObjectPool.h"
#include "player/HealBehavior.h"
#include "player/LevelUpPanel.h"
#include "player/PlayerHealth.h"
#include "player/ShotBurst.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterPlayerComponents() {
  ComponentRegistry::Add<GameObjectPool>("GameObjectPool");
  ComponentRegistry::Add<PlayerHealth>("PlayerHealth");
  ComponentRegistry::Add<BladeBehavior>("BladeBehavior");
  ComponentRegistry::Add<BulletBehaviour>("BulletBehaviour");
  ComponentRegistry::Add<HealBehavior>("HealBehavior");
  ComponentRegistry::Add<ShotBurst>("ShotBurst");
  ComponentRegistry::Add<DamageCanvas>("DamageCanvas");
  ComponentRegistry::Add<LevelUpPanel>("LevelUpPanel");
}

}  // namespace halvik
