// The player's and the staff's upgrade panels, and their pads.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/store/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/StaffUpgradeUI.h"
#include "game/ui/UpgradeTriggers.h"
#include "UiFakes.h"

namespace {

using engine::GameObject;
using game::GameManager;
using game::UpgradeItem;

// Builds both upgrade panels from plain objects and gives sprites readable names, so a test can
// tell a button's state by comparing strings. Levels and money live in the GameManager, prices in
// the level manager; a panel draws its rows from both and writes purchases back. Tests set those
// numbers directly, open a panel, click, and read the row and the manager again.
struct Panels {
    testsupport::TempDataDir dir;
    engine::World world;
    GameManager* gm = nullptr;
    game::PlayerAndStaffLevelManager* levels = nullptr;
    game::PlayerController* player = nullptr;
    game::PlayerUpgradeUI* playerUI = nullptr;
    game::StaffUpgradeUI* staffUI = nullptr;

    Panels() {
        world.MakeCurrent();
        // The game state stays asleep: the test sets the levels itself.
        GameObject* state = world.CreateGameObject("GameState");
        state->SetActive(false);
        gm = state->AddComponent<GameManager>();
        // The manager sits on an inactive object, so the shared instance is set by hand and reset
        // by the destructor.
        GameManager::instance = gm;
        levels = world.CreateGameObject("Levels")->AddComponent<game::PlayerAndStaffLevelManager>();
        // The index is the current level: going from level 0 to 1 costs 100, and from 4 to 5 costs
        // 500. The entry at index 5 marks the top level and is not a price.
        const std::vector<int> prices = {100, 200, 300, 400, 500, 9999};
        levels->playerMoveSpeedUpNeed = levels->playerCapacityUpNeed = levels->playerProfitsUpNeed = prices;
        levels->staffMoveSpeedUpNeed = levels->staffCapacityUpNeed = levels->staffEmployUpNeed = prices;
        GameObject* playerGo = world.CreateGameObject("Player");
        playerGo->tag = "Player";
        player = playerGo->AddComponent<game::PlayerController>();

        // The rows are passed as member pointers, so one builder can fill the differently named
        // rows of both panels.
        playerUI = MakePanel<game::PlayerUpgradeUI>("PlayerPanel", {&PlayerRows::moveSpeed, &PlayerRows::capacity,
                                                                    &PlayerRows::profits});
        staffUI = MakePanel<game::StaffUpgradeUI>("StaffPanel", {&StaffRows::moveSpeed, &StaffRows::capacity,
                                                                 &StaffRows::employ});
    }
    // The instance outlives this fixture, so it is cleared here, while the world and the manager
    // still exist.
    ~Panels() { GameManager::instance.Reset(); }

    using PlayerRows = game::PlayerUpgradeUI;
    using StaffRows = game::StaffUpgradeUI;

