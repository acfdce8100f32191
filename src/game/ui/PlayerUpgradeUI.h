#pragma once
// The player's upgrade panel: move speed, carrying capacity and profits. Its highlight
// shows the beginner the capacity row in the first restaurant until it is bought once.
#include "game/ui/UpgradePanel.h"

namespace game {

class PlayerUpgradeUI : public UpgradePanel {
public:
    UpgradeItem moveSpeed;
    UpgradeItem capacity;
    UpgradeItem profits;

    static constexpr float kFirstRefreshDelay = 0.2f;

    void PlayerMoveSpeedUpButton();
    void PlayerCapacityUpButton();
    void PlayerProfitsUpButton();
    void AdsPlayerMoveSpeedUpButton();
    void AdsPlayerCapacityUpButton();
    void AdsPlayerProfitsUpButton();

    void RefreshUI() override;

    void Start() override;
    void Describe(engine::Describer& d) override;

protected:
    std::vector<UpgradeItem*> Rows() override { return {&moveSpeed, &capacity, &profits}; }
    std::function<void()> CoinPurchaseOf(size_t row) override;
    std::function<void()> AdsPurchaseOf(size_t row) override;
};

}  // namespace game
