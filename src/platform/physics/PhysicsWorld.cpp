/*
 * Keeps one Box2D world in line with the scene and turns its contacts into component callbacks.
 * Colliders queue in RequestAttach; Flush builds their fixtures through Attach, and Detach removes
 * them. Step pushes changes made by code into Box2D, runs the solver, copies awake bodies back to
 * their transforms and ends with Dispatch, which delivers what Listener recorded. Callbacks wait
 * until then because Box2D locks its world while stepping. The shared State behind S() holds the
 * world, created on first use and dropped by Reset.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"

#include <box2d/box2d.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace halvik {
namespace {

// Identifies two colliders regardless of order, provided it is built with MakeKey.
struct PairKey {
  const Collider2D* a;
  const Collider2D* b;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
  }
};
// Box2D may report the same two colliders either way round; sorting by address gives both the same
// key.
PairKey MakeKey(const Collider2D* a, const Collider2D* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// A contact noted for later delivery. The Refs let Dispatch notice a collider destroyed in the
// meantime, and the contact data is copied because Box2D's contact may be gone by then. There is
// no kind for the end of a solid collision.
struct Event {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
  Ref<Collider2D> a, b;
  // Collisions: world contact points and the normal from a to b, velocities when they met.
  int pointCount = 0;
  // Two is the most points a Box2D manifold holds.
  std::array<Vec2, 2> points{};
  std::array<float, 2> separations{};
  Vec2 normal{0, 0};
  Vec2 velocityA{0, 0}, velocityB{0, 0};
};

Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

struct State;
State& S();

class Listener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};

class Filter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
};

// Everything the physics code shares. The index_ of a body or collider is its slot in bodies or
// colliders, so those two lists may be changed only together with the indices.
struct State {
  std::unique_ptr<b2World> world;
  Listener listener;
  Filter filter;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;  // attached ones
  std::vector<Collider2D*> staticColliders;  // attached ones on a static body of their own
  // Colliders with at least one chain fixture. Point queries visit them separately, since a chain
  // has no inside for Box2D to find.
  std::vector<Collider2D*> loopColliders;
  // Refs, so that a collider destroyed while waiting reads as null in Flush.
  std::vector<Ref<Collider2D>> pending;
  // How many fixture contacts currently touch, per collider pair.
  std::unordered_map<PairKey, int, PairHash> pairs;
  std::vector<Event> events;
  // Bit j of row i is set when layers i and j collide. Writers change both rows, so the matrix
  // stays symmetric and Filter can read either one.
  std::array<uint32_t, 32> matrix{};
  bool matrixLoaded = false;
  bool stepping = false;
  std::vector<Collider2D*> rebuild;  // scratch of Step
  // Pairs that stopped touching only because one collider's shapes were being remade: they
  // are not over unless the next step finds them apart.
  const Collider2D* remaking = nullptr;
  struct Suspended {
    Ref<Collider2D> a, b;
    bool sensor;
  };
  // Filled by EndContact while remaking is set, emptied by BeginContact when the pair meets again,
  // and settled by Step after the solver has run.
  std::unordered_map<PairKey, Suspended, PairHash> suspended;
};

State& S() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static State s;
  return s;
}

// Counts contacts per collider pair and records an enter when the count leaves 0. If two shapes of
// a crate land on one floor, the count goes 0 to 1 with an event, then 1 to 2 without.
void Listener::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = PhysicsWorld::ColliderOf(fa);
  Collider2D* b = PhysicsWorld::ColliderOf(fb);
  if (!a || !b || a == b) return;
  PairKey key = MakeKey(a, b);
  // The count must go up before the suspended check, because EndContact erased the pair when it
  // suspended it.
  if (S().pairs[key]++ != 0) return;  // one enter per collider pair, however many shapes touch
  if (S().suspended.erase(key)) return;  // touching again after its shapes were remade
  Event e;
  e.a = a;
  e.b = b;
  // Sensors produce no manifold, so a trigger event carries no points, normal or velocities.
  if (fa->IsSensor() || fb->IsSensor()) {
    e.kind = Event::Kind::TriggerEnter;
  } else {
    e.kind = Event::Kind::CollisionEnter;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount && i < 2; ++i) {
      e.points[size_t(i)] = V(wm.points[i]);
      e.separations[size_t(i)] = wm.separations[i];
    }
    e.normal = V(wm.normal);
    // Read now, before the solver answers this contact, so receivers learn the speed of the impact
    // and not what is left of it.
    e.velocityA = V(fa->GetBody()->GetLinearVelocity());
    e.velocityB = V(fb->GetBody()->GetLinearVelocity());
  }
  S().events.push_back(std::move(e));
}

// Runs before each solve of a touching solid contact and removes friction on surfaces too steep to
// stand on, for colliders with sideFriction off. For A the supporting direction is the reversed
// normal. Standing on a flat floor B, the normal is (0, -1), so -y is 1 and friction stays; at a
// ceiling it is (0, 1), -y is -1, and friction goes.
void Listener::PreSolve(b2Contact* contact, const b2Manifold*) {
  const Collider2D* a = PhysicsWorld::ColliderOf(contact->GetFixtureA());
  const Collider2D* b = PhysicsWorld::ColliderOf(contact->GetFixtureB());
  const bool slideA = a && !a->sideFriction, slideB = b && !b->sideFriction;
  if (!slideA && !slideB) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);  // the normal points from A to B
  const float footing = std::cos(glm::radians(Collider2D::FOOTING_DEGREES));
  const bool side = (slideA && -wm.normal.y < footing) || (slideB && wm.normal.y < footing);
  // The override lasts until changed: footing gets the mixed friction back.
  if (side)
    contact->SetFriction(0);
  else
    contact->ResetFriction();
}

// Undoes one count from BeginContact; the pair is over when the last contact ends. Box2D also
// calls this when a touching fixture is destroyed, so Detach can queue trigger exits outside a
// step.
void Listener::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = PhysicsWorld::ColliderOf(fa);
  Collider2D* b = PhysicsWorld::ColliderOf(fb);
  if (!a || !b || a == b) return;
  PairKey key = MakeKey(a, b);
  auto it = S().pairs.find(key);
  // An unknown pair is ignored, so the count can't fall below zero.
  if (it == S().pairs.end() || --it->second > 0) return;
  S().pairs.erase(it);
  if (S().remaking && (S().remaking == a || S().remaking == b)) {
    // Whether it was a sensor pair is noted now, because the old fixtures no longer exist when
    // Step needs to know.
    S().suspended[key] = {a, b, fa->IsSensor() || fb->IsSensor()};
    return;
  }
  if (fa->IsSensor() || fb->IsSensor()) {
    Event e;
    e.kind = Event::Kind::TriggerExit;
    e.a = a;
    e.b = b;
    S().events.push_back(std::move(e));
  }
}

// Takes the place of Box2D's default filter, so fixture categories, masks and groups play no part.
// Box2D remembers the answer for an existing contact, so a change of layer or matrix needs
// Refilter.
bool Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = PhysicsWorld::ColliderOf(fa);
  const Collider2D* b = PhysicsWorld::ColliderOf(fb);
  if (!a || !b) return true;
  return (PhysicsWorld::LayerMaskOf(a->entity().layer) >> (b->entity().layer & 31)) & 1u;
}

// Looks on the entity itself first, then up through its parents, and the nearest usable body wins.
// Disabled bodies and those about to be destroyed are passed over, which lets one further up carry
// the collider.
Rigidbody2D* FindRigidbody(Entity& e) {
  for (Entity* p = &e; p; p = p->parent())
    for (auto& comp : p->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled() && !rb->destroyRequested())
        return rb;
  return nullptr;
}

// Rotation about z in radians. Unturned entities skip the Euler conversion and get an exact 0.
float AngleOf(const Quat& q) {
  if (q == Quat(1, 0, 0, 0)) return 0;
  return glm::radians(EulerFromQuat(q).z);
}

// The matrix is given column by column, so a quarter turn takes (1, 0) to (0, 1).
Affine2 Rigid(Vec2 position, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {glm::mat2(c, s, -s, c), position};
}

// The tolerance absorbs rounding from multiplying and inverting transforms. With an exact
// comparison, colliders on turning bodies would be rebuilt without having changed.
bool Near(const Affine2& a, const Affine2& b) {
  constexpr float eps = 1e-4f;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (std::fabs(a.m[i][j] - b.m[i][j]) > eps) return false;
  return std::fabs(a.t.x - b.t.x) <= eps && std::fabs(a.t.y - b.t.y) <= eps;
}

// Shoelace formula; positive for counterclockwise points. The corners (0,0), (1,0), (1,1), (0,1)
// sum to 2 and give area 1.
float PolygonArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const b2Vec2& u = p[i];
    const b2Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

// The narrowest extent of the points across a line through two of them: for a convex shape,
// its width.
float PolygonWidth(const std::vector<b2Vec2>& p) {
  // Stays infinite if no two points differ; Attach turns such shapes away earlier by their area. A
  // 4 by 1 rectangle gives 1, measured across its long sides.
  float width = INFINITY;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j) {
      b2Vec2 d = p[j] - p[i];
      float length = d.Length();
      if (!(length > 0)) continue;
      b2Vec2 normal(-d.y / length, d.x / length);
      float lo = 0, hi = 0;
      for (const b2Vec2& q : p) {
        float side = b2Dot(normal, q - p[i]);
        lo = std::min(lo, side);
        hi = std::max(hi, side);
      }
      width = std::min(width, hi - lo);
    }
  return width;
}

// Measures how far out the shape lies, from which Attach judges how finely float can still
// separate its points.
float MaxCoordinate(const std::vector<b2Vec2>& p) {
  float m = 0;
  for (const b2Vec2& q : p) m = std::max({m, std::fabs(q.x), std::fabs(q.y)});
  return m;
}

// Where the collider's frame sits in the frame of the body that carries it.
Affine2 Placement(const Collider2D& c, const Rigidbody2D* rb, float bodyAngle) {
  // Without a body the translation is zero, because the collider's own static body carries the
  // position. With one, scale stays in the matrix: a body at (5, 0) unturned and a collider at (7,
  // 0) with scale 2 give translation (2, 0) and a matrix that doubles.
  Affine2 C = Affine2::Of(c.entity().transform());
  if (!rb) return {C.m, {0, 0}};
  Vec3 p = rb->entity().transform().position();
  return Rigid({p.x, p.y}, bodyAngle).Inverse() * C;
}

// Box2D does not update contacts between a static body and a sleeping one, so something moved onto
// a resting body would otherwise go unnoticed.
void WakeBodiesIn(b2World& world, const b2AABB& box) {
  struct Q : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } q;
  world.QueryAABB(&q, box);
}

// Tells the components on self's entity, then those on its body's entity if that is a different
// one. The caller makes a second call with the colliders swapped.
void DeliverTrigger(Collider2D* self, Collider2D* other, bool enter) {
  Ref<Collider2D> selfRef(self), otherRef(other);
  std::array<Ref<Entity>, 2> targets{Ref<Entity>(&self->entity()), nullptr};
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && &rb->entity() != &self->entity()) targets[1] = &rb->entity();
  for (auto& target : targets) {
    Entity* e = target.get();
    if (!e || !e->activeInHierarchy()) continue;
    // Callbacks may add or remove components, which would upset a loop over the live list. Refs
    // also show which ones have been destroyed since.
    std::vector<Ref<Component>> snapshot;
    for (auto& comp : e->components()) snapshot.emplace_back(comp.get());
    for (auto& ref : snapshot) {
      Component* comp = ref.get();
      // Looked up again for each component, because the callback before may have destroyed the
      // other collider.
      Collider2D* o = otherRef.get();
      if (!comp || !o || !selfRef) return;
      if (!comp->isActiveAndEnabled() || comp->destroyRequested()) continue;
      if (enter) comp->OnTriggerEnter2D(*o);
      else comp->OnTriggerExit2D(*o);
    }
  }
}

// Builds the contact record from self's point of view, then visits the same targets as
// DeliverTrigger.
void DeliverCollision(Collider2D* self, Collider2D* other, const Event& ev, bool selfIsA) {
  Ref<Collider2D> selfRef(self), otherRef(other);
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attachedRigidbody();
  col.otherRigidbody = self->attachedRigidbody();
  // The event stores the normal from a to b, so a needs it reversed. For a box a landing on floor
  // b it is (0, -1): the box receives (0, 1) and the floor (0, -1). If the box fell at 5, the
  // relative velocity is (0, -5) for the box and (0, 5) for the floor.
  Vec2 n = selfIsA ? -ev.normal : ev.normal;  // from the other towards self
  col.relativeVelocity = selfIsA ? ev.velocityA - ev.velocityB : ev.velocityB - ev.velocityA;
  for (int i = 0; i < ev.pointCount; ++i) col.contacts.push_back({ev.points[size_t(i)], n, ev.separations[size_t(i)]});
  std::array<Ref<Entity>, 2> targets{Ref<Entity>(&self->entity()), nullptr};
  if (col.otherRigidbody && &col.otherRigidbody->entity() != &self->entity()) targets[1] = &col.otherRigidbody->entity();
  for (auto& target : targets) {
    Entity* e = target.get();
    if (!e || !e->activeInHierarchy()) continue;
    std::vector<Ref<Component>> snapshot;
    for (auto& comp : e->components()) snapshot.emplace_back(comp.get());
    for (auto& ref : snapshot) {
      Component* comp = ref.get();
      if (!comp || !otherRef || !selfRef) return;
      if (!comp->isActiveAndEnabled() || comp->destroyRequested()) continue;
      comp->OnCollisionEnter2D(col);
    }
  }
}

// Delivers recorded events to both colliders of a pair. Whatever is still queued after eight
// rounds stays for the next step, so callbacks that keep causing events can't hang the frame.
void Dispatch() {
  State& s = S();
  // Callbacks may end or start contacts (deactivating, enabling); deliver those too, boundedly.
  for (int round = 0; round < 8 && !s.events.empty(); ++round) {
    // Swapped out first, since callbacks may push new events and that could reallocate the vector
    // being read.
    std::vector<Event> list;
    list.swap(s.events);
    for (const Event& ev : list) {
      Collider2D* a = ev.a.get();
      Collider2D* b = ev.b.get();
      if (!a || !b) continue;
      switch (ev.kind) {
        case Event::Kind::TriggerEnter:
        case Event::Kind::TriggerExit: {
          bool enter = ev.kind == Event::Kind::TriggerEnter;
          DeliverTrigger(a, b, enter);
          // The first delivery may have destroyed either collider, so both are looked up again.
          a = ev.a.get();
          b = ev.b.get();
          if (a && b) DeliverTrigger(b, a, enter);
          break;
        }
        case Event::Kind::CollisionEnter:
          DeliverCollision(a, b, ev, true);
          a = ev.a.get();
          b = ev.b.get();
          if (a && b) DeliverCollision(b, a, ev, false);
          break;
      }
    }
  }
}

const bool registered = RegisterReset([] { PhysicsWorld::Reset(); });

}  // namespace

// Flattens a transform to 2D by dropping z. An entity tilted about x or y therefore comes out
// foreshortened, down to a line when edge-on. The shortcut covers unturned entities without a
// parent, where the matrix is just the scale.
Affine2 Affine2::Of(const Transform& t) {
  if (!t.parent() && t.localRotation == Quat(1, 0, 0, 0))
    return {glm::mat2(t.localScale.x, 0, 0, t.localScale.y), {t.localPosition.x, t.localPosition.y}};
  // glm indexes by column: columns 0 and 1 are the x and y axes, column 3 the translation.
  glm::mat4 M = t.localToWorld();
  return {glm::mat2(M[0][0], M[0][1], M[1][0], M[1][1]), {M[3][0], M[3][1]}};
}

// Lets callers ask without creating the world, which World() would do.
bool PhysicsWorld::Exists() { return S().world != nullptr; }

b2World& PhysicsWorld::World() {
  State& s = S();
  (void)registered;
  if (!s.world) {
    s.world = std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
    s.world->SetContactListener(&s.listener);
    s.world->SetContactFilter(&s.filter);
    // Forces applied to a body last for one step and must be applied again to continue.
    s.world->SetAutoClearForces(true);
    if (!s.matrixLoaded) LoadMatrix();
    // Engine::Reset drops every hook; the world goes with it (Reset below) and comes back here.
    Engine::AddHook(Engine::Phase::Physics, [] { Physics2D::Simulate(Time::fixedDeltaTime); });
  }
  return *s.world;
}

// Reads back the pointer Attach stored in the fixture. Null for a null fixture or one without user
// data.
Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* f) {
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

// Returns candidates only: Box2D tests enlarged bounding boxes, so callers must check the actual
// shapes. A chain is reported once per edge, hence the search for duplicates.
std::vector<b2Fixture*> PhysicsWorld::FixturesIn(const b2AABB& box) {
  struct Q : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
      return true;
    }
  } q;
  World().QueryAABB(&q, box);
  return q.found;
}

// Wraps the layer number into 0 to 31, so 33 reads row 1.
int PhysicsWorld::LayerMaskOf(int layer) {
  State& s = S();
  if (!s.matrixLoaded) LoadMatrix();
  return int(s.matrix[size_t(layer & 31)]);
}

// Starts with every layer colliding and clears the listed pairs. Errors are logged rather than
// passed on, and pairs applied before a bad entry remain in force.
void PhysicsWorld::LoadMatrix() {
  State& s = S();
  // Set before reading, so a missing or broken file is not tried and reported again on each
  // lookup.
  s.matrixLoaded = true;
  s.matrix.fill(~0u);
  auto file = Resources::Find("layers.json");
  if (!file) return;
  try {
    auto j = nlohmann::json::parse(files::ReadText(*file));
    if (!j.contains("ignoreCollisions")) return;
    const auto& list = j["ignoreCollisions"];
    if (!list.is_array()) throw DataError("assets/layers.json: \"ignoreCollisions\" must be a list of [layer, layer] pairs");
    for (const auto& pair : list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        throw DataError("assets/layers.json: \"ignoreCollisions\": each entry must be [\"Layer\", \"Layer\"]");
      int a = Layers::Index(pair[0].get<std::string>());
      int b = Layers::Index(pair[1].get<std::string>());
      for (auto [i, name] : {std::pair{a, pair[0]}, std::pair{b, pair[1]}})
        if (i < 0) throw DataError(fmt::format("assets/layers.json: \"ignoreCollisions\": no layer named {}", name.dump()));
      // For layers 3 and 5 this clears bit 5 of row 3 and bit 3 of row 5.
      s.matrix[size_t(a)] &= ~(1u << b);
      s.matrix[size_t(b)] &= ~(1u << a);
    }
  } catch (const DataError& e) {
    Log::DataErrorReport(e.what());
  } catch (const std::exception& e) {
    Log::DataErrorReport(fmt::format("assets/layers.json: {}", ParserMessage(e.what())));
  }
}

// Does nothing if the body is already listed. Step uses body_ of the listed bodies without a null
// check, so it must be set by then.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  State& s = S();
  if (rb.index_ >= 0) return;
  rb.index_ = int(s.bodies.size());
  s.bodies.push_back(&rb);
}

// Moves the last body into the free slot instead of shifting the rest; with four bodies, removing
// slot 1 puts body 3 there. The order of bodies is therefore not stable.
void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  State& s = S();
  if (rb.index_ < 0) return;
  Rigidbody2D* last = s.bodies.back();
  s.bodies[size_t(rb.index_)] = last;
  last->index_ = rb.index_;
  s.bodies.pop_back();
  // Comes last: when rb is itself the last body, the line setting last->index_ has just written
  // its old slot back.
  rb.index_ = -1;
}

namespace {
int boundedReports = 0;  // a few lines name the entity; the rest would flood the log
}  // namespace

// Keeps values within what Box2D can take. With limit 100, 250 becomes 100, minus infinity becomes
// -100, and NaN, which fails both comparisons, becomes 0.
float PhysicsWorld::Bounded(float v, float limit, const Entity* who) {
  if (v >= -limit && v <= limit) return v;
  float fixed = std::isnan(v) ? 0.0f : std::clamp(v, -limit, limit);
  if (boundedReports < 10) {
    ++boundedReports;
    Log::Errorf("Physics: {} gave the physics world {}, outside -{:g}..{:g}; {} used instead",
                who ? fmt::format("\"{}\"", who->name) : std::string("code"), v, limit, limit, fixed);
  }
  return fixed;
}

Vec2 PhysicsWorld::Bounded(Vec2 v, float limit, const Entity* who) {
  return {Bounded(v.x, limit, who), Bounded(v.y, limit, who)};
}

// The pending_ flag keeps a collider from being queued twice. The fixtures are built later, in
// Flush.
void PhysicsWorld::RequestAttach(Collider2D& c) {
  if (c.pending_) return;
  c.pending_ = true;
  S().pending.emplace_back(&c);
}

// Builds the fixtures of a collider that is not attached; callers run Detach first if it is. They
// go on the nearest Rigidbody2D above it, or on a static body of its own.
void PhysicsWorld::Attach(Collider2D& c) {
  State& s = S();
  b2World& world = PhysicsWorld::World();
  // Layer, shape key and placement are remembered as built, for Step to compare with later.
  c.layer_ = c.entity().layer;
  c.ShapeKey(c.key_);
  Rigidbody2D* rb = FindRigidbody(c.entity());
  // A rigidbody without a Box2D body can't carry fixtures, so the collider is treated as static.
  if (rb && !rb->body_) rb = nullptr;
  float bodyAngle = rb ? rb->syncedAngle_ : 0;
  c.placed_ = Placement(c, rb, bodyAngle);
  if (rb) {
    c.body_ = rb->body_;
    c.rigidbody_ = rb;
  } else {
    Vec2 p = Bounded(Affine2::Of(c.entity().transform()).t, kMaxCoordinate, &c.entity());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    // This body holds position alone. Rotation and scale go into the shape points, so changing
    // those means new fixtures, while a move does not.
    c.ownBody_ = world.CreateBody(&def);
    c.ownBodyPos_ = p;
    c.body_ = c.ownBody_;
  }
  const Affine2& A = c.placed_;
  bool mirrored = glm::determinant(A.m) < 0;
  // Box2D has no ellipses, so a circle takes the longer axis: radius 0.5 under scale (2, 3)
  // becomes 1.5.
  float radiusScale = std::max(glm::length(A.m[0]), glm::length(A.m[1]));
  b2FixtureDef fd;
  fd.isSensor = c.isTrigger;
  // Triggers add no mass to their body.
  fd.density = c.isTrigger ? 0.0f : std::max(c.density, 0.0f);
  fd.density = std::min(fd.density, 1e6f);
  fd.friction = std::clamp(c.friction, 0.0f, 1e6f);
  fd.restitution = std::clamp(c.bounciness, 0.0f, 1e6f);
  // A shape whose points are not finite or lie past the world's range (a scale of 1e38, a
  // NaN position) is left out: Box2D would assert on it.
  auto inRange = [&](Vec2 q) { return std::fabs(q.x) <= kMaxCoordinate && std::fabs(q.y) <= kMaxCoordinate; };
  // A shape whose own inertia is lost in float rounding next to its distance from the body's
  // origin (a sliver 90000 units long) makes Box2D assert while summing the body's mass: it
  // still collides, but adds no mass.
  const float density = fd.density;
  // ComputeMass gives the inertia about the body's origin; subtracting mass times squared distance
  // leaves the shape's own. For a circle of radius 1, that share is 0.5 / 100.5 at distance 10 and
  // keeps its density, but 0.5 / 10000.5 at distance 100, below 1e-4, so the density becomes 0.
  // Chains have no mass and end up at 0 as well.
  auto massFor = [&](const b2Shape& shape) {
    if (!rb || density <= 0) return density;
    b2MassData md;
    shape.ComputeMass(&md, 1.0f);
    const float centroidal = md.I - md.mass * b2Dot(md.center, md.center);
    return md.mass > 0 && centroidal > 1e-4f * md.I ? density : 0.0f;
  };
  bool reported = false;
  // Logs once per attach, however many shapes are refused.
  auto refuse = [&] {
    if (!reported) Log::Errorf("Physics: a shape of \"{}\" lies outside the physics world's range; it is left out", c.entity().name);
    reported = true;
  };
  // Contacts and queries find the collider through this address, so it must stay valid until
  // Detach destroys the fixtures.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  bool hasLoop = false;
  for (const ColliderShape& shape : c.shapes()) {
    switch (shape.kind) {
      case ColliderShape::Kind::Polygon: {
        // Point counts Box2D can't take are skipped without a message.
        if (shape.points.size() < 3 || shape.points.size() > size_t(b2_maxPolygonVertices)) break;
        std::vector<b2Vec2> pts;
        bool ok = true;
        for (Vec2 p : shape.points) {
          Vec2 q = A.Apply(p);
          ok = ok && inRange(q);
          pts.emplace_back(q.x, q.y);
        }
        if (!ok) {
          refuse();
          break;
        }
        // Box2D refuses slivers; a zero-size box is simply no shape.
        if (std::fabs(PolygonArea(pts)) < 4 * b2_linearSlop * b2_linearSlop) break;
        // Neighbouring points within the slop rule a polygon out too, since Box2D merges points
        // that are very close and could be left with fewer than three.
        bool sliver = false;
        for (size_t i = 0; i < pts.size(); ++i)
          sliver = sliver || b2DistanceSquared(pts[i], pts[(i + 1) % pts.size()]) <= b2_linearSlop * b2_linearSlop;
        // Nor does it take a shape flattened to a line (a collider turned edge-on to the view),
        // whose points its hull finds collinear: narrower than the slop, or than float keeps
        // at the shape's distance from the origin, it is no shape.
        sliver = sliver || PolygonWidth(pts) <= b2_linearSlop + 1e-5f * MaxCoordinate(pts);
        if (sliver) break;
        b2PolygonShape poly;
        // Set builds the convex hull itself, so point order and mirroring don't matter here,
        // unlike for the chain below.
        poly.Set(pts.data(), int32(pts.size()));
        fd.shape = &poly;
        fd.density = massFor(*fd.shape);
        // CreateFixture copies the shape, so the local one may go out of scope.
        c.fixtures_.push_back(c.body_->CreateFixture(&fd));
        break;
      }
      case ColliderShape::Kind::Circle: {
        float r = shape.radius * radiusScale;
        Vec2 q = A.Apply(shape.center);
        // The negated comparison also refuses a NaN radius.
        if (!(r <= kMaxCoordinate) || !inRange(q)) {
          refuse();
          break;
        }
        if (r <= b2_linearSlop) break;
        b2CircleShape circle;
        circle.m_p.Set(q.x, q.y);
        circle.m_radius = r;
        fd.shape = &circle;
        fd.density = massFor(*fd.shape);
        c.fixtures_.push_back(c.body_->CreateFixture(&fd));
        break;
      }
      case ColliderShape::Kind::Loop: {
        std::vector<b2Vec2> pts;
        bool ok = true;
        for (Vec2 p : shape.points) {
          Vec2 q = A.Apply(p);
          ok = ok && inRange(q);
          if (!ok) break;
          // Box2D asserts on chain vertices this close together, so a point within the slop of the
          // last one kept is dropped. The end of the loop is checked against its start afterwards.
          if (!pts.empty() && b2DistanceSquared(pts.back(), b2Vec2(q.x, q.y)) <= b2_linearSlop * b2_linearSlop) continue;
          pts.emplace_back(q.x, q.y);
        }
        if (!ok) {
          refuse();
          break;
        }
        while (pts.size() > 1 && b2DistanceSquared(pts.back(), pts.front()) <= b2_linearSlop * b2_linearSlop) pts.pop_back();
        if (pts.size() < 3) break;
        // Chains collide on one side: keep the solid on the left after a mirror.
        if (mirrored) std::reverse(pts.begin(), pts.end());
        b2ChainShape chain;
        chain.CreateLoop(pts.data(), int32(pts.size()));
        fd.shape = &chain;
        fd.density = massFor(*fd.shape);
        c.fixtures_.push_back(c.body_->CreateFixture(&fd));
        hasLoop = true;
        break;
      }
    }
  }
  if (hasLoop) s.loopColliders.push_back(&c);
  if (c.ownBody_) s.staticColliders.push_back(&c);
  // Registered even if no shape was usable, so that Step can notice a later change and build it
  // then.
  c.index_ = int(s.colliders.size());
  s.colliders.push_back(&c);
  if (rb) {
    rb->colliders_.push_back(&c);
    // Run after the fixtures exist, as the mass depends on them.
    rb->UpdateMass();
  }
}

// Reverses Attach and may be called on a collider that isn't attached. Destroying touching
// fixtures calls EndContact, so the collider must still be intact here.
void PhysicsWorld::Detach(Collider2D& c) {
  State& s = S();
  // Cleared before the early return, so a collider still waiting in the queue is cancelled: Flush
  // skips entries without the flag.
  c.pending_ = false;
  if (c.index_ < 0) return;
  if (c.ownBody_) {
    std::erase(s.staticColliders, &c);
    s.world->DestroyBody(c.ownBody_);  // takes its fixtures along
  } else if (c.body_) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  }
  c.fixtures_.clear();
  c.ownBody_ = nullptr;
  c.body_ = nullptr;
  if (Rigidbody2D* rb = c.rigidbody_) {
    std::erase(rb->colliders_, &c);
    // The rigidbody may have lost its Box2D body already, and then there is no mass to update.
    if (rb->body_) rb->UpdateMass();
  }
  c.rigidbody_ = nullptr;
  std::erase(s.loopColliders, &c);
  // Same swap with the last slot as in RemoveBody, and again index_ is reset last.
  Collider2D* last = s.colliders.back();
  s.colliders[size_t(c.index_)] = last;
  last->index_ = c.index_;
  s.colliders.pop_back();
  c.index_ = -1;
}

// Builds queued colliders from their current state. One that is already attached is taken out
// first, so a request also serves as a rebuild.
void PhysicsWorld::Flush() {
  State& s = S();
  if (s.pending.empty()) return;
  World();
  std::vector<Ref<Collider2D>> list;
  // Taken out first, so a request made during the loop joins a fresh list instead of changing this
  // one.
  list.swap(s.pending);
  for (auto& ref : list) {
    Collider2D* c = ref.get();
    if (!c || !c->pending_) continue;
    c->pending_ = false;
    if (!c->live_) continue;
    if (c->index_ >= 0) Detach(*c);
    Attach(*c);
  }
}

// Advances the world by dt, which must be above zero because move targets divide by it. Pending
// colliders, moved bodies and changed shapes must all be in place before world.Step, and
// transforms written back before Dispatch.
void PhysicsWorld::Step(float dt) {
  State& s = S();
  b2World& world = World();
  Flush();
  // Copied each step, so assigning Physics2D::gravity takes effect without further calls.
  world.SetGravity(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));

  // Code may have moved entities, changed shapes or layers since the last step.
  for (Rigidbody2D* rb : s.bodies) {
    b2Body* body = rb->body_;
    const Transform& t = rb->entity().transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    // The synced values are those last exchanged with Box2D, so a difference means code moved the
    // entity. Bodies left alone are not teleported and may stay asleep.
    if (p != rb->syncedPosition_ || q != rb->syncedRotation_) {
      // If only the position changed, the old angle is kept. A body's angle can run past a full
      // turn, which a quaternion can't express.
      float angle = q == rb->syncedRotation_ ? rb->syncedAngle_ : AngleOf(q);
      Vec2 at = Bounded(Vec2(p.x, p.y), kMaxCoordinate, &rb->entity());
      body->SetTransform(b2Vec2(at.x, at.y), Bounded(angle, 1e4f, &rb->entity()));
      body->SetAwake(true);
      rb->syncedPosition_ = p;
      rb->syncedRotation_ = q;
      rb->syncedAngle_ = angle;
    }
    if (rb->hasMoveTarget_) {
      b2Vec2 now = body->GetPosition();
      rb->velocityBeforeMove_ = V(body->GetLinearVelocity());
      // The velocity that reaches the target in exactly this step: 1 unit away with dt 0.02 takes
      // 50 units per second, if kMaxSpeed allows it.
      Vec2 v = Bounded((rb->moveTarget_ - V(now)) / dt, kMaxSpeed, &rb->entity());
      body->SetLinearVelocity(b2Vec2(v.x, v.y));
      body->SetAwake(true);
    }
  }
  std::vector<Collider2D*>& rebuild = s.rebuild;
  rebuild.clear();
  // Returns true if the shape is unchanged and the caller should go on to check the placement.
  // False means it is already queued, so a collider can't land in rebuild twice.
  auto layerAndShape = [&](Collider2D* c) {
    if (c->entity().layer != c->layer_) {
      c->layer_ = c->entity().layer;
      // Makes Box2D ask Filter again about contacts that already exist.
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    Collider2D::Key key;
    c->ShapeKey(key);
    if (key == c->key_) return true;
    rebuild.push_back(c);
    return false;
  };
  // Colliders on bodies, visited with their body while its entity is at hand.
  for (Rigidbody2D* rb : s.bodies)
    for (Collider2D* c : rb->colliders_) {
      if (!layerAndShape(c)) continue;
      const Transform& t = c->entity().transform();
      if (&rb->entity() == &c->entity() && !t.parent() && t.localRotation == rb->syncedRotation_ &&
          c->placed_.m == glm::mat2(t.localScale.x, 0, 0, t.localScale.y))
        continue;  // the common case: on its own body's entity, not turned or scaled since
      // Measured against the angle Box2D holds, so a body turned by the solver does not look like
      // a collider that moved on it.
      if (!Near(Placement(*c, rb, rb->syncedAngle_), c->placed_)) rebuild.push_back(c);
    }
  // Level geometry and triggers without a body: code may move them.
  for (Collider2D* c : s.staticColliders) {
    if (!layerAndShape(c)) continue;
    Affine2 C = Affine2::Of(c->entity().transform());
    // Translation is left out of this comparison, as the collider's own body carries it. A mere
    // move slides that body and keeps the fixtures and their contacts.
    if (!Near({C.m, {0, 0}}, {c->placed_.m, {0, 0}})) {
      rebuild.push_back(c);
    } else if (C.t != c->ownBodyPos_) {
      Vec2 at = Bounded(C.t, kMaxCoordinate, &c->entity());
      c->ownBody_->SetTransform(b2Vec2(at.x, at.y), 0);
      c->ownBodyPos_ = C.t;
      b2AABB box;
      // Starts inside out, so the first Combine yields exactly the first fixture's box.
      box.lowerBound.Set(FLT_MAX, FLT_MAX);
      box.upperBound.Set(-FLT_MAX, -FLT_MAX);
      for (b2Fixture* f : c->fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
      if (!c->fixtures_.empty()) WakeBodiesIn(world, box);  // a moved trigger must reach resting bodies
    }
  }
  std::vector<Collider2D*> again;
  again.swap(rebuild);
  for (Collider2D* c : again) {
    // Set around Detach alone, so that EndContact suspends the touching pairs instead of ending
    // them. The new fixtures meet their partners again in world.Step, where BeginContact lifts the
    // suspension.
    s.remaking = c;
    Detach(*c);
    s.remaking = nullptr;
    Attach(*c);
  }

  s.stepping = true;
  world.Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
  s.stepping = false;
  // Pairs still suspended did not touch again during the step, so they really are over. Only
  // trigger pairs have an exit to report.
  for (auto& [key, p] : s.suspended)
    if (p.sensor) {
      Event e;
      e.kind = Event::Kind::TriggerExit;
      e.a = p.a;
      e.b = p.b;
      s.events.push_back(std::move(e));
    }
  s.suspended.clear();

  for (Rigidbody2D* rb : s.bodies) {
    b2Body* body = rb->body_;
    if (rb->hasMoveTarget_) {
      rb->hasMoveTarget_ = false;
      // The move velocity was just a means to reach the target. The earlier one returns, so the
      // body does not fly on afterwards.
      body->SetLinearVelocity(b2Vec2(rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y));
    }
    if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    Transform& t = rb->entity().transform();
    b2Vec2 p = body->GetPosition();
    if (!t.parent()) {
      t.localPosition.x = p.x;
      t.localPosition.y = p.y;
    } else {
      // With a parent, the world position has to be converted to a local one, which SetPosition
      // does. The entity's z is passed through, since physics knows none.
      t.SetPosition({p.x, p.y, t.position().z});
    }
    float angle = body->GetAngle();
    if (angle != rb->syncedAngle_) {
      Quat q = t.rotation();
      // A turn about z is a quaternion of half the angle: 90 degrees gives w = z = 0.707. An
      // entity tilted about x or y takes the other branch, which keeps its tilt.
      if (q.x == 0 && q.y == 0) {
        // Turned about z only, the usual case: no Euler round trip.
        t.SetRotation(Quat(std::cos(angle * 0.5f), 0, 0, std::sin(angle * 0.5f)));
      } else {
        Vec3 e = EulerFromQuat(q);
        t.SetRotation(QuatFromEuler({e.x, e.y, glm::degrees(angle)}));
      }
      rb->syncedAngle_ = angle;
    }
    // Read back from the transform rather than taken from Box2D. Rounding in the conversion would
    // otherwise look like a move by code in the next step.
    if (!t.parent()) {
      rb->syncedPosition_ = t.localPosition;
      rb->syncedRotation_ = t.localRotation;
    } else {
      rb->syncedPosition_ = t.position();
      rb->syncedRotation_ = t.rotation();
    }
  }
  // Last, so callbacks see the new transforms and may add or remove bodies without disturbing the
  // loops above.
  Dispatch();
}

// Answers from the contact counts, for triggers and solid colliders alike. Uses find, because
// operator[] would leave empty pairs behind.
bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) {
  auto it = S().pairs.find(MakeKey(&a, &b));
  return it != S().pairs.end() && it->second > 0;
}

void PhysicsWorld::ForEachLoopCollider(void (*fn)(Collider2D&, void*), void* user) {
  // Works on a copy, so a change to the list made by fn does not disturb the loop.
  std::vector<Collider2D*> list = S().loopColliders;
  for (Collider2D* c : list) fn(*c, user);
}

// Drops the world and returns settings to their defaults. The handles in colliders are cleared
// first, because the world's destructor frees the bodies and fixtures they point to.
void PhysicsWorld::Reset() {
  boundedReports = 0;
  State& s = S();
  for (Collider2D* c : s.colliders) {
    c->fixtures_.clear();
    c->body_ = c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->index_ = -1;
  }
  for (Rigidbody2D* rb : s.bodies) rb->index_ = -1;
  s.bodies.clear();
  s.colliders.clear();
  s.staticColliders.clear();
  s.loopColliders.clear();
  s.pending.clear();
  s.pairs.clear();
  s.suspended.clear();
  s.remaking = nullptr;
  s.events.clear();
  s.world.reset();
  // The next use reads layers.json again, which discards changes made through
  // IgnoreLayerCollision.
  s.matrixLoaded = false;
  Physics2D::gravity = {0, -9.81f};
  Physics2D::queriesHitTriggers = false;
  Physics2D::queriesStartInColliders = true;
  Physics2D::velocityIterations = 8;
  Physics2D::positionIterations = 3;
}

// --- Physics2D's matrix and step live with the world

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !((PhysicsWorld::LayerMaskOf(a) >> (b & 31)) & 1); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  State& s = S();
  // Loaded first; otherwise a later lazy load would overwrite the change made here.
  if (!s.matrixLoaded) PhysicsWorld::LoadMatrix();
  // Layers out of range are ignored here, whereas the getters wrap them into 0 to 31.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    s.matrix[size_t(a)] &= ~(1u << b);
    s.matrix[size_t(b)] &= ~(1u << a);
  } else {
    s.matrix[size_t(a)] |= 1u << b;
    s.matrix[size_t(b)] |= 1u << a;
  }
  // Without this, pairs already in contact would keep the old answer.
  PhysicsWorld::RefilterLayers(a, b);
}

// Goes by the layer recorded at attach or in the last step. Touching more colliders than the pair
// concerns is harmless, as Filter gives the others the same answer again.
void PhysicsWorld::RefilterLayers(int a, int b) {
  for (Collider2D* c : S().colliders)
    if (c->layer_ == a || c->layer_ == b)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
}

int Physics2D::GetLayerCollisionMask(int layer) { return PhysicsWorld::LayerMaskOf(layer); }

void Physics2D::Simulate(float seconds) {
  // A zero or negative time does nothing at all: no flush, no callbacks.
  if (seconds <= 0) return;
  PhysicsWorld::Step(seconds);
}

}  // namespace halvik
