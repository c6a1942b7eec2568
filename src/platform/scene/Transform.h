#pragma once
// Position, rotation and scale of an entity, local to its parent. World values are derived on
// demand; hierarchies here are shallow.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace halvik {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Euler angles in degrees, applied z, then x, then y (the common game-engine order).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);  // each angle in 0..360

class Entity;

class Transform {
 public:
  explicit Transform(Entity& owner) : entity_(&owner) {}

  Entity& entity() const { return *entity_; }
  Transform* parent() const;

  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { localRotation = QuatFromEuler(degrees); }
  Vec3 lossyScale() const;

  glm::mat4 localToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& degrees) { localRotation = localRotation * QuatFromEuler(degrees); }

 private:
  Entity* entity_;
};

}  // namespace halvik
