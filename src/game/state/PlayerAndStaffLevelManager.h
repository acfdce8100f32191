#pragma once
// The price lists of the six upgrades of player and staff, and the operations that raise
// an upgrade level. The upgrade panels call an operation after they have taken the price
// (or after a rewarded advertisement); the operations themselves take no money.
//
// Each operation, while its level is below 5: raises the level, writes the save file,
// and only then applies the change (player speed, player capacity, the staff through the
// event "UpdateStaffLevel", or one more hired staff member). At level 5 it does nothing.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class GameManager;

class PlayerAndStaffLevelManager : public engine::Component {
public:
    inline static engine::Ref<PlayerAndStaffLevelManager> instance;

    static constexpr int kMaxLevel = 5;
    static constexpr const char* UpdateStaffLevel = "UpdateStaffLevel";

    // Entry L: price of raising that level from L to L + 1 (-1 advertisement only, 0 free,
    // 9999 shown as the maximum; the panels give these their meaning).
    std::vector<int> playerMoveSpeedUpNeed;
    std::vector<int> playerCapacityUpNeed;
    std::vector<int> playerProfitsUpNeed;
    std::vector<int> staffMoveSpeedUpNeed;
    std::vector<int> staffCapacityUpNeed;
    std::vector<int> staffEmployUpNeed;

    void PlayerMoveSpeedUp();
    void PlayerCapacityUp();
    void PlayerProfitsUp();
    void StaffMoveSpeedUp();
    void StaffCapacityUp();
    void StaffEmployUp();

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    // Raises `level` of the game state and saves; false (nothing done) at the top level or
    // without a game state.
    bool Raise(int GameManager::*level);
};

}  // namespace game
