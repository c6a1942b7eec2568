/*
 * Wraps one Box2D body per component. Settings such as mass and drag are stored in fields first
 * and passed on if body_ exists, so values loaded early wait until Awake creates the body and
 * ApplySettings hands them over. OnEnable and OnDisable move the body into and out of the
 * simulation without destroying it; OnDestroy frees it. The synced fields hold the transform last
 * matched with the body, so code that writes both sides must update them as well.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldTable.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace halvik {
namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
// A field behind a setter, copied through its getter.
template <class T, class V, class G>
void AddProperty(FieldTable<T>& t, std::string name, void (T::*set)(V), G (T::*get)() const) {
  // Loading and copying both go through the setter, so the change also reaches a Box2D body that
  // already exists.
  t.Add(
      std::move(name),
      [set](T& self, const Json& j, FieldContext& ctx) {
        std::remove_cvref_t<V> v{};
        ReadValue(j, v, ctx);
        (self.*set)(v);
      },
      [set, get](const T& from, T& to, const CopyContext&) { (to.*set)((from.*get)()); });
}
}  // namespace

void Rigidbody2D::Fields(FieldTable<Rigidbody2D>& t) {
  using R = Rigidbody2D;
  AddProperty(t, "bodyType", &R::SetBodyType, &R::bodyType);           // Dynamic, Kinematic or Static; default Dynamic
  AddProperty(t, "mass", &R::SetMass, &R::mass);                       // float, default 1
  AddProperty(t, "gravityScale", &R::SetGravityScale, &R::gravityScale);  // float, times Physics2D::gravity, default 1
  AddProperty(t, "drag", &R::SetDrag, &R::drag);                       // float, linear drag, default 0
  AddProperty(t, "angularDrag", &R::SetAngularDrag, &R::angularDrag);  // float, default 0.05
  AddProperty(t, "freezeRotation", &R::SetFreezeRotation, &R::freezeRotation);  // bool, default false
  AddProperty(t, "collisionDetection", &R::SetCollisionDetectionMode, &R::collisionDetectionMode);  // Discrete or Continuous
  AddProperty(t, "velocity", &R::SetVelocity, &R::velocity);           // [x, y] units/s, default (0, 0)
}

void Rigidbody2D::Awake() {
  b2BodyDef def;
  const Transform& t = transform();
  Vec3 p = t.position();
  def.type = ToBox2D(type_);
  const Vec2 at = PhysicsWorld::Bounded(Vec2(p.x, p.y), PhysicsWorld::kMaxCoordinate, &entity());
  def.position.Set(at.x, at.y);
  def.angle = PhysicsWorld::Bounded(glm::radians(t.eulerAngles().z), 1e4f, &entity());
  // The body starts outside the simulation and enters it in OnEnable.
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = PhysicsWorld::World().CreateBody(&def);
  syncedPosition_ = p;
  syncedRotation_ = t.rotation();
  syncedAngle_ = def.angle;
  ApplySettings();
  // body_ is set by now, so this writes to Box2D instead of storing initialVelocity_ again.
  SetVelocity(initialVelocity_);
}

void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  if (body_->GetType() != ToBox2D(type_)) body_->SetType(ToBox2D(type_));
  body_->SetGravityScale(PhysicsWorld::Bounded(gravityScale_, 1e6f, &entity()));
  body_->SetLinearDamping(PhysicsWorld::Bounded(drag_, 1e6f, &entity()));
  body_->SetAngularDamping(PhysicsWorld::Bounded(angularDrag_, 1e6f, &entity()));
  body_->SetFixedRotation(freezeRotation_);
  body_->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
  // Has to come last: when the type or fixed rotation changes, Box2D recomputes the mass from the
  // shapes, which would overwrite the set mass.
  UpdateMass();
}

void Rigidbody2D::UpdateMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Mass is a setting of the body; the shapes only place its centre and spread its inertia.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  // NaN is handled apart because std::clamp would let it through; a zero or negative mass becomes
  // 1e-4.
  float m = std::isnan(mass_) ? 1.0f : std::clamp(mass_, 1e-4f, 1e9f);
  if (md.mass > 0) {
    // Inertia scales with mass for the same shapes: if they give mass 4 and inertia 2, a set mass
    // of 1 leaves inertia 0.5.
    md.I *= m / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = m;
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  if (!body_) return;
  live_ = true;
  const Transform& t = transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  // The transform may have moved while the body was out of the simulation; only then does the body
  // jump to it.
  if (p != syncedPosition_ || q != syncedRotation_) {
    // A rotation read back from the quaternion loses whole turns. After SetRotation(370)
    // syncedAngle_ still stands for 370 degrees, so it is kept as long as the rotation is
    // unchanged.
    float angle = q == syncedRotation_ ? syncedAngle_ : glm::radians(t.eulerAngles().z);
    const Vec2 at = PhysicsWorld::Bounded(Vec2(p.x, p.y), PhysicsWorld::kMaxCoordinate, &entity());
    body_->SetTransform(b2Vec2(at.x, at.y), PhysicsWorld::Bounded(angle, 1e4f, &entity()));
    syncedPosition_ = p;
    syncedRotation_ = q;
    syncedAngle_ = angle;
  }
  body_->SetEnabled(true);
  body_->SetAwake(true);
  PhysicsWorld::AddBody(*this);
  // Colliders below may sit on a static body or a farther body: bring them here.
  for (Collider2D* c : entity().GetComponentsInChildren<Collider2D>()) PhysicsWorld::RequestAttach(*c);
}

void Rigidbody2D::OnDisable() {
  live_ = false;
  // Drops a pending MovePosition so that it does not outlast the disabling.
  hasMoveTarget_ = false;
  // Looping over a copy stays valid even if detaching changes colliders_.
  std::vector<Collider2D*> list = colliders_;
  for (Collider2D* c : list) {
    PhysicsWorld::Detach(*c);
    // A collider that stays active finds its new body at the next flush.
    if (c->isActiveAndEnabled()) PhysicsWorld::RequestAttach(*c);
  }
  if (body_) body_->SetEnabled(false);
  PhysicsWorld::RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (!body_) return;
  std::vector<Collider2D*> list = colliders_;
  for (Collider2D* c : list) PhysicsWorld::Detach(*c);
  PhysicsWorld::RemoveBody(*this);
  // World() creates a world when there is none, so without the Exists check a late destroy would
  // build a new one and hand it a body it does not own.
  if (PhysicsWorld::Exists()) PhysicsWorld::World().DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  ApplySettings();
}

Vec2 Rigidbody2D::position() const {
  if (!body_) {
    Vec3 p = transform().position();
    return {p.x, p.y};
  }
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  // Read back instead of copied from p: the stored value must equal exactly what the transform
  // returns, since OnEnable compares the two with !=.
  syncedPosition_ = t.position();
  if (body_) {
    const Vec2 at = PhysicsWorld::Bounded(p, PhysicsWorld::kMaxCoordinate, &entity());
    body_->SetTransform(b2Vec2(at.x, at.y), body_->GetAngle());
    body_->SetAwake(true);
  }
}

// The body's angle is not wrapped, so this can go past 360 after full turns.
float Rigidbody2D::rotation() const { return body_ ? glm::degrees(body_->GetAngle()) : transform().eulerAngles().z; }

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  Vec3 e = t.eulerAngles();
  t.SetRotation(QuatFromEuler({e.x, e.y, degrees}));
  syncedRotation_ = t.rotation();
  syncedAngle_ = glm::radians(degrees);
  if (body_) body_->SetTransform(body_->GetPosition(), PhysicsWorld::Bounded(syncedAngle_, 1e4f, &entity()));
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return {0, 0};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!body_) {
    initialVelocity_ = v;
    return;
  }
  v = PhysicsWorld::Bounded(v, PhysicsWorld::kMaxSpeed, &entity());
  body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  // A zero velocity does not wake a sleeping body.
  if (v != Vec2(0, 0)) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? glm::degrees(body_->GetAngularVelocity()) : 0; }

void Rigidbody2D::SetAngularVelocity(float d) {
  if (body_) body_->SetAngularVelocity(glm::radians(d));
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(PhysicsWorld::Bounded(s, 1e6f, &entity()));
}

void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  UpdateMass();
}

void Rigidbody2D::SetDrag(float d) {
  drag_ = d;
  if (body_) body_->SetLinearDamping(PhysicsWorld::Bounded(d, 1e6f, &entity()));
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = d;
  if (body_) body_->SetAngularDamping(PhysicsWorld::Bounded(d, 1e6f, &entity()));
}

void Rigidbody2D::SetFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (body_) {
    body_->SetFixedRotation(f);
    // Changing fixed rotation makes Box2D recompute the mass from the shapes, so the set mass is
    // put back.
    UpdateMass();
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) {
  detection_ = m;
  if (body_) body_->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (!body_) return position();
  b2Vec2 c = body_->GetWorldCenter();
  return {c.x, c.y};
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (!body_) return;
  f = PhysicsWorld::Bounded(f, PhysicsWorld::kMaxSpeed, &entity());
  // With mass 2, an impulse of 10 adds 5 units/s at once, while a force of 10 over a 0.02 s step
  // adds 0.1. Box2D ignores both on kinematic and static bodies.
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
  else body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  torque = PhysicsWorld::Bounded(torque, PhysicsWorld::kMaxSpeed, &entity());
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  // Only records the target; a second call before the step replaces the first.
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
// Putting a body to sleep in Box2D also zeroes its velocities and pending forces, so WakeUp does
// not resume the motion.
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

}  // namespace halvik
