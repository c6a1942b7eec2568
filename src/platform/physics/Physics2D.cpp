/*
 * Answers ray, point and shape queries against the Box2D world, in terms of colliders rather than
 * fixtures. The public queries are thin wrappers around CastRay, CollidersAt and OverlapShape.
 * CastRay and OverlapShape also consult CollidersAt, because a start or centre deep inside an
 * outline touches none of its edges. Pending colliders are flushed into the world before
 * searching, and Accept then filters candidates by state, layer and trigger setting. Result order
 * is that of discovery, except in RaycastAll, which sorts by distance.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace halvik {
namespace {

// Longest ray Box2D is asked to cast: well past any level.
constexpr float kMaxRay = 100000.0f;

// Tolerates null, which ColliderOf returns for a fixture without a collider. The & 31 keeps the
// shift within the mask's 32 bits.
bool Accept(const Collider2D* c, int mask) {
  return c && c->isActiveAndEnabled() && ((unsigned(mask) >> (c->entity().layer & 31)) & 1u) &&
         (Physics2D::queriesHitTriggers || !c->isTrigger);
}

// Keeps the order of discovery, which the single-result queries rely on when they return front().
void AddUnique(std::vector<Collider2D*>& list, Collider2D* c) {
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

b2AABB BoxAround(Vec2 p, float r) {
  b2AABB box;
  box.lowerBound.Set(p.x - r, p.y - r);
  box.upperBound.Set(p.x + r, p.y + r);
  return box;
}

// Colliders containing the point: shapes near it, and outlines (which have no inside of their own).
std::vector<Collider2D*> CollidersAt(Vec2 p, int mask) {
  std::vector<Collider2D*> out;
  // The small box just gathers candidates; OverlapPoint makes the decision on the exact point.
  for (b2Fixture* f : PhysicsWorld::FixturesIn(BoxAround(p, 0.001f))) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (Accept(c, mask) && c->OverlapPoint(p)) AddUnique(out, c);
  }
  struct Ctx {
    Vec2 p;
    int mask;
    std::vector<Collider2D*>* out;
  } ctx{p, mask, &out};
  // The callback is a plain function pointer, so the lambda can't capture and its state travels
  // through ctx. An outline passing close to the point may already be in the list, hence AddUnique
  // again.
  PhysicsWorld::ForEachLoopCollider(
      [](Collider2D& c, void* user) {
        auto* x = static_cast<Ctx*>(user);
        if (Accept(&c, x->mask) && c.OverlapPoint(x->p)) AddUnique(*x->out, &c);
      },
      &ctx);
  return out;
}

bool InWorld(Vec2 p) {
  // NaN fails both comparisons, so a NaN point counts as outside.
  return std::fabs(p.x) <= PhysicsWorld::kMaxCoordinate && std::fabs(p.y) <= PhysicsWorld::kMaxCoordinate;
}

// Appends hits to out in no particular order, at most one when all is false. Distances are filled
// in here; the callers work out the fractions.
void CastRay(Vec2 origin, Vec2 direction, float distance, int mask, bool all, std::vector<RaycastHit2D>& out) {
  // Flush handles the pending list and does not compare transforms; that is left to
  // PhysicsWorld::Step.
  PhysicsWorld::Flush();
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN returns here too.
  if (!(len > 0) || !(distance >= 0)) return;
  Vec2 dir = direction / len;
  float dist = std::min(distance, kMaxRay);
  if (!InWorld(origin)) return;
  if (Physics2D::queriesStartInColliders)
    for (Collider2D* c : CollidersAt(origin, mask)) {
      RaycastHit2D h;
      h.collider = c;
      h.point = origin;
      // No surface was crossed, so the normal simply faces back along the ray. The distance keeps
      // its default of 0.
      h.normal = -dir;
      out.push_back(h);
      if (!all) return;
    }
  if (dist <= 0) return;
  struct CB : b2RayCastCallback {
    int mask;
    bool all;
    float dist;
    std::vector<RaycastHit2D>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = PhysicsWorld::ColliderOf(f);
      if (!Accept(c, mask)) return -1;  // ignore and go on
      // A collider with several shapes, or a chain with several edges, can be reported repeatedly;
      // its nearest hit is kept. One that contains the origin already has distance 0, so nothing
      // replaces it.
      for (auto& h : *out)
        if (h.collider == c) {
          if (fraction * dist < h.distance) h = {c, {point.x, point.y}, {normal.x, normal.y}, fraction * dist, 0};
          return all ? 1.0f : fraction;
        }
      // The ray was clipped at the previous hit, so a new one is at least as near and takes its
      // place. With dist 10, a hit at fraction 0.4 is stored as distance 4 and hides what lies
      // beyond.
      if (!all) out->clear();
      out->push_back({c, {point.x, point.y}, {normal.x, normal.y}, fraction * dist, 0});
      return all ? 1.0f : fraction;  // clip to the closest so far
    }
  } cb;
  cb.mask = mask;
  cb.all = all;
  cb.dist = dist;
  cb.out = &out;
  Vec2 end = origin + dir * dist;
  // Box2D asserts on a ray of no length or of NaN.
  if (!InWorld(end) || origin == end) return;
  PhysicsWorld::World().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
}

// Expects the shape in world coordinates already, which is why its transform is the identity. A
// centre outside the world, NaN included, gives an empty result before the shape is used.
std::vector<Collider2D*> OverlapShape(const b2Shape& shape, Vec2 center, int mask, bool firstOnly) {
  PhysicsWorld::Flush();
  std::vector<Collider2D*> out;
  if (!InWorld(center)) return out;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  for (b2Fixture* f : PhysicsWorld::FixturesIn(box)) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!Accept(c, mask)) continue;
    const b2Shape* other = f->GetShape();
    // A chain has one child per edge; touching one of them is enough.
    for (int32 i = 0; i < other->GetChildCount(); ++i)
      if (b2TestOverlap(&shape, 0, other, i, identity, f->GetBody()->GetTransform())) {
        AddUnique(out, c);
        break;
      }
    if (firstOnly && !out.empty()) return out;
  }
  // A query shape deep inside a tile outline touches none of its edges.
  for (Collider2D* c : CollidersAt(center, mask)) AddUnique(out, c);
  return out;
}

}  // namespace

void Physics2D::SyncTransforms() { PhysicsWorld::Flush(); }

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Entity* RaycastHit2D::entity() const { return collider ? &collider->entity() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, layerMask, false, hits);
  if (hits.empty()) return {};
  RaycastHit2D h = hits.front();
  // Must match the limit in CastRay. With the default infinite distance, a hit 50 units away has
  // fraction 50 / 100000 = 0.0005.
  float dist = std::min(distance, kMaxRay);
  h.fraction = dist > 0 ? h.distance / dist : 0;
  return h;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, layerMask, true, hits);
  // Stable, so colliders at equal distance, such as several containing the origin, stay in the
  // order found.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  float dist = std::min(distance, kMaxRay);
  for (auto& h : hits) h.fraction = dist > 0 ? h.distance / dist : 0;
  return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  // CollidersAt does not flush by itself.
  PhysicsWorld::Flush();
  auto found = CollidersAt(point, layerMask);
  return found.empty() ? nullptr : found.front();
}

namespace {
b2PolygonShape BoxShape(Vec2 center, Vec2 size, float angleDegrees) {
  b2PolygonShape box;
  // Sizes and angles Box2D can take; a query away from the world (NaN, past its range) finds
  // nothing (OverlapShape).
  const float lim = PhysicsWorld::kMaxCoordinate;
  // Half extents: 3 gives 1.5, -3 also 1.5, and 0 or NaN gives the slop, because a box needs some
  // area.
  auto half = [lim](float v) { return std::isnan(v) ? b2_linearSlop : std::clamp(std::fabs(v) * 0.5f, b2_linearSlop, lim); };
  // Whole turns are dropped to keep precision: 725 degrees becomes 5.
  const float angle = std::isfinite(angleDegrees) ? std::fmod(angleDegrees, 360.0f) : 0.0f;
  box.SetAsBox(half(size.x), half(size.y), b2Vec2(InWorld(center) ? center.x : 0, InWorld(center) ? center.y : 0),
               glm::radians(angle));
  // Removes the skin Box2D puts around polygons, so that the query does not reach past the
  // requested box.
  box.m_radius = 0;
  return box;
}
b2CircleShape CircleShape(Vec2 center, float radius) {
  b2CircleShape c;
  c.m_p.Set(center.x, center.y);
  // A negative or NaN radius becomes 0, which makes the circle a point.
  c.m_radius = std::isnan(radius) ? 0.0f : std::clamp(radius, 0.0f, PhysicsWorld::kMaxCoordinate);
  return c;
}
}  // namespace

// Returns the first collider found, not the one nearest to the centre.
Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, int layerMask) {
  auto found = OverlapShape(BoxShape(center, size, angleDegrees), center, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, int layerMask) {
  return OverlapShape(BoxShape(center, size, angleDegrees), center, layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
  auto found = OverlapShape(CircleShape(center, radius), center, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return OverlapShape(CircleShape(center, radius), center, layerMask, false);
}

}  // namespace halvik
