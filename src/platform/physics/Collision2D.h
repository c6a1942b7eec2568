#pragma once
// What a collision callback receives. The pointers are valid during the callback only.
#include "platform/scene/Transform.h"

#include <vector>

namespace halvik {

class Collider2D;
class Rigidbody2D;
class Entity;

struct ContactPoint2D {
  Vec2 point{0, 0};   // world position of the contact
  Vec2 normal{0, 0};  // unit; points from the other collider towards this one
  float separation = 0;
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null for a static collider
  Rigidbody2D* otherRigidbody = nullptr;
  Vec2 relativeVelocity{0, 0};  // own velocity minus the other's, as the contact began
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return int(contacts.size()); }
  const ContactPoint2D& GetContact(int i) const { return contacts[size_t(i)]; }
  Entity& entity() const;  // the other entity
};

}  // namespace halvik
