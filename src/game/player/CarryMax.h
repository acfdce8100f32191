#pragma once
// The full-stack sign over the player's head.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CarryMax : public engine::Component {
public:
    inline static engine::Ref<CarryMax> instance;

    engine::Ref<engine::GameObject> max;  // the sign
    bool isMax = false;                   // the sign is shown

    void ShowMax(bool isShow);

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d("max", max); }
};

}  // namespace game
