// Unlock pads: spending money, labels, advertisement mode.
#include "StationFixture.h"

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/input/Joystick.h"
#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/stations/MoneyFollowPlayer.h"
#include "sdk/ads/RewardedAds.h"
#include "support/GameFakes.h"

namespace stationtest {
namespace {

using testsupport::FakeAds;

// A restaurant whose door is on sale for `price` and a player holding `money`.
struct DoorPad {
    StationWorld w;
    StageNode* door;
    Area* pad;
    DoorPad(int price, int money) {
        // The save must exist before the first frame, since that frame restores the restaurant
        // from it. The pad is looked up only afterwards.
        w.WriteSave(money, {});
        door = w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {price});
        w.Frame();
        pad = StationWorld::Pad(door);
    }
    // Frames until the door is bought (or `limit` frames passed).
    int FramesToBuy(int limit = 2000) {
        // The limit keeps a pad that never sells from hanging the test: 2000 frames are about 33
        // s, well beyond the longest expected time of 10.7 s.
        int frames = 0;
        while (door->currentLevel == 0 && frames < limit) {
            w.Frame();
            ++frames;
        }
        return frames;
    }
};

TEST(AreaSpending, PricesArePaidAtTheTabledRateAtSixtyFramesPerSecond) {
    struct Case {
        int price;
        float seconds;
    };
    // The times follow from the intervals in AreaRate. A price of 100 takes 50 x 0.007 s + 50 x
    // 0.008 s = 0.75 s. A price of 3000 takes 2700 x 0.0005 s = 1.35 s down to 300, then 0.5 s +
    // 0.6 s + 0.75 s, which makes 3.2 s.
    for (Case c : {Case{100, 0.75f}, Case{3000, 3.2f}, Case{32000, 7.8f}, Case{100000, 10.7f}}) {
        DoorPad p(c.price, 10'000'000);
        p.w.SettleOn(p.pad);
        float seconds = static_cast<float>(p.FramesToBuy()) * kFrame;
        EXPECT_NEAR(seconds, c.seconds, 0.06f) << "price " << c.price;
        // Large prices are paid in steps of several units, so this checks that the last step does
        // not overshoot the price.
        EXPECT_EQ(p.w.gm->playerMoney, 10'000'000 - c.price);
        EXPECT_EQ(p.door->spentMoney, 0);
    }
}

TEST(AreaSpending, FirstFrameOfALargePriceAndARemainderOfOne) {
    {
        DoorPad p(100000, 1'000'000);
        p.w.SettleOn(p.pad);
        p.w.Frame();
        EXPECT_EQ(p.door->spentMoney, 651);
        EXPECT_EQ(p.w.gm->playerMoney, 1'000'000 - 651);
        EXPECT_EQ(p.pad->moneyText->text, "99.3K");
        EXPECT_TRUE(p.pad->animBool);
    }
    {
        DoorPad p(100, 1000);
        // Writing the field directly leaves 100 - 99 = 1 to pay. The purchase takes that single
        // unit and not the whole price, hence 999 below.
        p.door->spentMoney = 99;
        p.w.SettleOn(p.pad);
        p.w.Frame();
        EXPECT_EQ(p.door->currentLevel, 1);
        EXPECT_EQ(p.w.gm->playerMoney, 999);
        // The player still stands on the pad; the purchase itself ends the spending.
        EXPECT_FALSE(p.pad->isSpend);
        EXPECT_FALSE(p.pad->animBool);
    }
}

TEST(AreaSpending, RunningOutOfMoneyKeepsTheProgressAndReenteringGoesOn) {
    DoorPad p(100, 30);
    p.w.SettleOn(p.pad);
    p.w.Frame(120);
    EXPECT_EQ(p.w.gm->playerMoney, 0);
    EXPECT_EQ(p.door->spentMoney, 30);
    EXPECT_EQ(p.door->currentLevel, 0);
    EXPECT_FALSE(p.pad->animBool);
    EXPECT_EQ(p.pad->moneyText->text, "70");
    // The bar shows the paid share: 30 of 100 gives 0.3 of its full height.
    EXPECT_FLOAT_EQ(p.pad->slide->localScale().y, 0.3f * Area::kSlideHeight);
    game::SaveData saved = game::SaveData::ReadSaveData();
    // This guards front() below. Money paid towards an unfinished level is in the save file too,
    // so it survives a restart.
    ASSERT_TRUE(saved.level1.saveNodes && saved.level1.saveNodes->size() == 1);
    EXPECT_EQ(saved.level1.saveNodes->front().spentMoney, 30);

    // The player fetches money and comes back.
    p.w.Leave(p.pad);
    p.w.gm->AddMoney(100);
    p.w.Frame(30);
    EXPECT_EQ(p.door->spentMoney, 30);
    p.w.SettleOn(p.pad);
    // The remaining 70 take 20 x 0.007 s + 50 x 0.008 s = 0.54 s.
    EXPECT_EQ(p.FramesToBuy(), 32);
    EXPECT_EQ(p.w.gm->playerMoney, 30);
}

// Releases the joystick however the test ends.
struct StickHeld {
    explicit StickHeld(engine::Vector2 d) { engine::Joystick::Set(d); }
    ~StickHeld() { engine::Joystick::Release(); }
};

TEST(AreaSpending, SpendingStartsOnlyOnceThePlayerLetsGoOfTheStick) {
    DoorPad p(100, 1000);
    // The callbacks are called by hand to separate entering from staying. Entering notes the
    // player in firstTrigger; spending waits for OnTriggerStay with the stick at rest.
    p.pad->OnTriggerEnter(*p.w.playerCollider);
    p.w.Frame(10);
    EXPECT_EQ(p.door->spentMoney, 0);
    EXPECT_TRUE(p.pad->firstTrigger);
    {
        StickHeld held({0.f, 0.001f});
        for (int i = 0; i < 10; ++i) {
            p.pad->OnTriggerStay(*p.w.playerCollider);
            p.w.Frame();
        }
        EXPECT_EQ(p.door->spentMoney, 0);
        EXPECT_FALSE(p.pad->isSpend);
    }
    // One stay call with the stick released is enough to start, and the spending then runs on by
    // itself. Ten frames pay some 23 units at 0.007 s each, so the price is not reached and
    // spentMoney is not reset.
    p.pad->OnTriggerStay(*p.w.playerCollider);
    p.w.Frame(10);
    int spent = p.door->spentMoney;
    EXPECT_GT(spent, 0);
    p.w.Leave(p.pad);
    p.w.Frame(10);
    EXPECT_EQ(p.door->spentMoney, spent);
    // A non-player in the volume changes nothing.
    engine::GameObject* other = p.w.world.CreateGameObject("Worker");
    other->tag = "Worker";
    auto* col = other->AddComponent<engine::SphereCollider>();
    p.pad->OnTriggerEnter(*col);
    p.pad->OnTriggerStay(*col);
    p.w.Frame(10);
    EXPECT_EQ(p.door->spentMoney, spent);
}

TEST(AreaSpending, BillsFlyEveryFifthOfASecondWithARisingTone) {
    DoorPad p(3000, 100000);
    engine::GameObject* bill = p.w.world.CreateGameObject("Bill");
    p.w.stages->moneyPrefab = bill;
    engine::AudioSource* tone = p.w.audio->levelUpAuidoSorce;
    EXPECT_FLOAT_EQ(tone->pitch, p.pad->startTone);
    p.w.SettleOn(p.pad);
    p.w.Frame(13);  // 0.2 s passed: the first bill
    EXPECT_EQ(tone->playCount(), 1);
    EXPECT_NEAR(tone->pitch, p.pad->startTone + 0.2f, 1e-5f);
    // This brings the count to frame 60. With the first bill in frame 13 and at least 12 frames
    // between bills, a fifth cannot come before frame 61.
    p.w.Frame(47);
    EXPECT_EQ(tone->playCount(), 4);
    EXPECT_NEAR(tone->pitch, p.pad->startTone + 0.8f, 1e-5f);
    int flying = 0;
    for (auto* f : p.w.world.FindObjectsOfType<game::MoneyFollowPlayer>()) {
        ++flying;
        EXPECT_EQ(f->target.get(), p.pad->transform());
        EXPECT_FLOAT_EQ(f->height, 1.f);
    }
    // A bill lives 0.4 s: two are in the air.
    EXPECT_GE(flying, 1);
    EXPECT_LE(flying, 3);

    // Leaving resets the tone; with sound off the tone rises but is not played.
    p.w.Leave(p.pad);
    EXPECT_FLOAT_EQ(tone->pitch, p.pad->startTone);
    // The stored value 1 means that the sound is off.
    engine::PlayerPrefs::SetInt("Sound", 1);
    p.w.SettleOn(p.pad);
    p.w.Frame(13);
    EXPECT_EQ(tone->playCount(), 4);
    EXPECT_NEAR(tone->pitch, p.pad->startTone + 0.2f, 1e-5f);
}

TEST(AreaLabel, RemainingPriceText) {
    struct Case {
        int money;
        const char* text;
    };
    // From 10000 up the text counts in thousands with one decimal. There is no form for millions,
    // so 1000000 reads 1000.0K.
    for (Case c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "10.0K"}, Case{12345, "12.3K"},
                   Case{1000000, "1000.0K"}}) {
        EXPECT_EQ(Area::MoneyTextConvert(c.money), c.text);
    }
    DoorPad p(10000, 0);
    p.w.Frame(10);
    EXPECT_EQ(p.pad->moneyText->text, "10.0K");
    p.door->spentMoney = 1;
    p.pad->SetSlide();
    EXPECT_EQ(p.pad->moneyText->text, "9999");
}

