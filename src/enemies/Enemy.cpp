/*
 * Drives what the enemy kinds share. Enabling counts the enemy and starts a wait for running
 * events; after it the kind's MainRoutine() and OnEnemyStart() run. A routine usually steers just
 * by writing targetPos, which FixedUpdate turns into forces on the body, so the target is the
 * state that links the two. Death comes in as the message "OnDeath" and ends in deactivation. The
 * pool, idle and contact helpers at file level serve the kinds and their shots.
 */
#include "enemies/Enemy.h"

#include "events/DialogueHandler.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"
#include "player/PlayerMovement.h"
#include "state/GameDataHolder.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace halvik {

int Enemy::EnemyCount = 0;

namespace {
const bool registered = RegisterReset([] { Enemy::EnemyCount = 0; });
constexpr float kNoTarget = 1e-10f;  // squared length below which a target means "none"
constexpr float kJumpCooldown = 0.1f;

}  // namespace

// The player's entity is the one with the body; its colliders may sit on tagged children.
Entity& ContactEntity(const Collision2D& c) {
  if (c.rigidbody && c.rigidbody->entity().tag == "Player") return c.rigidbody->entity();
  return c.collider->entity();
}

namespace {
}  // namespace

void Enemy::Fields(FieldTable<Enemy>& t) {
  (void)registered;
  t.Add("xp", &Enemy::xp);                                    // int, default 2
  t.Add("goldOnDeath", &Enemy::goldOnDeath);                  // int, default 1
  t.Add("maxVelocity", &Enemy::maxVelocity);                  // units/s, default 5
  t.Add("touchDamage", &Enemy::touchDamage);                  // int, default 1
  t.Add("moveSpeedHorizontal", &Enemy::moveSpeedHorizontal);  // force, default 60
  t.Add("jumpHeight", &Enemy::jumpHeight);                    // impulse / force, default 150
  t.Add("ignoreGravity", &Enemy::ignoreGravity);              // bool, default false
  t.Add("autoFlipX", &Enemy::autoFlipX);                      // bool, default true
}

bool Enemy::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Enemy> table{
      {"OnDeath", &Enemy::OnDeath},
      {"Jump", &Enemy::Jump},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// Ends after one frame; this is what a kind without a routine of its own, such as FlameEnemy,
// runs.
Routine Enemy::MainRoutine() { co_await NextFrame(); }

// Clearing the handle makes Started() report false until the wait is over, also on a second
// activation. The enemy is counted from here on, even while it still waits.
void Enemy::OnEnable() {
  ++EnemyCount;
  mainRoutine = {};
  StartRoutine(WaitForTransition());
}

void Enemy::OnDisable() {
  --EnemyCount;
  if (mainRoutine) StopRoutine(mainRoutine);
  mainRoutine = {};
  DisableEnemy();
}

Routine Enemy::WaitForTransition() {
  // Real time: the wait goes on polling while a choice has slowed the game down.
  while (DialogueHandler::IS_RUNNING || DialogueHandler::OpeningPending) co_await WaitForSecondsNoTimeScale(Time::unscaledDeltaTime);
  // The handle is stored before the hook runs, so a hook that deactivates its own entity, as
  // FlameEnemy's can, leaves OnDisable a routine to stop.
  mainRoutine = StartRoutine(MainRoutine());
  OnEnemyStart();
}

// Looks again on each call for whatever is still absent, so a part that turns up late is picked
// up.
void Enemy::LookUpParts() {
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  if (!col) col = GetComponent<Collider2D>();
  if (!rend) rend = GetComponent<SpriteRenderer>();
}

Rigidbody2D* Enemy::Rigid() {
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  return rigid.get();
}

SpriteRenderer* Enemy::Rend() {
  if (!rend) rend = GetComponent<SpriteRenderer>();
  return rend.get();
}

Vec2 Enemy::BodyPosition() {
  if (Rigidbody2D* body = Rigid()) return body->position();
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

Entity* Enemy::FindPlayer() { return Engine::FindWithTag("Player"); }

// Takes a snapshot of the player's place; to follow a moving player it has to be called again.
// Without a player the old target stays.
void Enemy::TargetPlayer() {
  if (Entity* player = FindPlayer()) {
    const Vec3 p = player->transform().position();
    targetPos = {p.x, p.y};
  }
}

// isGrounded comes from the last physics tick and the ground ray reaches a little below the feet,
// so it can still be true just after take-off. The 0.1 s timer keeps a second impulse from being
// added in that time.
void Enemy::Jump() {
  Rigidbody2D* body = Rigid();
  if (!body || !isGrounded || jumpTimer > 0) return;
  body->AddForce({0, jumpHeight}, ForceMode2D::Impulse);
  jumpTimer = kJumpCooldown;
}

void Enemy::FixedUpdate() {
  LookUpParts();
  if (jumpTimer > 0) jumpTimer -= Time::fixedDeltaTime;
  Rigidbody2D* body = rigid.get();
  if (!body) return;
  body->SetGravityScale(ignoreGravity ? 0.0f : 1.0f);

  isGrounded = false;
  if (col) {
    // The ray starts at the collider's centre, half a height above the feet, and so reaches a
    // tenth of the height below them: 1.2 units for a collider 2 high, 0.2 of them under the feet.
    // The mask leaves out the enemy's own layer.
    const Bounds b = col->bounds();
    static const int groundMask = 1 << 0;  // "Default": level geometry
    if (Physics2D::Raycast({b.center.x, b.center.y}, {0, -1}, 0.6f * b.size().y, groundMask)) isGrounded = true;
  }

  // The zero vector stands for "no target", so the world origin itself cannot be aimed at; a
  // target must be at least 0.00001 units away from it.
  const float len2 = targetPos.x * targetPos.x + targetPos.y * targetPos.y;
  if (len2 >= kNoTarget) {
    const Vec2 pos = body->position();
    const Vec2 vel = body->velocity();
    Vec2 push(0, 0);
    // maxVelocity limits the push, not the speed: a knockback may exceed it, and until the body is
    // slower again it gets no push on this axis, not even a braking one. Within 2 units of the
    // target the body coasts.
    if (std::fabs(vel.x) < maxVelocity && std::fabs(pos.x - targetPos.x) > 2)
      push.x = targetPos.x < pos.x ? -moveSpeedHorizontal : moveSpeedHorizontal;
    const float dy = std::fabs(pos.y - targetPos.y);
    // A flier is pushed up or down until it is within 0.25 units of the target's height. A walker
    // hops just for targets less than 0.25 above it: from height 1, a target at 1.2 makes it hop
    // and one at 1.5 does not.
    if (ignoreGravity) {
      if (std::fabs(vel.y) < maxVelocity && dy > 0.25f) push.y = pos.y > targetPos.y ? -jumpHeight : jumpHeight;
    } else if (dy < 0.25f && pos.y < targetPos.y && jumpTimer <= 0 && isGrounded) {
      push.y = jumpHeight;
      jumpTimer = kJumpCooldown;
    }
    // With no horizontal push the sprite keeps its last facing, which the shooters rely on when
    // they fire while standing.
    if (autoFlipX && rend) {
      if (push.x > 0.1f) rend->flipX = true;
      else if (push.x < -0.1f) rend->flipX = false;
    }
    body->AddForce(push, ForceMode2D::Force);
  }
  // Runs after the push, with or without a target, but is not reached while there is no body.
  OnFixedUpdate();
}

void Enemy::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.collider) return;
  Entity& other = ContactEntity(collision);
  // This tests the layer of the collider that was touched, which may be a child, while the player
  // test uses the entity ContactEntity picked. One contact can therefore call both hooks, this one
  // first.
  if (collision.collider->entity().layer == 0) DefaultCollision(collision);
  if (other.tag == "Player") {
    const float dir = Rigid() ? Rigid()->velocity().x : 0.0f;
    other.SendMessage("Damage", DamageMessage(touchDamage, DamageMessage::ELEMENT::Weapon, dir));
    PlayerCollision(collision);
  }
}

