/*
 * Binds each component type to the name that data uses for it, in one call that fills the
 * registry. World-map tiles go through their own registration at the end, because they are built
 * by a tile factory and not attached to entities.
 */
#include "player/RegisterPlayer.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/BattleHandler.h"
#include "player/BladeBehavior.h"
#include "player/BulletBehaviour.h"
#include "player/CameraMovement.h"
#include "player/CharacterMovement.h"
#include "player/DamageCanvas.h"
#include "player/DisableOverTime.h"
#include "player/EncounterRegions.h"
#include "player/GameObjectPool.h"
#include "player/HealBehavior.h"
#include "player/LevelUpPanel.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "player/ShotBurst.h"
#include "player/TileBounds.h"
#include "player/WorldMapTile.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterPlayerComponents() {
  // The text is the key that data must spell exactly, separate from the C++ type beside it.
  // Renaming a class leaves data working as long as the text stays.
  ComponentRegistry::Add<GameObjectPool>("GameObjectPool");
  ComponentRegistry::Add<PlayerHealth>("PlayerHealth");
  ComponentRegistry::Add<BladeBehavior>("BladeBehavior");
  ComponentRegistry::Add<BulletBehaviour>("BulletBehaviour");
  ComponentRegistry::Add<HealBehavior>("HealBehavior");
  ComponentRegistry::Add<ShotBurst>("ShotBurst");
  ComponentRegistry::Add<DamageCanvas>("DamageCanvas");
  ComponentRegistry::Add<DisableOverTime>("DisableOverTime");
  ComponentRegistry::Add<LevelUpPanel>("LevelUpPanel");
  ComponentRegistry::Add<PlayerMovement>("PlayerMovement");
  ComponentRegistry::Add<EncounterRegions>("EncounterRegions");
  ComponentRegistry::Add<BattleHandler>("BattleHandler");
  ComponentRegistry::Add<CameraMovement>("CameraMovement");
  ComponentRegistry::Add<TileBounds>("TileBounds");
  ComponentRegistry::Add<CharacterMovement>("CharacterMovement");
  // Not a component, so it has no line in the registry. This hands the tile loader
  // WorldMapTile::FromTiled as the maker of such tiles.
  WorldMapTile::Register();
}

}  // namespace halvik
