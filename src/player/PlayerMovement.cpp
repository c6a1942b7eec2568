#include "player/PlayerMovement.h"

#include "events/DialogueHandler.h"
#include "events/DialogueTeleportActor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "player/EncounterRegions.h"
#include "player/GameObjectPool.h"
#include "player/HudText.h"
#include "player/ItemMSG.h"
#include "player/PlayerHealth.h"
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "state/PlayFlags.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <cwctype>
#include <memory>
#include <nlohmann/json.hpp>

namespace halvik {

bool PlayerMovement::LockScreen = false;
WorldMapTile::TERRAIN_TYPE PlayerMovement::CurrentTerrain = WorldMapTile::TERRAIN_TYPE::Water;

namespace {
const bool registered = RegisterReset([] {
  PlayerMovement::LockScreen = false;
  PlayerMovement::CurrentTerrain = WorldMapTile::TERRAIN_TYPE::Water;
});

void PlayAtCamera(const AudioClipPtr& clip, const Entity& fallback) {
  AudioSource::PlayClipAtMainCamera(clip, fallback.transform().position());
}

bool NearlyOne(float v) { return std::fabs(v - 1.0f) < 1e-4f; }
}  // namespace

void PlayerMovement::Fields(FieldTable<PlayerMovement>& t) {
  t.Add("boss1BattleClip", &PlayerMovement::boss1BattleClip);        // sound path
  t.Add("damageTextPrefab", &PlayerMovement::damageTextPrefab);      // prefab, optional
  t.Add("levelUpPanel", &PlayerMovement::levelUpPanel);              // entity
  t.Add("deadPrefab", &PlayerMovement::deadPrefab);                  // prefab
  t.Add("clankPrefab", &PlayerMovement::clankPrefab);                // prefab, optional
  t.Add("jumpFX", &PlayerMovement::jumpFX);                          // sound path, optional
  t.Add("moveSpeedScale", &PlayerMovement::moveSpeedScale);          // float, default 1
  t.Add("colliderSideScroll", &PlayerMovement::colliderSideScroll);  // Collider2D
  t.Add("colliderWmap", &PlayerMovement::colliderWmap);              // Collider2D
  t.Add("rigid", &PlayerMovement::rigid);                            // Rigidbody2D, default own
  t.Add("rend", &PlayerMovement::rend);                              // SpriteRenderer, default shown hero
  t.Add("anim", &PlayerMovement::anim);                              // Animator, default shown hero
  t.Add("pauseMenu", &PlayerMovement::pauseMenu);                    // entity
  t.Add("tileref", &PlayerMovement::tileref);                        // Tilemap, default tagged "Terrain"
}

bool PlayerMovement::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PlayerMovement> table{
      {"InitPoolForWeapons", &PlayerMovement::InitPoolForWeapons},
      {"ToBattle", &PlayerMovement::ToBattle},
      {"OnDeath", &PlayerMovement::OnDeath},
      {"SetScreenLocked", &PlayerMovement::SetScreenLocked},
      {"Chapter2", &PlayerMovement::Chapter2},
      {"Chapter3", &PlayerMovement::Chapter3},
      {"Chapter4", &PlayerMovement::Chapter4},
      {"Chapter5", &PlayerMovement::Chapter5},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// ---------------------------------------------------------------- lifecycle

void PlayerMovement::OnEnable() {
  InitPoolForWeapons();
  if (!sceneListener_)
    sceneListener_ = SceneManager::OnActiveSceneChanged(
        [this](const std::string& a, const std::string& b) { SceneChanged(a, b); }, this);
  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  if (hero.currentScene == SceneManager::ActiveSceneName())
    transform().SetPosition(Vec3(hero.currentPosition.x, hero.currentPosition.y, 0));
}

void PlayerMovement::OnDestroy() {
  if (sceneListener_) SceneManager::RemoveListener(sceneListener_);
  sceneListener_ = 0;
  LockScreen = false;
}

void PlayerMovement::SceneChanged(const std::string&, const std::string&) {
  Log::Info("Scene changed LOL.");
  // An encounter scheduled on the area just left belongs to it: it must not start in the next.
  CancelInvoke("ToBattle");
  // The pools are emptied on the same notification; rebuilding a moment later does not
  // depend on which listener is told first.
  Invoke("InitPoolForWeapons", 0.1f);
}

void PlayerMovement::Update() { TogglePause(); }

Rigidbody2D* PlayerMovement::Rigid() {
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  return rigid.get();
}

Entity* PlayerMovement::LeadingSprite() {
  // With both heroes shown (currentHero 2 or 3) the one in play leads; the sprite entities are
  // named after the heroes.
  const int hero = GameDataHolder::instance.currentHero;
  Entity* e = entity().Find(hero == 1 || hero == 3 ? "Corwin" : "Nessa");
  return e && e->activeInHierarchy() ? e : nullptr;
}

SpriteRenderer* PlayerMovement::Rend() {
  SpriteRenderer* r = rend.get();
  SpriteRenderer* found = nullptr;
  if (Entity* lead = LeadingSprite()) found = lead->GetComponent<SpriteRenderer>();
  if (!found && (!r || (r->entity().IsChildOf(&entity()) && !r->entity().activeInHierarchy()))) {
    // The hero shown changes with the chapter: follow the visible sprite.
    found = GetComponent<SpriteRenderer>();
    if (!found) found = entity().GetComponentInChildren<SpriteRenderer>();
  }
  if (found && found != r) {
    if (r) found->flipX = r->flipX;
    rend = found;
    r = found;
  }
  return r;
}

Animator* PlayerMovement::Anim() {
  Animator* a = anim.get();
  Animator* found = nullptr;
  if (Entity* lead = LeadingSprite()) found = lead->GetComponent<Animator>();
  if (!found && (!a || (a->entity().IsChildOf(&entity()) && !a->entity().activeInHierarchy()))) {
    found = GetComponent<Animator>();
    if (!found) found = entity().GetComponentInChildren<Animator>();
  }
  if (found && found != a) {
    anim = found;
    a = found;
  }
  return a;
}

void PlayerMovement::FetchParts() {
  Rigid();
  SpriteRenderer* shown = Rend();
  Anim();
  // Flashes tint the hero who is shown, whichever chapter it is.
  if (auto* health = GetComponent<PlayerHealth>(); health && shown && health->rend.get() != shown) health->rend = shown;
}

void PlayerMovement::FixedUpdate() {
  if (attackHeldDown > 0) attackHeldDown -= Time::fixedDeltaTime;
  FetchParts();
  Rigidbody2D* body = rigid.get();
  if (body && DialogueHandler::IS_RUNNING) body->SetVelocity({0, 0});
  if (body && flags::shopActive) body->SetVelocity({0, 0});
  if (CameraMovement::isWorldMap)
    MovementWMap();
  else
    MovementSide();
  Attacks();
}

// ---------------------------------------------------------------- side view

void PlayerMovement::MovementSide() {
  if (DialogueHandler::IS_RUNNING) return;
  if (colliderWmap) colliderWmap->SetEnabled(false);
  if (colliderSideScroll) colliderSideScroll->SetEnabled(true);
  encounterSteps = 0;
  lastPos = {0, 0};
  Rigidbody2D* body = Rigid();
  if (!body) return;
  body->SetGravityScale(GRAVITY_SIDE);

  float h = Input::GetAxisRaw("Horizontal");
  const Vec2 pos = body->position();
  const bool grounded = bool(Physics2D::Raycast(pos, {0, -1}, GROUND_RAY, Layers::Mask({"Default", "Enemy"})));

  if (h < -DEAD_ZONE)
    h = -1;
  else if (h > DEAD_ZONE)
    h = 1;
  else
    h = 0;

  Animator* animator = Anim();
  // The jump pose: not one of the controller's rules, but the heroes' animations use it.
  if (animator && animator->HasParameter("Grounded")) animator->SetBool("Grounded", grounded);
  if (std::fabs(h) > 0.2f) {
    if (animator) animator->SetBool("Walking", true);
    // No clamp: the speed may pass the limit by one step's gain.
    if (std::fabs(body->velocity().x) < moveSpeedScale * MAX_MOVEMENT)
      body->AddForce({moveSpeedScale * MOVE_SPEED * h, 0}, ForceMode2D::Force);
    if (grounded) {
      if (SpriteRenderer* r = Rend()) r->flipX = h > 0;
      endJump = false;
    }
  } else {
    if (animator) animator->SetBool("Walking", false);
    if (grounded) endJump = false;
  }

  const float jump = Input::GetAxisRaw("Jump");
  if (jump == 0 && !endJump) {
    endJump = true;
    // Letting go while rising ends the rise at once.
    const Vec2 v = body->velocity();
    if (v.y > 0 && !grounded) body->SetVelocity({v.x, 0});
  }

  if (jumpTimer > 0) jumpTimer -= Time::fixedDeltaTime;

  if (jump != 0 && grounded && jumpTimer <= 0) {
    PlayAtCamera(jumpFX, entity());
    jumpTimer = JUMP_COOLDOWN;
    body->SetVelocity({body->velocity().x, 0});
    body->AddForce({0, JUMP_FORCE}, ForceMode2D::Force);
  }
}

void PlayerMovement::TogglePause() {
  if (DialogueHandler::IS_RUNNING || flags::lockPauseMenu || flags::shopActive) return;
  const float p = Input::GetAxisRaw("Pause");
  if (p == 0) firstPause = true;
  if (p != 0 && !firstPause) return;
  if (p == 0) return;
  firstPause = false;
  if (NearlyOne(Time::timeScale)) {
    if (pauseMenu) pauseMenu->SetActive(true);
    Time::timeScale = PAUSED_TIME_SCALE;
  }
}

void PlayerMovement::SetScreenLocked(int i) {
  if (i > 0) LockScreen = true;
  if (i == 2) {
    // The area settings play the boss music (their "PlayMusic" handler).
    // The area settings live in a library built on this one: reached by name.
    auto settings = ComponentRegistry::Instances("SceneVars", true);
    if (settings.empty())
      Log::Warning("SetScreenLocked(2): no area settings to play the boss music.");
    else
      settings.front()->entity().SendMessage("PlayMusic", boss1BattleClip);
  }
  if (i == 0) LockScreen = false;
}

// ---------------------------------------------------------------- hands

std::string PlayerMovement::ItemTemplatePath(const std::string& itemStr) {
  // Item characters are ASCII letters and digits; anything else counts as lower case.
  const char c = itemStr.empty() ? '0' : itemStr[0];
  const bool upper = itemStr.size() == 1 && c >= 'A' && c <= 'Z';
  return (upper ? "Items/Item" : "LowerItems/Item") + itemStr;
}

std::string PlayerMovement::GetItemStr(int handID) {
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  selectedItemID = -1;
  if (handID < 0 || handID > 1) return "0";
  const int slot = hero.handItems[size_t(handID)];
  if (slot < 0 || slot >= Hero::ITEM_SLOTS) return "0";
  selectedItemID = slot;
  return ItemIdText(hero.items[size_t(slot)].id);
}

void PlayerMovement::InitPoolForWeapons() {
  encounterSteps = 0;
  lastPos = {0, 0};
  const std::string l = GetItemStr(0);
  const std::string r = GetItemStr(1);
  Log::Info("Item IDS: " + l + "," + r);
  auto pool = [](const std::string& key, const std::string& path, int size) {
    if (!Resources::Find("prefabs/" + path + ".json")) {
      Log::Error("No hand-item template \"" + path + "\" for the pool " + key + ".");
      return;
    }
    GameObjectPool::InitPoolItem(key, PrefabRef{path}, size);
  };
  pool("Item" + l, ItemTemplatePath(l), 10);
  pool("Item" + r, ItemTemplatePath(r), 10);
  pool("Item0", "LowerItems/Item0", 10);
  // Enemies, pick-ups and the hero show death effects and numbers in the 0.1 s after an area
  // change too, before this runs again: kept pools are made at once when asked for first.
  GameObjectPool::InitKeptPool("Ded", deadPrefab, 10, *this);
  if (damageTextPrefab) GameObjectPool::InitKeptPool("DMG", damageTextPrefab, 20, *this);
  if (clankPrefab) GameObjectPool::InitKeptPool("Clank", clankPrefab, 10, *this);
}

void PlayerMovement::Attacks() {
  if (attackHeldDown > 0) return;
  if (Input::GetAxisRaw("Fire1") != 0) AttackID(0);
  if (Input::GetAxisRaw("Fire2") != 0) AttackID(1);
}

void PlayerMovement::AttackID(int handID) {
  if (flags::noWeapons) return;
  attackHeldDown = ATTACK_WAIT;
  if (Animator* a = Anim()) a->SetTrigger(handID == 0 ? "Attack1" : "Attack2");

  std::string s = GetItemStr(handID);
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const char16_t c = selectedItemID >= 0 ? hero.items[size_t(selectedItemID)].id : Item::EMPTY;

  const int cost = ItemDB::instance.GetItemMP(c);
  if (cost > 0) {
    if (hero.minMP < cost) {
      // Said, so a script (or an engineer reading the log) knows the press did nothing.
      Log::Infof("Not enough MP for {}: {} of {}", ItemDB::instance.GetItemName(c), hero.minMP, cost);
      return;
    }
    if (auto* health = GetComponent<PlayerHealth>())
      health->OffsetMagic(-cost);
    else
      hero.minMP -= cost;
  }

  if (!ItemDB::instance.GetItemReusable(c) && selectedItemID >= 0) {
    const int slotIndex = selectedItemID;
    Item slot = hero.items[size_t(slotIndex)];
    if (slot.count == 0) {
      // Used up: this press acts as the empty hand.
      s = "0";
      InitPoolForWeapons();
      hero.handItems[size_t(handID)] = Hero::NO_ITEM;
      slot.id = Item::EMPTY;
    }
    slot.count -= 1;
    hero.items[size_t(slotIndex)] = slot;
  }

  // The pool table is emptied on every area change and the hands' pools come back 0.1 s later;
  // a use in between (or after a chapter handed the play to a hero holding other items) makes
  // them now, so the press is not lost and a consumable is not spent on nothing.
  if (!GameObjectPool::HasPool("Item" + s)) InitPoolForWeapons();
  Entity* copy = GameObjectPool::GetInstance("Item" + s, transform().position(), Quat(1, 0, 0, 0));
  if (!copy) return;
  SpriteRenderer* r = Rend();
  copy->SendMessage("InitItem", ItemMSG(&entity(), r ? r->flipX : false, handID));
}

// ---------------------------------------------------------------- experience, death, chapters

void PlayerMovement::AddXP(int xp, int goldOnDeath) {
  const Vec3 pos = transform().position();
  if (xp > 0)
    if (Entity* text = GameObjectPool::GetInstance("DMG", pos + Vec3(-2, 0, 0), Quat(1, 0, 0, 0)))
      text->SendMessage("ShowText", std::string("<color=yellow>+" + std::to_string(xp) + " EXP"));
  if (goldOnDeath > 0)
    if (Entity* text = GameObjectPool::GetInstance("DMG", pos + Vec3(2, 0, 0), Quat(1, 0, 0, 0)))
      text->SendMessage("ShowText", std::string("<color=orange>+" + std::to_string(goldOnDeath) + " Gold"));
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.gold += goldOnDeath;
  hero.XP += xp;
  // One level per gain at most: what is left over waits for the next gain.
  if (hero.XP >= 100) {
    hero.XP -= 100;
    hero.level += 1;
    if (levelUpPanel) levelUpPanel->SetActive(true);
  }
}

void PlayerMovement::OnDeath() {
  // Hits keep arriving during the second before the title; one return is enough.
  if (returningToTitle_) return;
  returningToTitle_ = true;
  GameObjectPool::GetInstance("Ded", transform().position(), Quat(1, 0, 0, 0));
  StartRoutine(ReturnToTitle());
}

Routine PlayerMovement::ReturnToTitle() {
  float t = 1;
  flags::lockPauseMenu = true;
  while (t > 0) {
    if (SpriteRenderer* r = Rend()) r->color = Color(r->color.r, r->color.g, r->color.b, 0);
    t -= Time::deltaTime;
    co_await WaitForEndOfFrame();
  }
  flags::lockPauseMenu = false;
  returningToTitle_ = false;
  SceneManager::LoadScene("Title");
}

void PlayerMovement::Chapter2() {
  Log::Info("Start chapter 2.");
  StartRoutine(RoutineNewChapter(1, "CastleValdric1", Vec3(0, 0, 0)));
}

void PlayerMovement::Chapter3() { StartRoutine(RoutineNewChapter(0, "WorldMap", Vec3(-2.5f, 8, 0))); }

void PlayerMovement::Chapter4() { StartRoutine(RoutineNewChapter(1, "WorldMap", Vec3(0, 0, 0))); }

void PlayerMovement::Chapter5() { SceneManager::LoadScene("EndOfBeta"); }

Routine PlayerMovement::RoutineNewChapter(int heroID, std::string sceneName, Vec3 position) {
  while (DialogueHandler::IS_RUNNING) co_await WaitForEndOfFrame();
  GameData& record = GameDataHolder::instance;
  Hero& hero = heroID == 1 ? record.corwinStats : record.nessaStats;
  hero.currentScene = sceneName;
  hero.currentPosition = {position.x, position.y};
  record.currentHero = heroID;
  DialogueTeleportActor::StartAsEvent({DialogueTeleportActor::ToArea(sceneName, position, DialogueTeleportActor::TRANSITION_TYPE::Instant)},
                                      "Chapter change");
}

// ---------------------------------------------------------------- world map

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
