/*
 * Six public operations go through one private step that checks the limit, raises a level held by
 * GameManager and has it saved. Only when that step succeeds does an operation pass the change on,
 * through a registered hook or an event. The price lists are data for callers; no operation here
 * reads them.
 */
#include "game/state/PlayerAndStaffLevelManager.h"

#include "engine/events/EventBus.h"
#include "game/state/GameManager.h"
#include "game/state/StateLinks.h"

namespace game {

void PlayerAndStaffLevelManager::Awake() { instance = this; }

// A newer object may already have taken over the instance in its Awake; the comparison keeps this
// one from clearing it.
void PlayerAndStaffLevelManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

// The member pointer lets one body serve all six levels. A level of 4 becomes 5 and returns true;
// the next call finds 5 and returns false without a write.
bool PlayerAndStaffLevelManager::Raise(int GameManager::*level) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->*level >= kMaxLevel) return false;
    gm->*level += 1;
    gm->SaveGameData();
    return true;
}

void PlayerAndStaffLevelManager::PlayerMoveSpeedUp() {
    if (!Raise(&GameManager::playerMoveSpeedLevel)) return;
    if (auto* player = Presence<IPlayerLevelHook>::Get()) player->UpdatePlayerSpeed();
}

void PlayerAndStaffLevelManager::PlayerCapacityUp() {
    if (!Raise(&GameManager::playerCapacityLevel)) return;
    if (auto* player = Presence<IPlayerLevelHook>::Get()) player->UpdatePlayerCapacity();
}

void PlayerAndStaffLevelManager::PlayerProfitsUp() { Raise(&GameManager::playerProfitsLevel); }

void PlayerAndStaffLevelManager::StaffMoveSpeedUp() {
    if (Raise(&GameManager::staffMoveSpeedLevel)) engine::EventBus::Instance().Raise(UpdateStaffLevel);
}

void PlayerAndStaffLevelManager::StaffCapacityUp() {
    if (Raise(&GameManager::staffCapacityLevel)) engine::EventBus::Instance().Raise(UpdateStaffLevel);
}

void PlayerAndStaffLevelManager::StaffEmployUp() {
    if (!Raise(&GameManager::staffEmployLevel)) return;
    if (IStaffRegistry* staff = Presence<IStaffRegistry>::Get()) staff->Create();
}

void PlayerAndStaffLevelManager::Describe(engine::Describer& d) {
    d("playerMoveSpeedUpNeed", playerMoveSpeedUpNeed)("playerCapacityUpNeed", playerCapacityUpNeed)(
        "playerProfitsUpNeed", playerProfitsUpNeed)("staffMoveSpeedUpNeed", staffMoveSpeedUpNeed)(
        "staffCapacityUpNeed", staffCapacityUpNeed)("staffEmployUpNeed", staffEmployUpNeed);
}

}  // namespace game
