#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Counted from Awake: a body's colliders cannot be live before its object first is.
void Rigidbody::Awake() { world().Get<PhysicsSystem>().AddBody(gameObject()); }

void Rigidbody::OnDestroy() {
    if (auto* ps = world().Find<PhysicsSystem>()) ps->RemoveBody(gameObject());
}

}  // namespace engine