TEST(AreaRate, StepIntervalsAndStepSizes) {
    struct Speed {
        int remain;
        float interval;
    };
    // The cases sit on both sides of each limit. The interval grows as the remainder shrinks, so a
    // purchase slows down towards its end.
    for (Speed c : {Speed{1, 0.008f}, Speed{50, 0.008f}, Speed{51, 0.007f}, Speed{100, 0.007f}, Speed{101, 0.006f},
                    Speed{200, 0.006f}, Speed{201, 0.005f}, Speed{300, 0.005f}, Speed{301, 0.0005f}}) {
        EXPECT_FLOAT_EQ(Area::CalcuSpeed(c.remain), c.interval) << c.remain;
    }
    struct Step {
        int remain, cnt, money, total;
    };
    // SpendCntNum returns the new running total, not the step: 5 becomes 6 at 3199 left and 7 at
    // 6400. The rows fit one unit per full 3200 left, at least 1, doubled above 32000: 40000 gives
    // 12 x 2 = 24. The player's money caps the total, as in the row that ends at 40.
    for (Step c : {Step{3199, 5, 1000, 6}, Step{6400, 5, 1000, 7}, Step{32000, 0, 1000, 10},
                   Step{100000, 0, 100000, 62}, Step{99349, 651, 100000, 651}, Step{100000, 0, 40, 40},
                   Step{40000, 0, 100000, 24}}) {
        EXPECT_EQ(Area::SpendCntNum(c.remain, c.cnt, c.money), c.total) << c.remain << "/" << c.cnt;
    }
}