    engine::Image* Swatch(GameObject* parent, const char* sprite) {
        auto* image = world.CreateGameObject(sprite, parent->transform())->AddComponent<engine::Image>();
        // The sprite name is the identity that Look() compares later.
        image->sprite = sprite;
        return image;
    }
    GameObject* ButtonObject(const char* name, engine::Transform* parent) {
        GameObject* go = world.CreateGameObject(name, parent);
        // The name "start" marks a button whose look no redraw has changed.
        go->AddComponent<engine::Image>()->sprite = "start";
        go->AddComponent<engine::Button>();
        return go;
    }
    UpgradeItem MakeRow(engine::Transform* parent) {
        UpgradeItem row;
        GameObject* rowGo = world.CreateGameObject("Row", parent);
        row.levelPoint = world.CreateGameObject("Dots", rowGo->transform())->transform();
        // One dot for each level from 1 to 5; the child index is the level minus one.
        for (int i = 0; i < 5; ++i)
            world.CreateGameObject("Dot", row.levelPoint.get())->AddComponent<engine::Image>()->sprite = "dot0";
        row.adsButton = ButtonObject("Ads", rowGo->transform());
        row.moneyButton = ButtonObject("Money", rowGo->transform());
        row.forceAdsButton = ButtonObject("ForceAds", rowGo->transform());
        row.moneyText = world.CreateGameObject("Price", row.moneyButton->transform())->AddComponent<engine::Text>();
        row.arrowUp = world.CreateGameObject("Arrow", rowGo->transform());
        row.arrowUp->SetActive(false);
        return row;
    }
    template <class P>
    P* MakePanel(const char* name, std::initializer_list<UpgradeItem P::*> rows) {
        GameObject* go = world.CreateGameObject(name);
        // Deactivated before the panel component is added, so that a test decides when the panel
        // first opens.
        go->SetActive(false);
        P* panel = go->template AddComponent<P>();
        for (UpgradeItem P::*row : rows) panel->*row = MakeRow(go->transform());
        // The swatches just lend their sprites to the rows, so their parent can stay hidden.
        GameObject* looks = world.CreateGameObject("Looks", go->transform());
        looks->SetActive(false);
        panel->adsMax = Swatch(looks, "adsMax");
        panel->levelMax = Swatch(looks, "levelMax");
        panel->ableMoneyBg = Swatch(looks, "able");
        panel->disableMoneyBg = Swatch(looks, "disable");
        panel->freeBg = Swatch(looks, "free");
        panel->levelPoint0 = Swatch(looks, "dot0");
        panel->levelPoint1 = Swatch(looks, "dot1");
        panel->guideEffect = world.CreateGameObject("Guide", go->transform());
        panel->closeButton = world.CreateGameObject("Close", go->transform())->AddComponent<engine::Button>();
        return panel;
    }
    void Open(game::UpgradePanel* panel) {
        panel->gameObject()->SetActive(true);
        // Refreshes explicitly, because activating the panel alone draws the rows only some frames
        // later.
        panel->RefreshUI();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    static std::string Look(const engine::Ref<GameObject>& button) {
        return button->GetComponent<engine::Image>()->sprite;
    }
    static bool Shown(const engine::Ref<GameObject>& go) { return go->activeSelf(); }
    static bool Click(const engine::Ref<GameObject>& button) {
        return button->GetComponent<engine::Button>()->Click();
    }
};

// Covers the kinds of price entry at level 0. A positive price is affordable from the exact amount
// on, 0 is free and shows no price, and 9999 shows the maximum however much money there is. With
// -1 the row switches to the forced ad button and leaves the hidden buttons' looks and the price
// text as they were.
TEST(UpgradePanel, TheRowShowsWhatItsPriceEntryMeans) {
    struct Case {
        int cost, money;
        bool ads, coins, forced;
        const char* moneyLook;
        const char* adsLook;
        const char* price;
    };
    for (Case c : {Case{1500, 1200, true, true, false, "disable", "start", "1.5K"},
                   Case{1500, 1500, true, true, false, "able", "start", "1.5K"},
                   Case{850, 900, true, true, false, "able", "start", "850"},
                   Case{0, 0, true, true, false, "free", "start", ""},
                   Case{9999, 100000, true, true, false, "levelMax", "adsMax", ""},
                   Case{-1, 100000, false, false, true, "start", "start", "-"}}) {
        Panels p;
        p.levels->playerMoveSpeedUpNeed = {c.cost, 1, 1, 1, 1, 9999};
        p.gm->playerMoney = c.money;
        // A marker that shows whether the redraw wrote the price text.
        p.playerUI->moveSpeed.moneyText->text = "-";
        p.Open(p.playerUI);
        const UpgradeItem& row = p.playerUI->moveSpeed;
        EXPECT_EQ(Panels::Shown(row.adsButton), c.ads) << c.cost;
        EXPECT_EQ(Panels::Shown(row.moneyButton), c.coins) << c.cost;
        EXPECT_EQ(Panels::Shown(row.forceAdsButton), c.forced) << c.cost;
        EXPECT_EQ(Panels::Look(row.moneyButton), c.moneyLook) << c.cost;
        EXPECT_EQ(Panels::Look(row.adsButton), c.adsLook) << c.cost;
        EXPECT_EQ(row.moneyText->text, c.price) << c.cost;
    }
}

TEST(UpgradePanel, CoinsBuyTheLevelOnlyWhenThereAreEnough) {
    Panels p;
    p.levels->playerProfitsUpNeed = {1500, 2500, 1, 1, 1, 9999};
    p.gm->playerMoney = 1200;
    p.Open(p.playerUI);
    UpgradeItem& row = p.playerUI->profits;
    Panels::Click(row.moneyButton);
    EXPECT_EQ(p.gm->playerProfitsLevel, 0);
    EXPECT_EQ(p.gm->playerMoney, 1200);
    EXPECT_FALSE(Panels::Shown(row.arrowUp));

    // The money changes without a refresh, so the button still has its disabled look. The purchase
    // has to go by the current purse and not by what was drawn.
    p.gm->playerMoney = 1500;
    Panels::Click(row.moneyButton);
    EXPECT_EQ(p.gm->playerProfitsLevel, 1);
    EXPECT_EQ(p.gm->playerMoney, 0);
    EXPECT_EQ(game::SaveData::ReadSaveData().Slot(1)->playerProfitsLevel, 1);
    // The purchase redrew the row: one dot, the next price, too few coins for it.
    EXPECT_EQ(row.moneyText->text, "2.5K");
    EXPECT_EQ(Panels::Look(row.moneyButton), "disable");
    EXPECT_EQ(row.levelPoint->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite, "dot1");
    EXPECT_EQ(row.levelPoint->GetChild(1)->gameObject()->GetComponent<engine::Image>()->sprite, "dot0");

    EXPECT_TRUE(Panels::Shown(row.arrowUp));
    // 27 frames are 0.45 s and 33 are 0.55 s, so the arrow stays up for about half a second.
    p.Frame(27);
    EXPECT_TRUE(Panels::Shown(row.arrowUp));
    p.Frame(6);
    EXPECT_FALSE(Panels::Shown(row.arrowUp));
}

// Guards against a save in which the coins are gone but the level is missing, or the other way
// round. The price is 100, so one write must carry both the 900 coins left and level 1.
TEST(UpgradePanel, ACoinPurchaseStoresPriceAndLevelInOneWrite) {
    Panels p;
    p.gm->playerMoney = 1000;
    // Puts the starting 1000 coins in the file before the hook begins counting.
    p.gm->SaveGameData();
    p.Open(p.playerUI);
    // Every write after the first is abandoned, as a kill between two writes would.
    int writes = 0;
    engine::Files::SetBeforeRenameHook([&writes](const std::string& temp) {
        // Other files pass through uncounted, as only writes of the save data matter here.
        if (temp.find("SaveData") == std::string::npos) return true;
        return ++writes <= 1;
    });
    Panels::Click(p.playerUI->profits.moneyButton);
    // The hook refers to the local `writes`, so it must be removed before this test returns.
    engine::Files::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(writes, 1);
    game::SaveData saved = game::SaveData::ReadSaveData();
    EXPECT_EQ(saved.playerMoney, 900);
    EXPECT_EQ(saved.Slot(1)->playerProfitsLevel, 1);
}

TEST(UpgradePanel, AFreeLevelIsBoughtWithNoCoins) {
    Panels p;
    p.levels->playerMoveSpeedUpNeed = {0, 100, 1, 1, 1, 9999};
    p.Open(p.playerUI);
    Panels::Click(p.playerUI->moveSpeed.moneyButton);
    EXPECT_EQ(p.gm->playerMoveSpeedLevel, 1);
    EXPECT_EQ(p.gm->playerMoney, 0);
}

// An entry of -1 is not a price. Compared as a number, 50 coins would cover it and the purchase
// would even add a coin, so the coin path must turn it down first.
TEST(UpgradePanel, AnAdOnlyLevelIsSoldByTheForcedAdButtonAndNeverForCoins) {
    Panels p;
    uitest::FakeAds ads;
    p.levels->playerCapacityUpNeed = {-1, 100, 1, 1, 1, 9999};
    p.gm->playerMoney = 50;
    p.Open(p.playerUI);
    // Called directly because the coin button is hidden for this entry.
    p.playerUI->PlayerCapacityUpButton();
    EXPECT_EQ(p.gm->playerCapacityLevel, 0);
    EXPECT_EQ(p.gm->playerMoney, 50);

    ads.grant = false;
    EXPECT_TRUE(Panels::Click(p.playerUI->capacity.forceAdsButton));
    EXPECT_EQ(p.gm->playerCapacityLevel, 0);
    ads.grant = true;
    Panels::Click(p.playerUI->capacity.forceAdsButton);
    EXPECT_EQ(p.gm->playerCapacityLevel, 1);
    EXPECT_EQ(p.gm->playerMoney, 50);
    // The refused video was asked for as well, so there are two requests but just one level
    // gained.
    EXPECT_EQ(ads.asked, (std::vector<sdk::RewardType>{sdk::RewardType::Upgrade, sdk::RewardType::Upgrade}));
    EXPECT_TRUE(Panels::Shown(p.playerUI->capacity.arrowUp));
    EXPECT_FALSE(Panels::Shown(p.playerUI->capacity.forceAdsButton)) << "the next entry is a price";
}

// 100000 coins exceed even the 9999 in the table, so a plain comparison of money and price would
// sell another level. The ad button must not request a video either.
TEST(UpgradePanel, AtTheTopLevelNeitherButtonChangesAnything) {
    Panels p;
    uitest::FakeAds ads;
    p.gm->playerMoveSpeedLevel = 5;
    p.gm->playerMoney = 100000;
    p.Open(p.playerUI);
    const UpgradeItem& row = p.playerUI->moveSpeed;
    EXPECT_EQ(Panels::Look(row.moneyButton), "levelMax");
    EXPECT_EQ(Panels::Look(row.adsButton), "adsMax");
    EXPECT_EQ(row.moneyText->text, "");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row.levelPoint->GetChild(i)->gameObject()->GetComponent<engine::Image>()->sprite, "dot1");
    Panels::Click(row.moneyButton);
    Panels::Click(row.adsButton);
    EXPECT_EQ(p.gm->playerMoveSpeedLevel, 5);
    EXPECT_EQ(p.gm->playerMoney, 100000);
    EXPECT_TRUE(ads.asked.empty());
}

// Level 1 points past the end of a list with one entry. It has to be treated as the top level and
// not read out of range.
TEST(UpgradePanel, AShortPriceListShowsTheMaximumAndSellsNothing) {
    Panels p;
    p.levels->playerProfitsUpNeed = {100};
    p.gm->playerProfitsLevel = 1;
    p.gm->playerMoney = 100000;
    p.Open(p.playerUI);
    EXPECT_EQ(Panels::Look(p.playerUI->profits.moneyButton), "levelMax");
    Panels::Click(p.playerUI->profits.moneyButton);
    EXPECT_EQ(p.gm->playerProfitsLevel, 1);
    EXPECT_EQ(p.gm->playerMoney, 100000);
}

// The highlight needs both conditions: restaurant 1 and no capacity level bought yet. The last
// part buys that level with exactly 100 coins and expects the redraw to remove the highlight.
TEST(UpgradePanel, CapacityHighlightInTheFirstRestaurantUntilItIsBought) {
    struct Case {
        int restaurant, capacity;
        bool guide;
    };
    for (Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}}) {
        Panels p;
        p.gm->currentLevel = c.restaurant;
        p.gm->playerCapacityLevel = c.capacity;
        p.Open(p.playerUI);
        EXPECT_EQ(Panels::Shown(p.playerUI->guideEffect), c.guide) << c.restaurant << " " << c.capacity;
    }
    Panels p;
    p.gm->playerMoney = 100;
    p.Open(p.playerUI);
    Panels::Click(p.playerUI->capacity.moneyButton);
    EXPECT_FALSE(Panels::Shown(p.playerUI->guideEffect));
}

