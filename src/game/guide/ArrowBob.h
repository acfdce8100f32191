#pragma once
// Makes a guide arrow easy to spot: its object bobs up and down above where the guide
// puts its parent, for ever, in unscaled time (it keeps moving under a camera visit).
#include "engine/core/Component.h"

namespace game {

class ArrowBob : public engine::Component {
public:
    float height = 0.6f;   // how far it rises
    float period = 0.8f;   // seconds for one rise and fall
    float baseY = 0.f;     // its resting local height, taken at start

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override { d("height", height)("period", period); }

private:
    float t_ = 0.f;
};

}  // namespace game