// Door, counter and a table restored at level 1, the table's next level priced `nextPrice`;
// a second table waits to be bought.
struct AdsUpgrade {
    StationWorld w;
    // Requests are collected in `asked` and the reward callback is kept in `pending`. Nothing here
    // hands this object to the pad; creating it is enough to provide the gateway.
    FakeAds ads;
    StageNode* table;
    StageNode* table2;
    Area* pad;
    explicit AdsUpgrade(int nextPrice) {
        w.WriteSave(1000, {{StageType::CustomerDoor, 1, 0}, {StageType::Counter, 1, 0}, {StageType::Table1, 1, 0}});
        w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
        w.AddNode("Counter", StageType::Counter, StageType::CustomerDoor, {100});
        // The save puts the table at level 1, so the second price is the one on its upgrade pad.
        table = w.AddNode("Table", StageType::Table1, StageType::CustomerDoor, {10, nextPrice, 30});
        table2 = w.AddNode("Table2", StageType::Table2, StageType::CustomerDoor, {10});
        w.Frame();
        pad = StationWorld::Upgrade(table);
    }
};

TEST(AreaAds, MinusOneWaitsForTheNextUnlockWhileMinusTwoStartsAtOnce) {
    {
        AdsUpgrade a(-1);
        ASSERT_TRUE(StationWorld::Shown(a.table->upgradeArea));
        EXPECT_EQ(a.table->currentMoney, -1);
        EXPECT_TRUE(StationWorld::Shown(a.pad->adsUnlock));
        EXPECT_FALSE(a.pad->isAdsUnlock);
        // While it waits, the pad shows the advertisement look but takes no money and asks for no
        // video.
        a.w.SettleOn(a.pad);
        a.w.Frame(120);
        EXPECT_TRUE(a.ads.asked.empty());
        EXPECT_EQ(a.w.gm->playerMoney, 1000);

        // Any later unlock switches it over; then one second on the pad asks for a video.
        a.table2->AreaUnlock();
        EXPECT_TRUE(a.pad->isAdsUnlock);
        a.w.Frame(61);
        ASSERT_EQ(a.ads.asked.size(), 1u);
        EXPECT_EQ(a.ads.asked[0], sdk::RewardType::Upgrade);
        // A level that only an advertisement buys never goes back to money.
        a.w.Leave(a.pad);
        a.w.Frame(31 * 60);
        EXPECT_TRUE(a.pad->isAdsUnlock);
    }
    {
        AdsUpgrade a(-2);
        EXPECT_TRUE(a.pad->isAdsUnlock);
        a.w.SettleOn(a.pad);
        a.w.Frame(30);
        // In this mode the bar follows the one-second timer, not the money paid.
        EXPECT_FLOAT_EQ(a.pad->slide->localScale().y, a.pad->animTimer * Area::kSlideHeight);
        a.w.Frame(31);
        EXPECT_EQ(a.ads.asked.size(), 1u);
        // No video came: it asks again each second while the player stays.
        a.w.Frame(61);
        EXPECT_EQ(a.ads.asked.size(), 2u);

        // The reward buys the level for free and the pad returns to money mode.
        a.ads.pending();
        EXPECT_EQ(a.table->currentLevel, 2);
        EXPECT_EQ(a.w.gm->playerMoney, 1000);
        EXPECT_FALSE(a.pad->isAdsUnlock);
        EXPECT_FALSE(a.pad->isSpend);
        EXPECT_FALSE(StationWorld::Shown(a.pad->adsUnlock));
        EXPECT_TRUE(StationWorld::Shown(a.pad->moneyUnlock));
        EXPECT_EQ(a.table->currentMoney, 30);

        // A late second reward for a node that is complete by now buys nothing more.
        std::function<void()> late = a.ads.pending;
        a.table->AreaUnlock();
        ASSERT_EQ(a.table->currentLevel, 3);
        engine::LogCapture log;
        late();
        EXPECT_EQ(a.table->currentLevel, 3);
        // The node has reached the last of its three levels, so the reward is dropped quietly and
        // not logged as a failed unlock.
        EXPECT_EQ(log.Count(StageNode::kUnlockError), 0u);
    }
}

