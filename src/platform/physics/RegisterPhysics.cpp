/*
 * Hands ComponentRegistry the rigid body, the collider types and the character controller, each
 * under a string equal to its class name.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

void RegisterPhysicsComponents() {
  // Prefabs and maps refer to these strings, so renaming one breaks the data that uses it.
  ComponentRegistry::Add<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Add<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Add<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Add<CapsuleCollider2D>("CapsuleCollider2D");
  ComponentRegistry::Add<TilemapCollider2D>("TilemapCollider2D");
  ComponentRegistry::Add<CharacterController>("CharacterController");
}

}  // namespace halvik