TEST(UpgradePanel, PlayerPanelRedrawsItselfShortlyAfterItFirstOpens) {
    Panels p;
    p.gm->playerMoney = 5000;
    // Activated without the RefreshUI() of Open(), so the price can come from nothing but the
    // panel's own delayed redraw.
    p.playerUI->gameObject()->SetActive(true);
    // After 10 frames (0.17 s) the text is still empty; after 14 (0.23 s) it is drawn.
    p.Frame(10);
    EXPECT_EQ(p.playerUI->moveSpeed.moneyText->text, "");
    p.Frame(4);
    EXPECT_EQ(p.playerUI->moveSpeed.moneyText->text, "100");
}

// Until someone is hired, the speed and capacity rows show their prices but look disabled, and
// neither coins nor ads buy anything. 10000 coins rule out a lack of money as the cause.
TEST(UpgradePanel, StaffSpeedAndCapacityWaitForTheFirstHire) {
    Panels p;
    uitest::FakeAds ads;
    p.gm->playerMoney = 10000;
    p.Open(p.staffUI);
    EXPECT_TRUE(Panels::Shown(p.staffUI->guideEffect));
    for (UpgradeItem* row : {&p.staffUI->moveSpeed, &p.staffUI->capacity}) {
        EXPECT_EQ(Panels::Look(row->moneyButton), "disable");
        EXPECT_EQ(row->moneyText->text, "100");
        Panels::Click(row->moneyButton);
        Panels::Click(row->adsButton);
    }
    EXPECT_EQ(p.gm->staffMoveSpeedLevel, 0);
    EXPECT_EQ(p.gm->staffCapacityLevel, 0);
    EXPECT_EQ(p.gm->playerMoney, 10000);
    EXPECT_TRUE(ads.asked.empty());
    EXPECT_EQ(Panels::Look(p.staffUI->employ.moneyButton), "able");

    Panels::Click(p.staffUI->employ.moneyButton);
    EXPECT_EQ(p.gm->staffEmployLevel, 1);
    EXPECT_FALSE(Panels::Shown(p.staffUI->guideEffect));
    // The hire has to redraw the other rows too, as their state depends on the employ level.
    EXPECT_EQ(Panels::Look(p.staffUI->moveSpeed.moneyButton), "able");
    Panels::Click(p.staffUI->moveSpeed.moneyButton);
    Panels::Click(p.staffUI->capacity.adsButton);
    EXPECT_EQ(p.gm->staffMoveSpeedLevel, 1);
    EXPECT_EQ(p.gm->staffCapacityLevel, 1);
    // Coins paid for the hire and the speed level; the capacity level came from an ad and cost
    // none.
    EXPECT_EQ(p.gm->playerMoney, 10000 - 100 - 100);
}

