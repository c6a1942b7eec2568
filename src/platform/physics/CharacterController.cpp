/*
 * Sweeps a capsule through the static fixtures of the physics world and puts the entity where the
 * sweep ends. Move advances to the first contact, stands off by the skin, removes the part of the
 * motion that points into the surface and casts again with the rest. The normal of each contact
 * decides its flag; flags and velocity are kept for the queries until the next completed Move.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldTable.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace halvik {

void CharacterController::Fields(FieldTable<CharacterController>& t) {
  t.Add("center", &CharacterController::center);          // [x, y, z] units
  t.Add("radius", &CharacterController::radius);          // units
  t.Add("height", &CharacterController::height);          // units
  t.Add("skinWidth", &CharacterController::skinWidth);    // units
  t.Add("slopeLimit", &CharacterController::slopeLimit);  // degrees
}

namespace {

// lambda is the fraction of the motion made before contact. It starts at 2, so a value above 1
// means that nothing was hit.
struct Hit {
  float lambda = 2;
  b2Vec2 normal{0, 0};
};

// Earliest contact of the capsule at `from` moving by `delta` with static geometry.
Hit Cast(const b2DistanceProxy& capsule, b2Vec2 from, b2Vec2 delta, int mask, float margin) {
  b2AABB box;
  b2Vec2 to = from + delta;
  float r = capsule.m_radius + margin;
  float halfLen = 0;
  for (int i = 0; i < capsule.m_count; ++i) halfLen = std::max(halfLen, std::fabs(capsule.m_vertices[i].y));
  box.lowerBound.Set(std::min(from.x, to.x) - r, std::min(from.y, to.y) - r - halfLen);
  box.upperBound.Set(std::max(from.x, to.x) + r, std::max(from.y, to.y) + r + halfLen);

  Hit best;
  b2ShapeCastInput in;
  in.proxyB = capsule;
  in.transformB.Set(from, 0);
  in.translationB = delta;
  for (b2Fixture* f : PhysicsWorld::FixturesIn(box)) {
    if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) continue;
    const Collider2D* c = PhysicsWorld::ColliderOf(f);
    // The shift is kept within 0 to 31, the bits of the mask.
    if (!c || !((unsigned(mask) >> (c->entity().layer & 31)) & 1u)) continue;
    const b2Shape* shape = f->GetShape();
    in.transformA = f->GetBody()->GetTransform();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB childBox;
      shape->ComputeAABB(&childBox, in.transformA, i);
      if (!b2TestOverlap(childBox, box)) continue;
      in.proxyA.Set(shape, i);
      b2ShapeCastOutput out;
      // An initial overlap reports no hit, which lets a controller caught inside geometry walk out.
      if (b2ShapeCast(&out, &in) && out.lambda < best.lambda) {
        best.lambda = out.lambda;
        best.normal = out.normal;
      }
    }
  }
  // Move steps back along the normal, so it has to face against the motion; otherwise the skin
  // would push the capsule into the surface.
  if (best.lambda <= 1 && b2Dot(best.normal, delta) > 0) best.normal = -best.normal;
  return best;
}

}  // namespace

int CharacterController::Move(const Vec3& motion) {
  if (!isActiveAndEnabled()) return None;
  PhysicsWorld::Flush();
  Transform& t = transform();
  Vec3 start = t.position();
  float r = std::max(radius, 0.01f);
  // A height below two radii leaves no straight part, and the capsule becomes a circle. The
  // defaults give 2 * 0.5 - 0.5 = 0.5.
  float half = std::max(height * 0.5f - r, 0.0f);
  b2Vec2 verts[2] = {b2Vec2(0, -half), b2Vec2(0, half)};
  b2DistanceProxy capsule;
  capsule.Set(verts, half > 0 ? 2 : 1, r);

  int mask = PhysicsWorld::LayerMaskOf(entity().layer);
  float skin = std::max(skinWidth, 2 * b2_linearSlop);
  float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  b2Vec2 p(start.x + center.x, start.y + center.y);
  b2Vec2 remaining(motion.x, motion.y);
  int flags = None;
  // Box2D's shape cast asserts on NaN and huge sizes: such a move does not happen.
  const float lim = PhysicsWorld::kMaxCoordinate;
  // Phrased as "not within the limit" because comparisons with NaN are false, so NaN ends up here
  // too.
  if (!(std::fabs(p.x) <= lim && std::fabs(p.y) <= lim && std::fabs(remaining.x) <= lim && std::fabs(remaining.y) <= lim &&
        r <= lim && half <= lim && std::isfinite(skin)))
    return None;
  // Four casts bound the work in tight corners; motion still left after them is dropped.
  for (int iteration = 0; iteration < 4 && remaining.LengthSquared() > 1e-12f; ++iteration) {
    Hit hit = Cast(capsule, p, remaining, mask, skin);
    if (hit.lambda > 1) {
      p += remaining;
      break;
    }
    // Go up to the contact, then stand off from the surface by the skin.
    p += hit.lambda * remaining;
    p += skin * hit.normal;
    // With the default 45 degrees cosSlope is about 0.707: a 30 degree slope has normal.y 0.866
    // and counts as ground, a 60 degree one has 0.5 and counts as a side.
    if (hit.normal.y >= cosSlope) flags |= Below;
    else if (hit.normal.y <= -cosSlope) flags |= Above;
    else flags |= Sides;
    b2Vec2 rest = (1 - hit.lambda) * remaining;
    // Keeps only the motion along the surface: a rest of (0.5, -0.5) on a flat floor becomes (0.5,
    // 0).
    remaining = rest - b2Dot(rest, hit.normal) * hit.normal;
  }
  Vec3 end(p.x - center.x, p.y - center.y, start.z + motion.z);
  t.SetPosition(end);
  flags_ = flags;
  // The fixed step stands in when no frame time has passed, which avoids dividing by zero.
  float dt = Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
  velocity_ = (end - start) / dt;
  return flags;
}

}  // namespace halvik
