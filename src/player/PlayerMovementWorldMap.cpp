// PlayerMovement, the world map: walking, healing by walking, counting steps to an encounter
// and starting the battle the terrain under the hero picks.
#include "player/PlayerMovement.h"

#include "events/DialogueHandler.h"
#include "events/DialogueTeleportActor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "player/CameraMovement.h"
#include "player/DamageMessage.h"
#include "player/EncounterRegions.h"
#include "player/HudText.h"
#include "state/GameDataHolder.h"
#include "state/PlayFlags.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace halvik {

void PlayerMovement::MovementWMap() {
  Rigidbody2D* body = Rigid();
  if (!body) return;
  body->SetGravityScale(0);
  if (colliderWmap) colliderWmap->SetEnabled(true);
  if (colliderSideScroll) colliderSideScroll->SetEnabled(false);

  if (DialogueHandler::IS_RUNNING) {
    body->SetVelocity({0, 0});
    lastPos = body->position();
    healStep = 0;
    encounterSteps = 0;
    return;
  }

  const Vec2 pos = body->position();
  if (lastPos != Vec2(0, 0)) {
    const float d = glm::distance(lastPos, pos);
    if (d > 0) {
      healStep += d;
      encounterSteps += d;
    }
    if (healStep >= 1) {
      healStep -= 1;
      const Hero& hero = GameDataHolder::instance.GetCurrentHero();
      const int heal = GameData::GetMaxHP(hero.hpUpgrades) / -20;
      entity().SendMessage("Damage", DamageMessage(heal, DamageMessage::ELEMENT::Weapon, 0));
    }
  }
  lastPos = pos;

  if (!tileref)
    if (Entity* terrain = Engine::FindWithTag("Terrain")) tileref = terrain->GetComponent<Tilemap>();

  if (encounterSteps >= STEPS_TO_ENCOUNTER && EncounterRegions::HasCurrentRegion()) {
    SetHudWorldMapText("");  // hides the HUD's area panel
    Invoke("ToBattle", Time::deltaTime);
  }

  float h = Input::GetDeviceAxis("Horizontal") * WMAP_VELOCITY;
  float v = Input::GetDeviceAxis("Vertical") * WMAP_VELOCITY;
  if (Input::GetMouseButton(0)) {
    const glm::ivec2 screen = Input::ScreenSize();
    const float W = float(screen.x), H = float(screen.y);
    const glm::vec2 p = Input::mousePosition();
    if (p.x < W * 0.5f - W * 0.1f) h = -WMAP_VELOCITY;
    if (p.x > W * 0.1f + W * 0.5f) h = WMAP_VELOCITY;
    if (p.y < H * 0.5f - H * 0.1f) v = -WMAP_VELOCITY;
    if (p.y > H * 0.1f + H * 0.5f) v = WMAP_VELOCITY;
  }
  body->SetVelocity({h, v});

  if (Animator* a = Anim()) {
    a->SetBool("Walking", body->velocity() != Vec2(0, 0));
    if (a->HasParameter("Grounded")) a->SetBool("Grounded", true);
  }
  if (SpriteRenderer* r = Rend()) {
    if (h > 0) r->flipX = true;
    if (h < 0) r->flipX = false;
  }
}

std::string PlayerMovement::BattleSceneFor(WorldMapTile::TERRAIN_TYPE terrain) {
  using T = WorldMapTile::TERRAIN_TYPE;
  switch (terrain) {
    case T::Grass: return "BattleGrass";
    case T::Desert: return "BattleDesert";
    case T::Forest: return "BattleForest";
    case T::Snow: return "BattleSnow";
    default: return "";
  }
}

void PlayerMovement::ToBattle() {
  if (DialogueHandler::IS_RUNNING) return;
  // Only the world map has encounters: a call that outlived it (the area changed in between)
  // starts nothing.
  if (!CameraMovement::isWorldMap) return;
  // Several ticks may have scheduled this call; the first one counts, even when it could not
  // start a battle (no terrain under the hero, no event runner).
  if (encounterSteps < STEPS_TO_ENCOUNTER) return;
  Rigidbody2D* body = Rigid();
  const Vec2 pos = body ? body->position() : Vec2(transform().position());
  flags::savePos = Vec3(pos.x, pos.y, 0);

  const glm::ivec2 cell(int(std::floor(pos.x)), int(std::floor(pos.y)));
  const WorldMapTile* tile = tileref ? tileref->GetTile<WorldMapTile>(cell) : nullptr;
  if (!tile) {
    // No terrain under the hero (the map's edge, a gap in the terrain layer): no battle
    // rather than one in an arbitrary area. The count starts again.
    Log::Warning(fmt::format("Encounter at ({}, {}) has no terrain tile; no battle.", cell.x, cell.y));
    encounterSteps = 0;
    return;
  }
  CurrentTerrain = tile->terrainType;
  Log::Info(fmt::format("Encounter!  {},{}", encounterSteps, EnumName(CurrentTerrain)));
  encounterSteps = 0;
  DialogueTeleportActor::StartAsEvent(
      {DialogueTeleportActor::ToArea(BattleSceneFor(CurrentTerrain), Vec3(0, 0, 0), DialogueTeleportActor::TRANSITION_TYPE::SwordShield)},
      "Encounter");
}

}  // namespace halvik