TEST(AreaAds, OfferedPadStaysWhileThePlayerStandsAndRevertsThirtySecondsAfter) {
    FakeAds ads;
    DoorPad p(500, 0);
    p.pad->StartRandomAdsUnlock();
    ASSERT_TRUE(p.pad->isAdsUnlock);
    p.w.SettleOn(p.pad);
    // A request about every 61 frames gives 2400 / 61, or 39 of them. The 30 s limit does not run
    // while the player stands there.
    p.w.Frame(40 * 60);
    EXPECT_TRUE(p.pad->isAdsUnlock);
    EXPECT_GE(ads.asked.size(), 39u);

    p.w.Leave(p.pad);
    EXPECT_FLOAT_EQ(p.pad->slide->localScale().y, 0.f);
    p.w.Frame(29 * 60);
    EXPECT_TRUE(p.pad->isAdsUnlock);
    p.w.Frame(61);
    EXPECT_FALSE(p.pad->isAdsUnlock);
    EXPECT_EQ(p.pad->moneyText->text, "500");
    EXPECT_TRUE(StationWorld::Shown(p.pad->moneyUnlock));
}

TEST(AreaAds, OfferIsRefusedWhileSpendingOrWithoutAnAdvertisementLook) {
    DoorPad p(500, 100);
    p.w.SettleOn(p.pad);
    p.w.Frame();
    p.pad->StartRandomAdsUnlock();
    EXPECT_FALSE(p.pad->isAdsUnlock);
    // Leaving ends the spending, so the second refusal can only come from the missing
    // advertisement look.
    p.w.Leave(p.pad);
    p.pad->adsUnlock->transform()->SetParent(nullptr);
    p.w.world.DestroyImmediate(p.pad->adsUnlock);
    p.pad->StartRandomAdsUnlock();
    EXPECT_FALSE(p.pad->isAdsUnlock);
}

TEST(AreaAds, NoGatewayMeansNoRequestAndNoGrant) {
    DoorPad p(500, 0);
    p.pad->StartRandomAdsUnlock();
    p.w.SettleOn(p.pad);
    // Two seconds are enough for a request if there were a gateway. Without one the pad stays in
    // advertisement mode and gives nothing away.
    p.w.Frame(120);
    EXPECT_EQ(p.door->currentLevel, 0);
    EXPECT_TRUE(p.pad->isAdsUnlock);
}

TEST(MoneyFollowPlayer, RisesThenFliesToItsTargetAndIsRemoved) {
    StationWorld w;
    engine::GameObject* target = w.world.CreateGameObject("Target");
    target->transform()->SetPosition({10.f, 0.f, 0.f});
    engine::GameObject* bill = w.world.CreateGameObject("Bill");
    auto* follow = bill->AddComponent<game::MoneyFollowPlayer>();
    follow->target = target->transform();
    w.Frame();
    // Rising: 10 x frame time of the height per frame.
    EXPECT_NEAR(bill->transform()->position().y, 3.f * 10.f * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(bill->transform()->position().x, 0.f);
    w.Frame(9);  // past the 0.15 s wait: on its way
    EXPECT_GT(bill->transform()->position().x, 0.f);
    // By frame 24 the bill has flown for at least 15 frames. Covering a sixth of the rest each
    // time leaves 10 x (5/6)^15, about 0.65, so x is near 9.35.
    w.Frame(14);
    ASSERT_TRUE(w.world.Find("Bill"));
    EXPECT_GT(bill->transform()->position().x, 9.f);  // a sixth of the way left per frame
    w.Frame(2);  // 0.25 s after its first flying frame
    EXPECT_FALSE(w.world.Find("Bill"));
}

}  // namespace
}  // namespace stationtest
