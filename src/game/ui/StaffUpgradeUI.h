#pragma once
// The staff's upgrade panel: move speed, carrying capacity and hiring. Speed and capacity
// are not sold before the first staff member is hired; the panel shows them disabled.
#include "game/ui/UpgradePanel.h"

namespace game {

class StaffUpgradeUI : public UpgradePanel {
public:
    UpgradeItem moveSpeed;
    UpgradeItem capacity;
    UpgradeItem employ;

    void StaffMoveSpeedUpButton();
    void StaffCapacityUpButton();
    void StaffEmployUpButton();
    void AdsStaffMoveSpeedUpButton();
    void AdsStaffCapacityUpButton();
    void AdsStaffEmployUpButton();

    void RefreshUI() override;

    void Describe(engine::Describer& d) override;

protected:
    std::vector<UpgradeItem*> Rows() override { return {&moveSpeed, &capacity, &employ}; }
    std::function<void()> CoinPurchaseOf(size_t row) override;
    std::function<void()> AdsPurchaseOf(size_t row) override;

private:
    // Speed and capacity need someone to apply to.
    static bool AnyoneHired();
};

}  // namespace game
