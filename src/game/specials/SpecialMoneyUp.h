#pragma once
// Sits on a station level that raises a reward: the special orders' reward step and/or the
// money boost's step. Applied when the level's objects first become active (at every scene
// start for the levels already built), so the steps always match what is built.
#include "engine/core/Component.h"

namespace game {

class SpecialMoneyUp : public engine::Component {
public:
    bool specialCostumerUp = false;
    bool adsMoneyUp = false;

    static constexpr const char* ShowTextEvent = "ShowText";
    static constexpr const char* FlushedMoneyEvent = "FlushedMoney";

    void Awake() override;
    void Describe(engine::Describer& d) override {
        d("specialCostumerUp", specialCostumerUp)("adsMoneyUp", adsMoneyUp);
    }
};

}  // namespace game
