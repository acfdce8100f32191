// The offline-earnings popup: the offer, the claim button's delay, claiming, and the
// doubled reward of a video.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/ui/OffLineRewardUI.h"
#include "sdk/ads/RewardedAds.h"
#include "support/GameFakes.h"

namespace {

using game::OffLineRewardUI;
using game::SaveData;

using testsupport::FakeAds;

// Sets up a closed popup over a save file and a fake ad gateway, then drives it through offering,
// claiming and the video reward. Init opens the offer; from there either Claim or a granted video
// pays it and closes the popup. Payments are checked by reading the save file again, so they must
// have been written out and not just held in memory. Most tests use 30 minutes away and 40 in the
// purse, for which the offer is 70.
struct Popup {
    testsupport::TempDataDir dir;
    engine::World world;
    FakeAds ads;
    game::GameManager* gm = nullptr;
    OffLineRewardUI* ui = nullptr;

    // Restaurant 1 with `seconds` collected and `money` in the purse.
    explicit Popup(int seconds, int money = 40) {
        game::GameSession::Start(world);
        // The gateway is held as a plain pointer to a member of this struct, so the destructor has
        // to clear it before that member goes.
        sdk::IRewardedAds::SetPlain(&ads);
        SaveData d;
        d.playerMoney = money;
        d.level1.saveNodes.emplace();
        d.level1.offlineTime = seconds;
        SaveData::WriteSaveData(d);
        gm = world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
        // The same sum goes into the manager and the file, so both start from one balance.
        gm->playerMoney = money;
        auto* go = world.CreateGameObject("OffLineRewardUI");
        // Inactive before the component is added, so the popup counts as open only once Init has
        // shown it.
        go->SetActive(false);
        ui = go->AddComponent<OffLineRewardUI>();
        ui->moneyText = world.CreateGameObject("Money", go->transform())->AddComponent<engine::Text>();
        ui->adsButton = world.CreateGameObject("Ads", go->transform())->AddComponent<engine::Button>();
        ui->claimButton = world.CreateGameObject("Claim", go->transform())->AddComponent<engine::Button>();
    }
    ~Popup() { sdk::IRewardedAds::SetPlain(nullptr); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    bool Open() const { return ui->gameObject()->activeSelf(); }
    bool ClaimShown() const { return ui->claimButton->gameObject()->activeSelf(); }
    // Reads the file anew on each call; a copy kept from before a payment would be stale.
    static SaveData File() { return SaveData::ReadSaveData(); }
};

}  // namespace

TEST(OffLineRewardUI, FormatMoneyNumber) {
    struct Case {
        int v;
        const char* text;
    };
    // Below 1000 the number stays plain; above it, two decimals at most, without trailing zeros,
    // so 1999 becomes 2K. Ties do not all go one way: 1235 gives 1.24K but 2665 gives 2.66K, and
    // plain half-up rounding would fail here. There is no unit above K, even for the largest int.
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1K"}, Case{1500, "1.5K"}, Case{1234, "1.23K"},
                   Case{1235, "1.24K"}, Case{1245, "1.25K"}, Case{1015, "1.01K"}, Case{2665, "2.66K"},
                   Case{2675, "2.68K"}, Case{1999, "2K"}, Case{123456, "123.46K"},
                   Case{2147483647, "2147483.65K"}})
        EXPECT_EQ(OffLineRewardUI::FormatMoneyNumber(c.v), c.text) << c.v;
}

TEST(OffLineRewardUI, InitShowsTheOfferAndTheClaimButtonTwoSecondsLater) {
    Popup p(30 * 60);
    p.ui->Init();
    EXPECT_TRUE(p.Open());
    EXPECT_EQ(p.ui->money, 70);
    EXPECT_EQ(p.ui->moneyText->text, "70");
    EXPECT_FALSE(p.ClaimShown());
    // 118 frames are 1.97 s and the three after them reach 2.02 s, on either side of the
    // two-second delay.
    p.Frame(118);
    EXPECT_FALSE(p.ClaimShown());
    p.Frame(3);
    EXPECT_TRUE(p.ClaimShown());
}

