#pragma once
// A flying bill: rises for a moment, then flies to its target and is removed a quarter
// of a second later. Used by the money piles (bills to the player) and the unlock pads
// (bills from the player into the pad).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class MoneyFollowPlayer : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float speed = 10.f;
    float waitTime = 0.15f;  // seconds of rising before the flight
    float height = 3.f;      // how far above itself the bill rises toward
    float timer = 0.f;

    static constexpr float kRemoveDelay = 0.25f;

    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    bool removing_ = false;
};

}  // namespace game
