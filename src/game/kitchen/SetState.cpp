/*
 * Switches one badge slot of a row to another kind, after checking the slot number and its
 * reference; Hide precedes Creat so that the old badge does not stay beside the new.
 */
#include "game/kitchen/SetState.h"

#include <string>

#include "engine/log/Log.h"

namespace game {

void SetState::ResetUpStete(int pos, UpStateType upStateType) {
    if (pos < 0 || pos >= static_cast<int>(state.size()) || !state[static_cast<size_t>(pos)]) {
        engine::Log::Warning("SetState: no badge slot " + std::to_string(pos));
        return;
    }
    upState = state[static_cast<size_t>(pos)];
    upState->Hide();
    upState->Creat(upStateType);
}

}  // namespace game
