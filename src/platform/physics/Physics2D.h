#pragma once
// World-wide 2D physics: gravity, queries, the layer collision matrix. One Box2D world with
// 1 unit = 1 metre, stepped once per fixed step (after FixedUpdate, before fixed-step
// routines); contact and trigger callbacks follow each step.
//
// The layer collision matrix comes from assets/layers.json:
//   {"layers": {...}, "ignoreCollisions": [["Player", "PlayerShot"], ...]}
#include "platform/scene/Transform.h"

#include <limits>
#include <vector>

namespace halvik {

class Collider2D;
class Rigidbody2D;
class Entity;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  float distance = 0;
  float fraction = 0;  // of the cast distance
  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Entity* entity() const;
};

class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static inline Vec2 gravity{0, -9.81f};  // units per second², default (0, -9.81)
  // Queries see trigger colliders (default false: a ground ray must not stand on a door region).
  static inline bool queriesHitTriggers = false;
  // A ray that starts inside a collider hits it at distance 0 (default true).
  static inline bool queriesStartInColliders = true;
  static inline int velocityIterations = 8;
  static inline int positionIterations = 3;

  // The closest hit along the ray within `distance`, on the layers of `layerMask`.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, int layerMask = AllLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = AllLayers);

  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  // Layers that collide with `layer` (the matrix row).
  static int GetLayerCollisionMask(int layer);

  // One physics step of `seconds`: what the engine runs on each fixed step.
  static void Simulate(float seconds);
  // Puts colliders enabled or changed since the last step into the world now (a step or a
  // query does it anyway).
  static void SyncTransforms();
};

}  // namespace halvik
