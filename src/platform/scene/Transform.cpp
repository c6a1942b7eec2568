/*
 * Converts between Euler angles in degrees and quaternions, and between local and world space
 * along the chain of parents. Only local values are stored; each world value is worked out on
 * request by recursing up to the root, so a moved parent needs no update of its children.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Entity.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace halvik {

Quat QuatFromEuler(const Vec3& d) {
  Vec3 r = glm::radians(d);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // The rightmost factor acts first: z, then x, then y. EulerFromQuat depends on this order.
  return qy * qx * qz;
}

// Angles come back in 0 to 360 and may differ from those put in for the same rotation: (120, 0, 0)
// returns as (60, 180, 180).
Vec3 EulerFromQuat(const Quat& qIn) {
  // Inverse of R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row]
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
    // takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9995f) deg = 0;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Transform* Transform::parent() const {
  Entity* p = entity_->parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1), localScale);
  if (Transform* p = parent()) return p->localToWorld() * local;
  return local;
}

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition);
  return localPosition;
}

// Needs a parent chain without zero scale, since the parent's matrix is inverted.
void Transform::SetPosition(const Vec3& world) {
  if (Transform* p = parent())
    localPosition = p->InverseTransformPoint(world);
  else
    localPosition = world;
}

Quat Transform::rotation() const {
  if (Transform* p = parent()) return p->rotation() * localRotation;
  return localRotation;
}

void Transform::SetRotation(const Quat& world) {
  if (Transform* p = parent())
    localRotation = glm::inverse(p->rotation()) * world;
  else
    localRotation = world;
}

// Multiplies per axis and ignores rotation, so it is inexact when a rotated child has an unevenly
// scaled parent.
Vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale;
  return localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

}  // namespace halvik
