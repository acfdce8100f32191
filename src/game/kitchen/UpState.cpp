/*
 * Keeps a lookup from badge kind to badge object, through which a slot is cleared and one badge
 * shown.
 */
#include "game/kitchen/UpState.h"

namespace game {

// The list order is not the enum's numbering: Max is 3 but comes first. A shorter list leaves the
// later kinds unknown.
void UpState::SetDiction() {
    static const UpStateType kOrder[] = {UpStateType::Max, UpStateType::Money, UpStateType::Worker,
                                         UpStateType::Time};
    upStates.clear();
    for (size_t i = 0; i < 4 && i < state.size(); ++i) upStates[kOrder[i]] = state[i];
}

void UpState::Hide() {
    for (size_t i = 0; i < upStates.size() && i < state.size(); ++i)
        if (engine::GameObject* badge = state[i].get()) badge->SetActive(false);
}

void UpState::Creat(UpStateType type) {
    auto it = upStates.find(type);
    if (it == upStates.end()) return;
    if (engine::GameObject* badge = it->second.get()) badge->SetActive(true);
}

}  // namespace game
