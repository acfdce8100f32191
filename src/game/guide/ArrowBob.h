#pragma once
// Makes a guide arrow easy to spot: its object bobs up and down, for ever, in unscaled time
// (it keeps moving under a camera visit). With `anchorToTop` it rests on the top of what
// stands below the place the guide gives its parent (a table, an oven, the floor of a pad),
// so that it points at the thing itself rather than floating high above it; people walking
// under it (the player, staff, customers, the robot) are not what it points at.
#include "engine/core/Component.h"

namespace game {

class ArrowBob : public engine::Component {
public:
    float height = 0.6f;   // how far it rises
    float period = 0.8f;   // seconds for one rise and fall
    float baseY = 0.f;     // its resting local height, taken at start
    bool anchorToTop = false;
    float reach = 6.f;       // how far below its parent it looks for a top
    float clearance = 0.1f;  // gap between that top and the arrow's tip at rest

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override {
        d("height", height)("period", period)("anchorToTop", anchorToTop)("reach", reach)("clearance", clearance);
    }

    // The local height at which the arrow rests now: on the top found below its parent, or
    // `baseY` when nothing solid is within reach.
    float RestY() const;

private:
    float t_ = 0.f;
};

}  // namespace game