TEST(UpgradePads, ThePlayerSteppingOnAPadOpensItsPanelAndSteppingOffClosesIt) {
    Panels p;
    p.gm->playerMoney = 150;
    auto* playerPad = p.world.CreateGameObject("PlayerPad")->AddComponent<game::PlayerUpgradeTrigger>();
    auto* staffPad = p.world.CreateGameObject("StaffPad")->AddComponent<game::StaffUpgradeTrigger>();
    playerPad->playerUpUI = p.playerUI;
    staffPad->staffUpUI = p.staffUI;
    // Both pads are on active objects and have registered themselves by now, without a frame being
    // stepped.
    EXPECT_EQ(game::PlayerUpgradeTrigger::Instance.get(), playerPad);
    EXPECT_EQ(game::StaffUpgradeTrigger::Instance.get(), staffPad);
    auto* body = p.player->gameObject()->AddComponent<engine::SphereCollider>();
    GameObject* worker = p.world.CreateGameObject("Worker");
    worker->tag = "Worker";
    auto* other = worker->AddComponent<engine::SphereCollider>();

    // The trigger methods are called directly, so no physics step is involved. A collider without
    // the player's tag must not open the panel.
    playerPad->OnTriggerEnter(*other);
    EXPECT_FALSE(p.playerUI->gameObject()->activeSelf());
    playerPad->OnTriggerEnter(*body);
    EXPECT_TRUE(p.playerUI->gameObject()->activeSelf());
    EXPECT_EQ(p.playerUI->moveSpeed.moneyText->text, "100");
    EXPECT_TRUE(p.player->isMove) << "an open panel does not stop the player";
    staffPad->OnTriggerEnter(*body);
    EXPECT_TRUE(p.staffUI->gameObject()->activeSelf());

    // Money that came in while the panel was open shows at the next refresh, here the exit.
    Panels::Click(p.playerUI->moveSpeed.moneyButton);
    EXPECT_TRUE(Panels::Shown(p.playerUI->moveSpeed.arrowUp));
    // No frame passes after the purchase, so the arrow's own timer cannot have hidden it; leaving
    // the pad has to do so. The exit also redraws the row, now at level 1 with the next price of
    // 200.
    playerPad->OnTriggerExit(*body);
    EXPECT_FALSE(p.playerUI->gameObject()->activeSelf());
    EXPECT_FALSE(Panels::Shown(p.playerUI->moveSpeed.arrowUp)) << "no arrow left up for the next visit";
    EXPECT_EQ(p.playerUI->moveSpeed.moneyText->text, "200");

    // Held by hand so that the close button can be seen to release the player.
    p.player->isMove = false;
    p.staffUI->closeButton->Click();
    EXPECT_FALSE(p.staffUI->gameObject()->activeSelf());
    EXPECT_TRUE(p.player->isMove);
}

}  // namespace
