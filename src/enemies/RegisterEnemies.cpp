/*
 * Ties each component class of the enemy library to the string it is registered under, in a single
 * function that has to run before data naming these components can be loaded. Each class needs its
 * header included above, because Add is instantiated with the type itself.
 */
#include "enemies/RegisterEnemies.h"

#include "enemies/DragonBoss.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyHealth.h"
#include "enemies/FlameEnemy.h"
#include "enemies/FuzzyEnemy.h"
#include "enemies/GhostEnemy.h"
#include "enemies/Goblin.h"
#include "enemies/JellyfishEnemy.h"
#include "enemies/MagicObstacle.h"
#include "enemies/MusicalNoteEnemy.h"
#include "enemies/ScorpionEnemy.h"
#include "enemies/SharkEnemy.h"
#include "enemies/SpawnEnemy.h"
#include "enemies/SpikerEnemy.h"
#include "enemies/WaspEnemy.h"
#include "enemies/WaterBlock.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterEnemyComponents() {
  // The string is a key of its own, not taken from the type: renaming a class leaves data working
  // as long as its string stays as it is.
  ComponentRegistry::Add<Enemy>("Enemy");
  ComponentRegistry::Add<EnemyHealth>("EnemyHealth");
  ComponentRegistry::Add<EnemyBullet>("EnemyBullet");
  ComponentRegistry::Add<FuzzyEnemy>("FuzzyEnemy");
  ComponentRegistry::Add<SpikerEnemy>("SpikerEnemy");
  ComponentRegistry::Add<ScorpionEnemy>("ScorpionEnemy");
  ComponentRegistry::Add<Goblin>("Goblin");
  ComponentRegistry::Add<MusicalNoteEnemy>("MusicalNoteEnemy");
  ComponentRegistry::Add<GhostEnemy>("GhostEnemy");
  ComponentRegistry::Add<JellyfishEnemy>("JellyfishEnemy");
  ComponentRegistry::Add<WaspEnemy>("WaspEnemy");
  ComponentRegistry::Add<SharkEnemy>("SharkEnemy");
  ComponentRegistry::Add<DragonBoss>("DragonBoss");
  ComponentRegistry::Add<FlameEnemy>("FlameEnemy");
  // This type and the two after it derive straight from Component, so they have none of Enemy's
  // fields or routine.
  ComponentRegistry::Add<SpawnEnemy>("SpawnEnemy");
  ComponentRegistry::Add<MagicObstacle>("MagicObstacle");
  ComponentRegistry::Add<WaterBlock>("WaterBlock");
}

}  // namespace halvik
