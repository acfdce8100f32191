#pragma once
// The special-order area of a restaurant: hidden until special orders are unlocked there.
// Its `child` holds the scheduler, the waiting spot and the customers' templates, so no
// order comes before the unlock.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class SpecialOrderStage : public engine::Component {
public:
    inline static engine::Ref<SpecialOrderStage> instance;

    engine::Ref<engine::GameObject> child;

    void Unlock() {
        if (child) child->SetActive(true);
    }

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance.Reset();
    }
    void Describe(engine::Describer& d) override { d("child", child); }
};

}  // namespace game
