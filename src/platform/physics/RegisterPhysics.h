#pragma once
// Registers the physics components by name for prefabs and maps: "Rigidbody2D",
// "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "TilemapCollider2D",
// "CharacterController".
namespace halvik {
void RegisterPhysicsComponents();
}
