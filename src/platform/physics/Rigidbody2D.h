#pragma once
// A 2D body on Box2D. Its position follows the entity's transform when the transform is moved
// by code, and writes back to the transform after each physics step (z is kept). A body of an
// inactive entity leaves the simulation and comes back where it was.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <vector>

class b2Body;

namespace halvik {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
HALVIK_ENUM_NAMES(RigidbodyType2D, "Dynamic", "Kinematic", "Static");
// Force: applied over the next physics step (velocity += F × step / mass).
// Impulse: at once (velocity += J / mass).
enum class ForceMode2D { Force, Impulse };
HALVIK_ENUM_NAMES(ForceMode2D, "Force", "Impulse");
enum class CollisionDetectionMode2D { Discrete, Continuous };
HALVIK_ENUM_NAMES(CollisionDetectionMode2D, "Discrete", "Continuous");

class Rigidbody2D : public Component {
 public:
  static void Fields(FieldTable<Rigidbody2D>& t);

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

  Vec2 position() const;  // world units
  void SetPosition(Vec2 position);  // teleports body and entity
  float rotation() const;  // degrees about z
  void SetRotation(float degrees);
  Vec2 velocity() const;   // units per second
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }  // default 1
  void SetGravityScale(float scale);
  float mass() const { return mass_; }  // default 1
  void SetMass(float mass);
  float drag() const { return drag_; }  // linear drag, default 0
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }  // default 0.05
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }  // default false
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  Vec2 worldCenterOfMass() const;

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves to the point during the next physics step, pushing what is in the way.
  void MovePosition(Vec2 position);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  std::vector<Collider2D*> attachedColliders() const { return colliders_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  void UpdateMass();

  b2Body* body_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;

  std::vector<Collider2D*> colliders_;
  bool live_ = false;
  bool massDirty_ = true;
  int index_ = -1;
  // The transform as last synchronised, to notice code moving the entity.
  Vec3 syncedPosition_{0, 0, 0};
  Quat syncedRotation_{1, 0, 0, 0};
  float syncedAngle_ = 0;  // radians
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_{0, 0};
  Vec2 velocityBeforeMove_{0, 0};
  Vec2 initialVelocity_{0, 0};  // set from data before the body exists
};

}  // namespace halvik
