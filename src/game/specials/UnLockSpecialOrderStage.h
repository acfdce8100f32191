#pragma once
// Sits on the level of a station that opens special orders. The first time it becomes
// active anywhere it sets the orders up (the first one 240 s later, always a special
// customer); every time it shows the special-order area. It is also the orders' watchdog:
// an order that has not ended 780 s after it came due is dropped and the next one
// scheduled (800 s for the first check after it is made).
#include "engine/core/Component.h"
#include "game/ui/UiLinks.h"

namespace game {

class UnLockSpecialOrderStage : public engine::Component, public ISpecialOrderWatchdog {
public:
    inline static engine::Ref<UnLockSpecialOrderStage> Instance;

    float recreatTime = 800.f;

    static constexpr float kWatch = 780.f;
    static constexpr float kFirstOrder = 240.f;
    static constexpr float kDeliveryTime = 300.f;

    float RecreatTime() const override { return recreatTime; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d.State("recreatTime", recreatTime); }
};

}  // namespace game
