/*
 * Ties the staff upgrades to the purchase and drawing code inherited from UpgradePanel, with
 * hiring as the condition for the other two. The move speed and capacity methods pass
 * AnyoneHired() along with their level and step, while the employ methods pass no condition.
 * RefreshUI shows the same rule by greying those two rows as long as the employ level is 0.
 */
#include "game/ui/StaffUpgradeUI.h"

#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"

namespace game {

using Levels = PlayerAndStaffLevelManager;

void StaffUpgradeUI::Describe(engine::Describer& d) {
    d("moveSpeed", moveSpeed)("capacity", capacity)("employ", employ);
    DescribeLooks(d);
}

bool StaffUpgradeUI::AnyoneHired() {
    GameManager* gm = GameManager::instance.get();
    // Without a GameManager nobody counts as hired, so the two dependent upgrades get false as
    // their condition.
    return gm && gm->staffEmployLevel != 0;
}

void StaffUpgradeUI::StaffMoveSpeedUpButton() {
    // The condition is worked out at the moment of the click, so a hire made since the last redraw
    // already counts.
    CoinPurchase(moveSpeed, &GameManager::staffMoveSpeedLevel, &Levels::staffMoveSpeedUpNeed,
                 &Levels::StaffMoveSpeedUp, AnyoneHired());
}

void StaffUpgradeUI::StaffCapacityUpButton() {
    CoinPurchase(capacity, &GameManager::staffCapacityLevel, &Levels::staffCapacityUpNeed, &Levels::StaffCapacityUp,
                 AnyoneHired());
}

void StaffUpgradeUI::StaffEmployUpButton() {
    // No condition here: this purchase is what lifts the employ level off 0, and tying it to
    // AnyoneHired() would lock all three rows for good.
    CoinPurchase(employ, &GameManager::staffEmployLevel, &Levels::staffEmployUpNeed, &Levels::StaffEmployUp);
}

void StaffUpgradeUI::AdsStaffMoveSpeedUpButton() {
    AdsPurchase(moveSpeed, &GameManager::staffMoveSpeedLevel, &Levels::StaffMoveSpeedUp, AnyoneHired());
}

void StaffUpgradeUI::AdsStaffCapacityUpButton() {
    AdsPurchase(capacity, &GameManager::staffCapacityLevel, &Levels::StaffCapacityUp, AnyoneHired());
}

void StaffUpgradeUI::AdsStaffEmployUpButton() {
    AdsPurchase(employ, &GameManager::staffEmployLevel, &Levels::StaffEmployUp);
}

std::function<void()> StaffUpgradeUI::CoinPurchaseOf(size_t row) {
    // Index order as in the panel's rows: 0 move speed, 1 capacity, 2 employ. The video table
    // below must keep the same order, or a row's two buttons would raise different upgrades.
    static constexpr void (StaffUpgradeUI::*kCoin[])() = {&StaffUpgradeUI::StaffMoveSpeedUpButton,
                                                           &StaffUpgradeUI::StaffCapacityUpButton,
                                                           &StaffUpgradeUI::StaffEmployUpButton};
    return [this, fn = kCoin[row]] { (this->*fn)(); };
}

std::function<void()> StaffUpgradeUI::AdsPurchaseOf(size_t row) {
    static constexpr void (StaffUpgradeUI::*kAds[])() = {&StaffUpgradeUI::AdsStaffMoveSpeedUpButton,
                                                          &StaffUpgradeUI::AdsStaffCapacityUpButton,
                                                          &StaffUpgradeUI::AdsStaffEmployUpButton};
    return [this, fn = kAds[row]] { (this->*fn)(); };
}

void StaffUpgradeUI::RefreshUI() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The highlight and the greying further down hang on the same employ level, so the first hire
    // ends both at the next redraw.
    if (guideEffect) guideEffect->SetActive(gm->currentLevel == 1 && gm->staffEmployLevel == 0);
    DrawLevel(moveSpeed, gm->staffMoveSpeedLevel);
    DrawLevel(capacity, gm->staffCapacityLevel);
    DrawLevel(employ, gm->staffEmployLevel);
    static const std::vector<int> kNone;
    Levels* levels = Levels::instance.get();
    ChangeLevelUI(moveSpeed, CostAt(levels ? levels->staffMoveSpeedUpNeed : kNone, gm->staffMoveSpeedLevel));
    ChangeLevelUI(capacity, CostAt(levels ? levels->staffCapacityUpNeed : kNone, gm->staffCapacityLevel));
    ChangeLevelUI(employ, CostAt(levels ? levels->staffEmployUpNeed : kNone, gm->staffEmployLevel));
    // Comes after the rows are drawn, so the grey look is applied on top of their normal state.
    // The employ row is left out, as it is the way forward.
    if (gm->staffEmployLevel == 0) {
        Grey(moveSpeed, kHireFirst);
        Grey(capacity, kHireFirst);
    }
}

}  // namespace game