TEST(OffLineRewardUI, ClaimPaysTheOfferOnce) {
    Popup p(30 * 60);
    p.ui->Init();
    p.Frame(125);
    EXPECT_TRUE(p.ui->claimButton->Click());
    EXPECT_FALSE(p.Open());
    // 40 in the purse plus the offer of 70. The collected time is cleared with the payment, so it
    // cannot be offered again.
    EXPECT_EQ(p.File().playerMoney, 110);
    EXPECT_EQ(p.File().level1.offlineTime, 0);
    p.ui->Claim();  // a stray second call
    EXPECT_EQ(p.File().playerMoney, 110);
}

TEST(OffLineRewardUI, TheVideoPaysTwiceTheOffer) {
    Popup p(30 * 60);
    p.ui->Init();
    // The video button works at once, without the claim button's delay.
    EXPECT_TRUE(p.ui->adsButton->Click());
    ASSERT_EQ(p.ads.asked.size(), 1u);
    EXPECT_EQ(p.ads.asked[0], sdk::RewardType::DoubleMoney);
    // This fake does not answer within the click; the reward arrives when the test calls Grant.
    p.ads.Grant();
    EXPECT_FALSE(p.Open());
    EXPECT_EQ(p.File().playerMoney, 40 + 140);
    EXPECT_EQ(p.File().level1.offlineTime, 0);
}

TEST(OffLineRewardUI, ClaimWhileTheVideoShowsDoesNotPayTwice) {
    Popup p(30 * 60);
    p.ui->Init();
    p.Frame(125);
    p.ui->adsButton->Click();
    // A stopped clock is what keeps the reward pending: frames still run, but both buttons stay
    // locked.
    p.world.time.timeScale = 0;  // the video covers the game
    p.Frame(5);
    EXPECT_FALSE(p.ui->claimButton->IsClickable());
    EXPECT_FALSE(p.ui->adsButton->IsClickable());
    EXPECT_FALSE(p.ui->claimButton->Click());
    p.ui->Claim();  // even called directly, nothing is paid while the reward is pending
    EXPECT_EQ(p.File().playerMoney, 40);
    p.world.time.timeScale = 1;
    p.ads.Grant();
    EXPECT_EQ(p.File().playerMoney, 40 + 140);
    // The granted video has used up the offer, so a further claim adds nothing to the 180.
    p.ui->Claim();
    EXPECT_EQ(p.File().playerMoney, 40 + 140);
}

TEST(OffLineRewardUI, ARewardAfterTheOfferClosedPaysNothing) {
    Popup p(30 * 60);
    p.ui->Init();
    p.Frame(125);
    p.ui->adsButton->Click();
    // With the clock running again, these frames end the pending state and free the claim button.
    p.Frame(2);  // the video was closed early: the clock runs and no reward came
    EXPECT_FALSE(p.ui->IsRewardPending());
    EXPECT_TRUE(p.ui->claimButton->Click());
    EXPECT_EQ(p.File().playerMoney, 110);
    // The claim has already closed the offer, so the balance stays at 40 + 70.
    p.ads.Grant();  // a late reward of the abandoned video
    EXPECT_EQ(p.File().playerMoney, 110);
}

TEST(OffLineRewardUI, WithoutAnAdGatewayTheOfferStaysOpen) {
    Popup p(30 * 60);
    // Removes the gateway that the fixture has just installed.
    sdk::IRewardedAds::SetPlain(nullptr);
    p.ui->Init();
    p.ui->adsButton->Click();
    EXPECT_TRUE(p.Open());
    // A request that could not be made must not count as pending, since a pending reward blocks
    // claiming.
    EXPECT_FALSE(p.ui->IsRewardPending());
    EXPECT_EQ(p.File().playerMoney, 40);
}
