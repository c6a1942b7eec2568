#pragma once
// The base of every enemy kind. Waits for a running event before it starts, pushes its body
// towards `targetPos` on every physics tick (and hops for targets just above), faces the way
// it pushes, hurts the player on the first touch of each contact and pays experience and gold
// when its health sends "OnDeath". A kind supplies MainRoutine() and a few hooks.
//
// The entity needs a Rigidbody2D, one collider, a SpriteRenderer and EnemyHealth, and must sit
// on the layer "Enemy" (hand items only hit that layer).
//
// Data fields:
//   "xp"                   int, default 2: experience before the hero's level is taken off
//   "goldOnDeath"          int, default 1
//   "maxVelocity"          float units/s, default 5: pushes only while slower than this per axis
//   "touchDamage"          int, default 1: sent to the player when a contact begins
//   "moveSpeedHorizontal"  float, default 60: horizontal force towards the target
//   "jumpHeight"           float, default 150: jump impulse; vertical force when gravity-free
//   "ignoreGravity"        bool, default false: gravity scale 0, flies to targets vertically
//   "autoFlipX"            bool, default true: flip the sprite (drawn facing left) to the push
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Prefabs.h"

#include <string>

namespace halvik {

class Enemy : public Component {
 public:
  // Enemy components currently enabled.
  static int EnemyCount;

  int xp = 2;
  int goldOnDeath = 1;
  float maxVelocity = 5;
  int touchDamage = 1;
  float moveSpeedHorizontal = 60;
  float jumpHeight = 150;
  bool ignoreGravity = false;
  bool autoFlipX = true;

  static void Fields(FieldTable<Enemy>& t);

  // --- the hooks of a kind
  virtual void OnEnemyStart() {}
  virtual void DisableEnemy() {}
  virtual Routine MainRoutine();
  virtual void OnFixedUpdate() {}
  virtual void PlayerCollision(const Collision2D& /*collision*/) {}
  virtual void DefaultCollision(const Collision2D& /*collision*/) {}
  virtual void EnemyDeath() {}

  Routine WaitForTransition();
  // Hops when grounded and the jump timer has run out.
  void Jump();
  // Reached by the message "OnDeath": reward, death effect, deactivation.
  void OnDeath();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  // Read by tests and tools.
  Vec2 TargetPos() const { return targetPos; }
  bool IsGrounded() const { return isGrounded; }
  bool Started() const { return bool(mainRoutine); }
  float JumpTimer() const { return jumpTimer; }

 protected:
  void TargetPlayer();
  void ClearTargetPos() { targetPos = Vec2(0, 0); }
  // The entity tagged "Player", or null.
  static Entity* FindPlayer();
  // Sets `player` to the entity tagged "Player" and ends at the end of the frame after it was
  // found still there, looking once a frame from the end of the first.
  Routine WaitForPlayer(Ref<Entity>& player);
  // The body's position, or the entity's when there is no body yet.
  Vec2 BodyPosition();
  // The floating kinds' idle: bobs about the body's place (FloatIdle) until `player` comes
  // within 6 units, then sets `found` and ends. Ends at once once `found` is set.
  Routine FloatUntilPlayerNear(Ref<Entity> player, bool& found);
  Rigidbody2D* Rigid();
  SpriteRenderer* Rend();
  // Sprites are drawn facing left; flipped means facing right.
  bool FacingRight() { return Rend() && Rend()->flipX; }

  Ref<SpriteRenderer> rend;
  Ref<Rigidbody2D> rigid;
  Ref<Collider2D> col;
  Vec2 targetPos{0, 0};
  bool isGrounded = false;

 private:
  void LookUpParts();
  float jumpTimer = 0;
  RoutineHandle mainRoutine;
};

// The entity a contact came from: the other body's when it is the player's, else the
// other collider's.
Entity& ContactEntity(const Collision2D& collision);

// A shot from a named pool, flying right for s = +1 and left for s = -1; null when the pool
// gave none.
Entity* FireShot(std::string_view poolKey, const Vec3& position, float s);

// Makes a shooter's pool (50 copies) again when the table has lost it. An enemy that starts
// inside a scene activation makes its pool before the scene-change notice empties the table
// (an area loaded straight from the title, or by a test), and would otherwise never shoot.
void EnsureShotPool(const std::string& poolKey, const PrefabRef& templ);

// The idle bob of the floating kinds before they notice the player: one second aiming one
// unit above the starting point, one second one unit below, and so on. Step gives the aim.
struct FloatIdle {
  Vec2 start{0, 0};
  float upTimer = 1;
  float downTimer = 0;
  Vec2 Step(float dt);
};

}  // namespace halvik
