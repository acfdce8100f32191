#include "game/state/PlayerAndStaffLevelManager.h"

#include "engine/events/EventBus.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/player/StaffLinks.h"
#include "game/state/GameManager.h"

namespace game {

void PlayerAndStaffLevelManager::Awake() { instance = this; }

void PlayerAndStaffLevelManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

bool PlayerAndStaffLevelManager::Raise(int GameManager::*level) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->*level >= kMaxLevel) return false;
    gm->*level += 1;
    gm->SaveGameData();
    return true;
}

void PlayerAndStaffLevelManager::PlayerMoveSpeedUp() {
    if (!Raise(&GameManager::playerMoveSpeedLevel)) return;
    if (PlayerController* player = PlayerController::instance.get()) player->UpdatePlayerSpeed();
}

void PlayerAndStaffLevelManager::PlayerCapacityUp() {
    if (!Raise(&GameManager::playerCapacityLevel)) return;
    if (PlayerController* player = PlayerController::instance.get()) player->UpdatePlayerCapacity();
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
    if (IStaffRegistry* staff = IStaffRegistry::Get()) staff->Create();
}

void PlayerAndStaffLevelManager::Describe(engine::Describer& d) {
    d("playerMoveSpeedUpNeed", playerMoveSpeedUpNeed)("playerCapacityUpNeed", playerCapacityUpNeed)(
        "playerProfitsUpNeed", playerProfitsUpNeed)("staffMoveSpeedUpNeed", staffMoveSpeedUpNeed)(
        "staffCapacityUpNeed", staffCapacityUpNeed)("staffEmployUpNeed", staffEmployUpNeed);
}

}  // namespace game
