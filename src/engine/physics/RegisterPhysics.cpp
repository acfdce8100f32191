/*
 * Gives the shared component registry one entry per physics component, each under a string key
 * spelled like its class but independent of it if the class is renamed.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<CharacterController>("CharacterController");
}

}  // namespace engine
