#pragma once
// The order panel over a special customer's head: the time left, the items delivered out
// of 25, and a mark once all are in.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/visual/LabelVisual.h"

namespace game {

class SpecialPanel : public engine::Component {
public:
    engine::Ref<engine::LabelVisual> time;
    engine::Ref<engine::LabelVisual> burgerNum;
    engine::Ref<engine::GameObject> delateLine;

    void Update() override;
    void Describe(engine::Describer& d) override { d("time", time)("burgerNum", burgerNum)("delateLine", delateLine); }
};

}  // namespace game
