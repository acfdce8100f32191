// A greyed coin button in the HUD's upgrade panels says why on its row: too few coins, no
// staff hired yet, or the top level; a button that sells says nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/TempDataDir.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/StaffUpgradeUI.h"

namespace {

using engine::GameObject;
using game::UpgradeItem;
using game::UpgradePanel;

// Puts the HUD's two upgrade panels over a game state with known prices, so that the coins and
// levels a test sets decide which reason each row must show. Tests write those numbers straight
// into the GameManager, which does not redraw anything by itself, then open or refresh a panel and
// read the row's reason text and button sprite. Buying through the panel's own handler is the
// other route, and that one redraws the rows itself.
struct Hud {
    testsupport::TempDataDir dir;
    engine::World world;
    game::GameManager* gm = nullptr;
    game::PlayerUpgradeUI* player = nullptr;
    game::StaffUpgradeUI* staff = nullptr;

    Hud() {
        game::GameSession::Start(world);
        GameObject* state = world.CreateGameObject("GameManager");
        gm = state->AddComponent<game::GameManager>();
        auto* levels = state->AddComponent<game::PlayerAndStaffLevelManager>();
        // The current level picks the price: level 0 costs 100 and level 1 costs 200, so 150 coins
        // are too few at level 1. All six upgrades share the list, so one amount of money means
        // the same on each row. Level 5 is the top.
        const std::vector<int> prices = {100, 200, 300, 400, 500, 9999};
        levels->playerMoveSpeedUpNeed = levels->playerCapacityUpNeed = levels->playerProfitsUpNeed = prices;
        levels->staffMoveSpeedUpNeed = levels->staffCapacityUpNeed = levels->staffEmployUpNeed = prices;
        world.CreateGameObject("AudioManager")->AddComponent<game::AudioManager>();
        GameObject* root = engine::Prefabs::Instantiate("Prefabs/UI/HUD");
        EXPECT_NE(root, nullptr) << engine::Prefabs::LastError();
        // Leaves both panels null, which the tests check before they use them.
        if (!root) return;
        world.Step(1.f / 60.f);
        world.Step(1.f / 60.f);
        player = root->transform()->Find("PlayerUpgradePanel")->gameObject()->GetComponent<game::PlayerUpgradeUI>();
        staff = root->transform()->Find("StaffUpgradePanel")->gameObject()->GetComponent<game::StaffUpgradeUI>();
    }
    // The refresh is called outright, so the rows show the numbers set just before.
    void Open(UpgradePanel* panel) {
        panel->gameObject()->SetActive(true);
        panel->RefreshUI();
    }
    // An empty text means that the button sells.
    static std::string Reason(const UpgradeItem& row) { return row.reasonText->text; }
    static std::string Look(const UpgradeItem& row) {
        return row.moneyButton->GetComponent<engine::Image>()->sprite;
    }
};

TEST(UpgradeReason, AGreyedCoinButtonSaysWhyAndASellingOneSaysNothing) {
    struct Case {
        const char* what;
        int money, speedLevel, employLevel;
        const char* playerSpeed;  // the player's move-speed row
        const char* staffSpeed;   // the staff's move-speed row
        const char* staffEmploy;  // the staff's hiring row
    };
    // The cases fix which reason wins when several apply. With 50 coins and nobody hired, the
    // staff's speed row asks for a hire although 50 is also below the price of 100, while the
    // hiring row, which can't ask for a hire, speaks of the coins. At the top level 100000 coins
    // would cover any price, so only the level can grey the button.
    for (Case c : {Case{"coins for everything, one hired", 1000, 1, 1, "", "", ""},
                   Case{"too few coins", 150, 1, 1, UpgradePanel::kNotEnoughMoney, UpgradePanel::kNotEnoughMoney,
                        UpgradePanel::kNotEnoughMoney},
                   Case{"nobody hired, coins enough", 1000, 0, 0, "", UpgradePanel::kHireFirst, ""},
                   Case{"nobody hired and too few coins", 50, 0, 0, UpgradePanel::kNotEnoughMoney,
                        UpgradePanel::kHireFirst, UpgradePanel::kNotEnoughMoney},
                   Case{"top level", 100000, 5, 5, UpgradePanel::kMaxReason, UpgradePanel::kMaxReason,
                        UpgradePanel::kMaxReason}}) {
        Hud h;
        ASSERT_NE(h.player, nullptr);
        ASSERT_NE(h.staff, nullptr);
        h.gm->playerMoney = c.money;
        h.gm->playerMoveSpeedLevel = c.speedLevel;
        h.gm->staffMoveSpeedLevel = h.gm->staffCapacityLevel = c.speedLevel;
        h.gm->staffEmployLevel = c.employLevel;
        h.Open(h.player);
        h.Open(h.staff);
        EXPECT_EQ(Hud::Reason(h.player->moveSpeed), c.playerSpeed) << c.what;
        EXPECT_EQ(Hud::Reason(h.staff->moveSpeed), c.staffSpeed) << c.what;
        // Capacity has the same level and prices as move speed, so both rows must agree. With
        // nobody hired the reason is spelled out, so the two can't be wrong together.
        EXPECT_EQ(Hud::Reason(h.staff->capacity), c.employLevel == 0 ? UpgradePanel::kHireFirst
                                                                      : Hud::Reason(h.staff->moveSpeed))
            << c.what;
        EXPECT_EQ(Hud::Reason(h.staff->employ), c.staffEmploy) << c.what;
        // A greyed button carries its reason; the greyed look and the line go together.
        if (std::string(c.staffSpeed) == UpgradePanel::kHireFirst ||
            std::string(c.staffSpeed) == UpgradePanel::kNotEnoughMoney) {
            EXPECT_EQ(Hud::Look(h.staff->moveSpeed), h.staff->disableMoneyBg->sprite) << c.what;
        }
    }
}

TEST(UpgradeReason, TheReasonGoesOnceTheButtonCanSell) {
    Hud h;
    ASSERT_NE(h.staff, nullptr);
    h.gm->playerMoney = 1000;
    h.Open(h.staff);
    EXPECT_EQ(Hud::Reason(h.staff->moveSpeed), UpgradePanel::kHireFirst);
    // No refresh follows, so the purchase itself has to clear the reason on the other rows. The
    // first hire costs 100 of the 1000 coins, which leaves enough for the speed upgrade.
    h.staff->StaffEmployUpButton();
    EXPECT_EQ(h.gm->staffEmployLevel, 1);
    EXPECT_EQ(Hud::Reason(h.staff->moveSpeed), "");
    h.gm->playerMoney = 10;
    // Needed because the coins were written directly. Speed is still at level 0, so 10 coins fall
    // short of 100.
    h.staff->RefreshUI();
    EXPECT_EQ(Hud::Reason(h.staff->moveSpeed), UpgradePanel::kNotEnoughMoney);
}

}  // namespace