void Enemy::OnDeath() {
  if (SpriteRenderer* r = Rend()) r->color = Color::White();  // undo a hit flash cut short
  // With xp 2 a hero of level 1 gets 1 point and one of level 2 or more gets 0. The gold is paid
  // in full at any level.
  const int level = GameDataHolder::instance.GetCurrentHero().level;
  int reward = xp - level;
  if (reward < 1) reward = 0;
  if (auto* player = Engine::FindObjectOfType<PlayerMovement>()) player->AddXP(reward, goldOnDeath);
  // The hook has to run before the deactivation below: FlameEnemy's still counts the dying flame,
  // which DisableEnemy() takes off later.
  EnemyDeath();
  GameObjectPool::GetInstance("Ded", transform().position(), Vec3(0));
  entity().SetActive(false);
}

void EnsureShotPool(const std::string& poolKey, const PrefabRef& templ) {
  if (templ && !GameObjectPool::HasPool(poolKey)) GameObjectPool::InitPoolItem(poolKey, templ, 50);
}

// The sign of the x scale is what gives an EnemyBullet its direction. Setting the whole scale also
// overwrites what an earlier use of the pooled shot left.
Entity* FireShot(std::string_view poolKey, const Vec3& position, float s) {
  Entity* shot = GameObjectPool::GetInstance(poolKey, position, Vec3(0));
  if (shot) shot->transform().localScale = Vec3(s, 1, 1);
  return shot;
}

// The step on which a timer runs out still returns the old aim; the other side starts with the
// next step. Just one of the two timers is above zero at a time, beginning with upTimer at 1.
Vec2 FloatIdle::Step(float dt) {
  // Alternate the two aims so the drift bobs between +1 and -1 rather than settling low.
  if (upTimer > 0) {
    upTimer -= dt;
    if (upTimer <= 0) downTimer = 1;
    return start + Vec2(0, 1);
  }
  downTimer -= dt;
  if (downTimer <= 0) upTimer = 1;
  return start + Vec2(0, -1);
}

// `player` is written across several frames, so the caller's variable must outlive this routine.
// The second wait lets an entity that vanishes within the frame be noticed and looked for again.
Routine Enemy::WaitForPlayer(Ref<Entity>& player) {
  co_await WaitForEndOfFrame();
  for (;;) {
    player = FindPlayer();
    co_await WaitForEndOfFrame();
    if (player) co_return;
  }
}

// Without a player this bobs on until `found` is set elsewhere or the routine is stopped. On
// ending it leaves targetPos at the last bob aim, so the caller has to set the next target.
Routine Enemy::FloatUntilPlayerNear(Ref<Entity> player, bool& found) {
  FloatIdle idle;
  idle.start = BodyPosition();
  while (!found) {
    targetPos = idle.Step(Time::fixedDeltaTime);
    if (player && glm::distance(transform().position(), player->transform().position()) < 6) found = true;
    co_await WaitForFixedUpdate();
  }
}

}  // namespace halvik
