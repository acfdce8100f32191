#pragma once
// Makes the physics components known by name to scenes, prefabs and template copies:
// "BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "CharacterController".
// Safe to call more than once.
namespace engine {
void RegisterPhysicsComponents();
}
