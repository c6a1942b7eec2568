#pragma once
// The one Box2D world behind the physics components: creation on first use, attaching
// colliders to bodies, transform synchronisation, the step and the callback dispatch.
// Components talk to it; game code uses Physics2D.
#include "platform/scene/Transform.h"

#include <vector>

struct b2AABB;
class b2World;
class b2Body;
class b2Fixture;

namespace halvik {

class Collider2D;
class Entity;
class Rigidbody2D;

class PhysicsWorld {
 public:
  // Box2D asserts on NaN and breaks on numbers near float's range, whatever data or code
  // asked for them: every position, speed and shape point handed to it is checked first.
  // The limits are far past any area (maps are at most 65536 cells across).
  static constexpr float kMaxCoordinate = 1e6f;  // units
  static constexpr float kMaxSpeed = 1e5f;       // units a second, and forces
  // `v` clamped to +-limit, NaN read as 0; the first few such fixes are logged with `who`.
  static Vec2 Bounded(Vec2 v, float limit, const Entity* who);
  static float Bounded(float v, float limit, const Entity* who);

  static b2World& World();  // created (and the engine hook installed) on first use
  static bool Exists();

  static void AddBody(Rigidbody2D& rb);      // body enabled
  static void RemoveBody(Rigidbody2D& rb);   // body disabled
  static void RequestAttach(Collider2D& c);  // attach at the next flush
  static void Detach(Collider2D& c);         // fixtures removed now
  // Attaches pending colliders and refreshes body masses; run before any step or query.
  static void Flush();
  static void Step(float seconds);
  static bool Touching(const Collider2D& a, const Collider2D& b);
  static void ForEachLoopCollider(void (*fn)(Collider2D&, void*), void* user);

  static Collider2D* ColliderOf(const b2Fixture* f);
  // Every fixture whose bounding box overlaps `box`, each once (a query may report one twice).
  static std::vector<b2Fixture*> FixturesIn(const b2AABB& box);
  static int LayerMaskOf(int layer);  // collision matrix row
  static void LoadMatrix();
  static void RefilterLayers(int a, int b);
  static void Reset();

 private:
  static void Attach(Collider2D& c);
};

}  // namespace halvik
