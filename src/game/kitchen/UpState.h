#pragma once
// One badge slot over a station: four badge objects, of which at most one is shown.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/kitchen/UpStateType.h"

namespace game {

class UpState : public engine::Component {
public:
    // The slot's badges in scene order: 0 Max, 1 Money, 2 Worker, 3 Time.
    std::vector<engine::Ref<engine::GameObject>> state;
    // Kind -> badge; filled when the slot first becomes active. Until then the slot has
    // no badge to show or hide.
    std::map<UpStateType, engine::Ref<engine::GameObject>> upStates;

    void Awake() override { SetDiction(); }
    void SetDiction();
    // Hides the badges known to the lookup.
    void Hide();
    // Shows the badge of `type` (nothing when the lookup does not know it).
    void Creat(UpStateType type);

    void Describe(engine::Describer& d) override { d("state", state); }
};

}  // namespace game
