// The special-order scheduler: the first set-up, the countdown to the next order, making an
// order of either kind, restoring an open order after a scene load, the watchdog, and how the
// two running clocks reach the store.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "game/specials/SpecialOrderStage.h"
#include "game/specials/UnLockSpecialOrderStage.h"
#include "game/specials/SpecialsFixture.h"

namespace {

using namespace specialstest;

TEST(SpecialOrderScheduler, FirstUnlockSetsUpAndTheFirstOrderComesAfter240sAsASpecialCustomer) {
    Specials s;
    s.MakeArea();
    // The area sits hidden under its stage until a station level unlocks it.
    GameObject* stageRoot = s.world.CreateGameObject("Stage");
    auto* stage = stageRoot->AddComponent<SpecialOrderStage>();
    s.area->transform()->SetParent(stageRoot->transform());
    s.area->SetActive(false);
    stage->child.Reset(s.area);
    s.world.ReleaseLifecycle({stageRoot});
    ASSERT_FALSE(s.area->activeSelf());

    PlayerPrefs::SetInt("SpecialOrderType", 2);  // whatever an older store says
    s.world.CreateGameObject("CounterLevel2")->AddComponent<UnLockSpecialOrderStage>();
    EXPECT_TRUE(s.area->activeSelf());
    EXPECT_EQ(Prefs::IsUnLockSpecialOrder(), 1);
    EXPECT_FLOAT_EQ(SpecialOrderTimes::CreatTime(), 240.f);
    EXPECT_FLOAT_EQ(SpecialOrderTimes::DeliveryTime(), 300.f);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_EQ(Prefs::SpecialOrderType(), 1);

    s.Run(239.f);
    EXPECT_EQ(s.Guest(), nullptr);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    s.Run(1.5f);
    ASSERT_NE(s.Guest(), nullptr);
    EXPECT_EQ(s.Guest()->transform()->parent(), s.endPos);
    EXPECT_TRUE(s.Guest()->isCome);
    EXPECT_EQ(Prefs::IsCreat(), 1);
    EXPECT_EQ(Prefs::CreatLevel(), 1);
    EXPECT_FLOAT_EQ(Prefs::DeliveryTime(), 300.f);
    EXPECT_FALSE(s.orders->isCreatBigStomachKing);

    // A second unlock (the next scene start) keeps the state as it is.
    SpecialOrderTimes::SetCreatTime(17.f);
    s.world.CreateGameObject("Again")->AddComponent<UnLockSpecialOrderStage>();
    EXPECT_FLOAT_EQ(SpecialOrderTimes::CreatTime(), 17.f);
}

TEST(SpecialOrderScheduler, WithoutCreatTimeAnOrderIsMadeAtTheFirstFrame) {
    Specials s;
    s.MakeArea();
    s.StartArea();
    s.Frame();
    EXPECT_EQ(Prefs::IsCreat(), 1);
    EXPECT_NE(s.Guest(), nullptr);
}

TEST(SpecialOrderScheduler, AKind2OrderMakesTheCounterSendTheBigEater) {
    Specials s;
    PlayerPrefs::SetInt("SpecialOrderType", 2);
    PlayerPrefs::SetFloat("CreatTime", 0.5f);
    s.MakeArea();
    s.StartArea();
    GameObject* balloon = s.orders->specialCostumers[1]->GetComponent<BigStomachKing>()->liveBalloon.get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->activeSelf());
    s.Run(1.f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
    EXPECT_TRUE(s.orders->isCreatBigStomachKing);
    EXPECT_TRUE(balloon->activeSelf());  // the copies the counter makes wear it
    EXPECT_EQ(s.Guest(), nullptr);
    EXPECT_EQ(BigStomachKing::Instance.get(), nullptr);
}

TEST(SpecialOrderScheduler, TheKindAndTheCountFromADamagedStoreAreKeptInRange) {
    // Kind 0 (the key missing where a template is picked) and 9 pick the first and the last
    // template; a count above 25 rebuilds 25 items.
    struct Case {
        int stored;
        int kind;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{9, 2}, Case{-3, 1}}) {
        Specials s;
        PlayerPrefs::SetInt("SpecialOrderType", c.stored);
        EXPECT_EQ(SpecialOrderController::OrderKind(), c.kind) << c.stored;
    }
    Specials s;
    s.MakeTable(4, {0.f, 0.f, -4.f});
    s.StoreOrder(1, 1, 99);
    s.MakeArea();
    s.StartArea();
    s.Run(0.2f);
    ASSERT_NE(s.Guest(), nullptr);
    EXPECT_EQ(s.Guest()->burgerNum, 25);
    EXPECT_EQ(s.Guest()->itemPos->childCount(), 25);
}

TEST(SpecialOrderScheduler, ComingBackRestoresTheCustomerAtItsPlaceWithItsItemsStacked) {
    Specials s;
    s.StoreOrder(1, 1, 7, 0, 123.f);
    s.MakeArea();
    s.StartArea();
    s.Frame();
    EXPECT_EQ(s.Guest(), nullptr);  // 0.1 s after start
    s.Run(0.15f);
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform()->parent(), s.endPos);
    EXPECT_NEAR(engine::Distance(g->transform()->position(), s.endPos->position()), 0.f, 1e-4f);
    EXPECT_EQ(Prefs::CanSell(), 1);
    EXPECT_FALSE(g->agent->enabled());
    ASSERT_EQ(g->itemPos->childCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(g->itemPos->GetChild(i)->position().y, g->itemPos->position().y + 0.3f * i, 1e-4f);
    EXPECT_FLOAT_EQ(g->animator->GetFloat("Carry"), 7.f);
    EXPECT_EQ(g->burgerNum, 7);
    EXPECT_TRUE(g->itemPanel->activeSelf());
    EXPECT_TRUE(s.panel->leftLightUI->activeSelf());
    // The countdown goes on from where it was, from the restore on.
    EXPECT_NEAR(SpecialOrderTimes::DeliveryTime(), 123.f - 0.05f, 0.03f);
}

