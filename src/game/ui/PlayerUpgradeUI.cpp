/*
 * Ties the three player upgrades to the purchase and drawing code inherited from UpgradePanel.
 * Each button method names its row, the GameManager level behind it and the
 * PlayerAndStaffLevelManager step that raises it; the coin versions add the price table.
 * CoinPurchaseOf and AdsPurchaseOf hand these methods out by row index, and RefreshUI redraws the
 * rows from the current levels.
 */
#include "game/ui/PlayerUpgradeUI.h"

#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"

namespace game {

using Levels = PlayerAndStaffLevelManager;

void PlayerUpgradeUI::Describe(engine::Describer& d) {
    d("moveSpeed", moveSpeed)("capacity", capacity)("profits", profits);
    DescribeLooks(d);
}

void PlayerUpgradeUI::Start() {
    // Start only schedules this draw, so code running in Start must not count on rows that are
    // already filled in.
    Invoke("RefreshUI", kFirstRefreshDelay, [this] { RefreshUI(); });
}

void PlayerUpgradeUI::PlayerMoveSpeedUpButton() {
    // The level and the price table are passed as member pointers, so no value is read here.
    // Level, table and step must belong to the same upgrade; mixing them would price one upgrade
    // by the level of another.
    CoinPurchase(moveSpeed, &GameManager::playerMoveSpeedLevel, &Levels::playerMoveSpeedUpNeed,
                 &Levels::PlayerMoveSpeedUp);
}

void PlayerUpgradeUI::PlayerCapacityUpButton() {
    CoinPurchase(capacity, &GameManager::playerCapacityLevel, &Levels::playerCapacityUpNeed,
                 &Levels::PlayerCapacityUp);
}

void PlayerUpgradeUI::PlayerProfitsUpButton() {
    CoinPurchase(profits, &GameManager::playerProfitsLevel, &Levels::playerProfitsUpNeed, &Levels::PlayerProfitsUp);
}

void PlayerUpgradeUI::AdsPlayerMoveSpeedUpButton() {
    // The video versions pass no price table, only the level and the step.
    AdsPurchase(moveSpeed, &GameManager::playerMoveSpeedLevel, &Levels::PlayerMoveSpeedUp);
}

void PlayerUpgradeUI::AdsPlayerCapacityUpButton() {
    AdsPurchase(capacity, &GameManager::playerCapacityLevel, &Levels::PlayerCapacityUp);
}

void PlayerUpgradeUI::AdsPlayerProfitsUpButton() {
    AdsPurchase(profits, &GameManager::playerProfitsLevel, &Levels::PlayerProfitsUp);
}

std::function<void()> PlayerUpgradeUI::CoinPurchaseOf(size_t row) {
    // The order must match Rows(): 0 move speed, 1 capacity, 2 profits. The index is not checked,
    // so row has to be below 3.
    static constexpr void (PlayerUpgradeUI::*kCoin[])() = {&PlayerUpgradeUI::PlayerMoveSpeedUpButton,
                                                            &PlayerUpgradeUI::PlayerCapacityUpButton,
                                                            &PlayerUpgradeUI::PlayerProfitsUpButton};
    // The returned function holds a plain pointer to this panel and must not be called after the
    // panel is gone.
    return [this, fn = kCoin[row]] { (this->*fn)(); };
}

std::function<void()> PlayerUpgradeUI::AdsPurchaseOf(size_t row) {
    static constexpr void (PlayerUpgradeUI::*kAds[])() = {&PlayerUpgradeUI::AdsPlayerMoveSpeedUpButton,
                                                           &PlayerUpgradeUI::AdsPlayerCapacityUpButton,
                                                           &PlayerUpgradeUI::AdsPlayerProfitsUpButton};
    return [this, fn = kAds[row]] { (this->*fn)(); };
}

void PlayerUpgradeUI::RefreshUI() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Evaluated again on each refresh, so the highlight goes out with the first redraw after the
    // capacity level leaves 0.
    if (guideEffect) guideEffect->SetActive(gm->currentLevel == 1 && gm->playerCapacityLevel == 0);
    DrawLevel(moveSpeed, gm->playerMoveSpeedLevel);
    DrawLevel(capacity, gm->playerCapacityLevel);
    DrawLevel(profits, gm->playerProfitsLevel);
    // Stands in for all three price tables while there is no level manager, so the levels are
    // still drawn and CostAt gets an empty table instead of a null access.
    static const std::vector<int> kNone;
    Levels* levels = Levels::instance.get();
    ChangeLevelUI(moveSpeed, CostAt(levels ? levels->playerMoveSpeedUpNeed : kNone, gm->playerMoveSpeedLevel));
    ChangeLevelUI(capacity, CostAt(levels ? levels->playerCapacityUpNeed : kNone, gm->playerCapacityLevel));
    ChangeLevelUI(profits, CostAt(levels ? levels->playerProfitsUpNeed : kNone, gm->playerProfitsLevel));
}

}  // namespace game
