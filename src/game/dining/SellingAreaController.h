#pragma once
// The selling spot beside the counter: while the player stands still in it, the player
// sells; leaving it ends selling. The counter adds this component to its selling-area
// object when it is created. Once the cashier is hired the spot's trigger is switched off
// and its floor ring stays lit.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class CounterController;

class SellingAreaController : public engine::Component {
public:
    engine::Ref<CounterController> counterController;
    engine::Ref<engine::Animator> greenCircle;  // bool "On" lights the floor ring
    float rotationSpeed = 5.f;

    void Set(CounterController* counter);
    void CloseCollider();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    void Ring(bool on);
};

}  // namespace game
