#include "player/PlayerMovement.h"

#include "events/DialogueHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "player/PlayerHealth.h"
#include "state/GameDataHolder.h"
#include "state/PlayFlags.h"

#include <cmath>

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

}  // namespace halvik
