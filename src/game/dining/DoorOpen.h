#pragma once
// A swinging door that opens while people pass through its trigger volume, swinging the
// way they walk: "Open" for walkers going along the door's forward axis (or across it),
// "OutOpen" for walkers going against it. It closes when the last walker has left.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

class DoorOpen : public engine::Component {
public:
    int count = 0;  // walkers inside the volume
    bool enterIn = false;
    bool enterOut = false;
    engine::Ref<engine::Animator> animator;  // found on the door (or below it) when not set

    // The signed angle in degrees from `doorRight` to `walkerUp`, about `walkerForward`.
    static float SwingAngle(const engine::Vector3& doorRight, const engine::Vector3& walkerUp,
                            const engine::Vector3& walkerForward);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    static bool Opens(const engine::Collider& other);
    void SetBool(const char* name, bool on);
};

}  // namespace game
