/*
 * Fills the component registry with the world's component types, pairing each class with the
 * string under which data refers to it. One call registers them all, and the lines share nothing
 * but the registry.
 */
#include "world/RegisterWorld.h"

#include "platform/scene/ComponentRegistry.h"
#include "world/BoilerRoot.h"
#include "world/HPMPUpgrade.h"
#include "world/KeyPickup.h"
#include "world/LayeredSkymaskScroller.h"
#include "world/NPC.h"
#include "world/PlayAnimOnEnable.h"
#include "world/PlayMusic.h"
#include "world/PlayParticlesOnce.h"
#include "world/ReturnToWorldMap.h"
#include "world/SceneVars.h"
#include "world/MusicForStory.h"
#include "world/ShowForStory.h"
#include "world/TeleportRegion.h"
#include "world/TouchInstantTeleport.h"
#include "world/TreasurePickup.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterWorldComponents() {
  // The template argument picks the class and the string is its name in data, so the two can
  // change apart: renaming a class leaves data intact as long as the string stays, while changing
  // a string breaks data that still uses the old one.
  ComponentRegistry::Add<SceneVars>("SceneVars");
  ComponentRegistry::Add<BoilerRoot>("BoilerRoot");
  ComponentRegistry::Add<PlayMusic>("PlayMusic");
  ComponentRegistry::Add<TeleportRegion>("TeleportRegion");
  ComponentRegistry::Add<TouchInstantTeleport>("TouchInstantTeleport");
  ComponentRegistry::Add<ReturnToWorldMap>("ReturnToWorldMap");
  ComponentRegistry::Add<KeyPickup>("KeyPickup");
  ComponentRegistry::Add<TreasurePickup>("TreasurePickup");
  ComponentRegistry::Add<HPMPUpgrade>("HPMPUpgrade");
  ComponentRegistry::Add<NPC>("NPC");
  ComponentRegistry::Add<LayeredSkymaskScroller>("LayeredSkymaskScroller");
  ComponentRegistry::Add<PlayAnimOnEnable>("PlayAnimOnEnable");
  ComponentRegistry::Add<PlayParticlesOnce>("PlayParticlesOnce");
  ComponentRegistry::Add<ShowForStory>("ShowForStory");
  ComponentRegistry::Add<MusicForStory>("MusicForStory");
}

}  // namespace halvik
