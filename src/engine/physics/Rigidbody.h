#pragma once
// Marks an object (and the colliders below it) as a moving body. Nothing is simulated: the
// game moves its bodies itself (mover, navigation, tweens). A body is what makes trigger
// contacts happen: two colliders without a body between them never report a contact.
#include "engine/core/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Describer& d) override { d("isKinematic", isKinematic)("useGravity", useGravity); }
};

}  // namespace engine
