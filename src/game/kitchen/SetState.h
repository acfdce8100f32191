#pragma once
// The row of badge slots over one station. Stations call ResetUpStete a short time after
// each level-up to show what the next upgrade improves.
#include <vector>

#include "engine/core/Component.h"
#include "game/kitchen/UpState.h"

namespace game {

class SetState : public engine::Component {
public:
    std::vector<engine::Ref<UpState>> state;  // slots by number from 0
    engine::Ref<UpState> upState;             // the slot addressed last

    // Slot `pos` shows only the badge of `upStateType`. A slot number the row does not
    // have changes nothing.
    void ResetUpStete(int pos, UpStateType upStateType);

    void Describe(engine::Describer& d) override { d("state", state); }
};

}  // namespace game