TEST(SpecialOrderScheduler, AnOrderOfAnotherRestaurantShowsNoCustomerButCountsDownAndTimesOut) {
    Specials s(2);
    s.StoreOrder(1, 1, 4, 1, 2.f);
    s.MakeArea();
    s.StartArea();
    s.Run(1.f);
    EXPECT_EQ(s.Guest(), nullptr);
    EXPECT_EQ(BigStomachKing::Instance.get(), nullptr);
    EXPECT_NEAR(SpecialOrderTimes::DeliveryTime(), 1.f, 0.05f);
    EXPECT_TRUE(s.panel->leftLightUI->activeSelf());
    s.Run(1.5f);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_EQ(Prefs::CanSell(), 0);
    EXPECT_EQ(Prefs::BurgerNum(), 0);
    EXPECT_LE(SpecialOrderTimes::CreatTime(), 240.f);
    EXPECT_GT(SpecialOrderTimes::CreatTime(), 238.f);
    EXPECT_FALSE(s.panel->leftLightUI->activeSelf());
    EXPECT_EQ(s.Guest(), nullptr);
}

TEST(SpecialOrderScheduler, ABigEaterIsRestoredSeatedAtAFreeTableOrWaitsForOne) {
    Specials s;
    TableController* busy = s.MakeTable(2, {-4.f, 0.f, -4.f}, "Busy");
    busy->GetChair();  // somebody sits there
    s.StoreOrder(2, 1, 5);
    s.MakeArea();
    s.StartArea();
    s.Run(0.5f);
    // No free table: nothing is made and nothing breaks; the countdown does not start.
    EXPECT_EQ(BigStomachKing::Instance.get(), nullptr);
    EXPECT_EQ(Prefs::IsCreat(), 1);

    TableController* free = s.MakeTable(4, {4.f, 0.f, -4.f}, "Free");
    s.Run(1.2f);
    BigStomachKing* eater = BigStomachKing::Instance.get();
    ASSERT_NE(eater, nullptr);
    EXPECT_EQ(eater->seat.get(), free->chairsPos[0].get());
    EXPECT_EQ(eater->table.get(), free);
    EXPECT_EQ(eater->transform()->parent(), free->chairsPos[0].get());
    EXPECT_FALSE(free->isAvailable);
    EXPECT_EQ(BigStomachKing::orderBurger.Count(), 5);
    EXPECT_FALSE(eater->liveBalloon->activeSelf());
    EXPECT_TRUE(eater->animator->GetBool("Sit"));
    EXPECT_TRUE(eater->col->enabled());
    EXPECT_EQ(Prefs::CanSell(), 1);
    EXPECT_TRUE(s.orders->CustomerAtPlace());
}

TEST(SpecialOrderScheduler, NumDrawsBothKindsAlikeAndStoresThem) {
    Specials s;
    s.MakeArea();
    s.StartArea();
    int ones = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string k = s.orders->Num();
        ASSERT_TRUE(k == "1" || k == "2");
        EXPECT_EQ(Prefs::SpecialOrderType(), std::stoi(k));
        ones += k == "1";
    }
    EXPECT_NEAR(ones, 1000, 100);
}

TEST(SpecialOrderWatchdog, DropsAnOrderThatDoesNotEndAndSchedulesTheNext) {
    Specials s;
    auto* dog = s.world.CreateGameObject("Watchdog")->AddComponent<UnLockSpecialOrderStage>();
    s.StoreOrder(1, 3, 0, 0);
    PlayerPrefs::SetFloat("CreatTime", -1.f);
    s.Run(799.f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
    s.Run(1.5f);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_FLOAT_EQ(SpecialOrderTimes::CreatTime(), 240.f);
    EXPECT_FLOAT_EQ(SpecialOrderTimes::DeliveryTime(), 300.f);
    s.Frame();
    EXPECT_FLOAT_EQ(dog->recreatTime, 780.f);  // re-armed while the next order is counted down
    // Later checks allow 780 s.
    SpecialOrderTimes::SetCreatTime(0.f);
    PlayerPrefs::SetInt("IsCreat", 1);
    s.Run(779.f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
    s.Run(1.5f);
    EXPECT_EQ(Prefs::IsCreat(), 0);
}

TEST(SpecialOrderClocks, TheRunningCountdownReachesTheStoreOnceASecondAndAtTheEnd) {
    float live = 0.f;
    {
        Specials s;
        PlayerPrefs::SetInt("IsUnLockSpecialOrder", 1);
        PlayerPrefs::SetFloat("CreatTime", 100.f);
        s.MakeArea();
        s.StartArea();
        s.Run(0.5f);
        // Running, but not yet written: the store keeps the old value.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CreatTime"), 100.f);
        EXPECT_NEAR(SpecialOrderTimes::CreatTime(), 99.5f, 0.05f);
        s.Run(0.6f);
        EXPECT_NEAR(PlayerPrefs::GetFloat("CreatTime"), 99.f, 0.1f);
        s.Run(0.3f);
        live = SpecialOrderTimes::CreatTime();
        // A process that ends here without a word resumes within a second of where it was.
        EXPECT_GT(PlayerPrefs::GetFloat("CreatTime") - live, 0.2f);
        EXPECT_LT(PlayerPrefs::GetFloat("CreatTime") - live, 1.f);
        // Leaving the scene (or quitting) writes what is running.
        s.world.DestroyImmediate(s.area);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CreatTime"), live);
    }
    EXPECT_LT(live, 98.7f);
}

}  // namespace
