// The big eater with the real counter and tables: made as the counter's next customer, given a
// whole free table, served there, and what it does when its order is paid or runs out.
#include <gtest/gtest.h>

#include "game/specials/SpecialsFixture.h"
#include "game/specials/UnLockSpecialOrderStage.h"

namespace {

using namespace specialstest;

// A kind-2 order is due; a counter with its cashier, and the tables each test asks for.
struct Eater : Specials {
    CounterController* counter = nullptr;

    Eater() {
        PlayerPrefs::SetInt("IsUnLockSpecialOrder", 1);
        PlayerPrefs::SetInt("SpecialOrderType", 2);
        MakeArea();
        StartArea();
        counter = MakeCounter();
        counter->LevelUp(2);  // the cashier sells
        Frame();
        EXPECT_TRUE(orders->isCreatBigStomachKing);
    }

    // The counter makes its next customer (the big eater) and it steps up to the counter.
    BigStomachKing* ToCounter() {
        counter->CreateCustomer();
        EXPECT_FALSE(orders->isCreatBigStomachKing);
        BigStomachKing* eater = BigStomachKing::Instance.get();
        EXPECT_NE(eater, nullptr);
        if (!eater) return nullptr;
        EXPECT_EQ(eater->transform()->parent(), counter->customerLine.get());
        EXPECT_FALSE(eater->col->enabled());  // off in the line
        eater->transform()->SetLocalPosition(Vector3(0.f));
        return eater;
    }

    // Seated at its table, with `n` items handed over by the player.
    BigStomachKing* Seated(int n) {
        BigStomachKing* eater = ToCounter();
        Run(3.5f);  // served, walked (no floor: at once), turned and sat down
        EXPECT_EQ(Prefs::CanSell(), 1);
        if (n > 0) {
            GiveFood(n);
            StandAt(eater, 0.06f * n + 0.5f);
            Leave(eater);
        }
        EXPECT_EQ(eater->burgerNum, n);
        return eater;
    }

    void TimeOut() {
        SpecialOrderTimes::SetDeliveryTime(0.05f);
        Run(0.2f);
        EXPECT_EQ(Prefs::CanSell(), 0);
    }
};

TEST(BigStomachKing, TakesAWholeFreeTableThatServesNobodyElse) {
    Eater s;
    TableController* taken = s.MakeTable(2, {-4.f, 0.f, -4.f}, "Taken");
    taken->GetChair();  // one customer sits there: not a table for the big eater
    TableController* free = s.MakeTable(4, {4.f, 0.f, -4.f}, "Free");
    BigStomachKing* eater = s.Seated(0);
    ASSERT_NE(eater, nullptr);
    EXPECT_EQ(eater->seat.get(), free->chairsPos[0].get());
    EXPECT_EQ(eater->table.get(), free);
    EXPECT_EQ(s.orders->bigKingEndTable.get(), free->chairsPos[0].get());
    EXPECT_EQ(SpecialCoustomerData::Instance->bigKingPos.get(), free->chairsPos[0].get());
    EXPECT_TRUE(eater->col->enabled());
    EXPECT_TRUE(eater->animator->GetBool("Sit"));
    EXPECT_FALSE(eater->liveBalloon->activeSelf());
    EXPECT_TRUE(s.orders->CustomerAtPlace());
    // Three chairs stay empty, yet the stage manager seats nobody there.
    for (int i = 0; i < 3; ++i) {
        Transform* chair = s.stages->GetChair();
        EXPECT_TRUE(chair == nullptr || chair->parent() == taken->transform()) << i;
    }
}

TEST(BigStomachKing, WithoutAFreeTableItWaitsAtTheHeadUnderTheNoSeatSign) {
    Eater s;
    TableController* table = s.MakeTable(2, {4.f, 0.f, -4.f});
    table->GetChair();
    BigStomachKing* eater = s.ToCounter();
    ASSERT_NE(eater, nullptr);
    s.Run(4.f);
    EXPECT_EQ(eater->transform()->parent(), s.counter->customerLine.get());
    EXPECT_TRUE(s.counter->NoSeat->activeSelf());
    EXPECT_EQ(Prefs::CanSell(), 0);
    // The table is cleared: the next serving step takes it.
    table->SpecialClear();
    s.Run(2.f);
    EXPECT_EQ(eater->seat.get(), table->chairsPos[0].get());
    EXPECT_FALSE(s.counter->NoSeat->activeSelf());
}

TEST(BigStomachKing, TimedOutWithItemsItEatsThemWithoutPayingAndLeavesTheirTrash) {
    Eater s;
    TableController* table = s.MakeTable(4, {4.f, 0.f, -4.f});
    BigStomachKing* eater = s.Seated(6);
    ASSERT_NE(eater, nullptr);
    engine::Ref<engine::GameObject> alive(eater->gameObject());
    const int money = s.gm->playerMoney;
    s.TimeOut();
    EXPECT_EQ(eater->angryEffect->playCount(), 1);
    EXPECT_EQ(eater->phoneAngryEffect->playCount(), 1);
    EXPECT_TRUE(eater->isLeave);
    EXPECT_FALSE(eater->col->enabled());
    EXPECT_TRUE(eater->animator->GetBool("Eat"));
    EXPECT_EQ(Prefs::BurgerNum(), 0);
    s.Run(1.f);
    EXPECT_EQ(BigStomachKing::orderBurger.Count(), 0);
    EXPECT_EQ(table->burgerStack.Count(), 6 - 0);  // all on the table before the first bite
    s.Run(6.5f);  // one item per second
    EXPECT_EQ(table->TrashCount(), 6);
    EXPECT_EQ(table->moneyArea->moneyCount, 0);  // no tips
    EXPECT_EQ(s.gm->playerMoney, money);
    // Up and on its way out (or already gone: `eater` may not be read once it is).
    EXPECT_TRUE(!alive || alive->transform()->parent() == nullptr);
    s.Run(2.f);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(s.orders->isCreat);
}

TEST(BigStomachKing, TimedOutWithNothingItFreesItsTableAtOnceAndWalksOut) {
    Eater s;
    TableController* table = s.MakeTable(4, {4.f, 0.f, -4.f});
    BigStomachKing* eater = s.Seated(0);
    ASSERT_NE(eater, nullptr);
    EXPECT_FALSE(table->isAvailable);
    engine::Ref<engine::GameObject> alive(eater->gameObject());
    s.TimeOut();
    EXPECT_TRUE(table->isAvailable);
    EXPECT_EQ(table->customerNum, 0);
    EXPECT_FALSE(eater->animator->GetBool("Sit"));
    EXPECT_TRUE(eater->isLeave);
    EXPECT_EQ(table->TrashCount(), 0);
    s.Run(1.f);
    EXPECT_FALSE(alive);
}

TEST(BigStomachKing, PaidItEatsItsOrderHappilyAndTheTablePaysNoTips) {
    Eater s;
    TableController* table = s.MakeTable(4, {4.f, 0.f, -4.f});
    s.values->specialCusotmerMoney = {300, 500};
    BigStomachKing* eater = s.Seated(25);
    ASSERT_NE(eater, nullptr);
    const int money = s.gm->playerMoney;
    s.panel->SpecialOrderGetMoney();
    EXPECT_EQ(s.gm->playerMoney, money + 300);
    EXPECT_EQ(eater->happyEffect->playCount(), 1);
    EXPECT_EQ(eater->phoneHappyAngry->playCount(), 1);
    s.Run(30.f);
    EXPECT_EQ(table->TrashCount(), 25);
    EXPECT_EQ(table->moneyArea->moneyCount, 0);
    EXPECT_EQ(s.gm->playerMoney, money + 300);
}

TEST(BigStomachKing, RemovedByTheCounterToRepairTheLineItsOrderEndsThere) {
    Eater s;
    s.MakeTable(2, {4.f, 0.f, -4.f})->GetChair();  // no table: it waits at the head
    BigStomachKing* eater = s.ToCounter();
    ASSERT_NE(eater, nullptr);
    engine::Ref<engine::GameObject> alive(eater->gameObject());
    s.Run(2.f);
    // The customer behind it overtakes it.
    CostumerController* next = s.Customer({0.f, 0.f, 0.f}, s.counter->customerLine.get());
    next->transform()->SetLocalPosition(Vector3(0.f, 0.f, 0.5f));
    eater->transform()->SetLocalPosition(Vector3(0.f, 0.f, 3.f));
    s.Frame(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_EQ(Prefs::BurgerNum(), 0);
    EXPECT_NEAR(SpecialOrderTimes::CreatTime(), 240.f, 0.05f);
    // And the next order is on its way.
    s.Run(240.5f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
}

// The one table of the restaurant has a customer waiting for a tablemate, who stands in the
// line behind the big eater, while the big eater waits for an empty table: it waits aside,
// the line goes on, and the table is its own once it is free.
TEST(BigStomachKing, WithTheOnlyTableWaitingForATablemateItWaitsAsideAndTheLineGoesOn) {
    Eater s;
    TableController* table = s.MakeTable(2, {4.f, 0.f, -4.f});
    table->GetChair();  // somebody sits there alone
    s.GiveFood(5);
    s.DropAll(s.counter);
    BigStomachKing* eater = s.ToCounter();
    ASSERT_NE(eater, nullptr);
    s.counter->CreateCustomer();
    auto* next = s.counter->customer->GetComponent<CostumerController>();
    ASSERT_NE(next, nullptr);
    s.Run(2.f);  // one serving step finds no table
    EXPECT_NE(eater->transform()->parent(), s.counter->customerLine.get());
    EXPECT_EQ(s.counter->EaterAside(), eater->gameObject());
    EXPECT_EQ(s.counter->customerCount, 1);
    EXPECT_FALSE(s.counter->NoSeat->activeSelf());
    diningtest::Dining::StepUp(next);
    s.Run(6.f);  // served (one to three items at 1.5 s) and seated with the one alone
    EXPECT_NE(next->transform()->parent(), s.counter->customerLine.get());
    EXPECT_EQ(table->customerNum, 2);
    EXPECT_EQ(s.counter->customerCount, 0);
    EXPECT_EQ(Prefs::CanSell(), 0);
    table->SpecialClear();  // their meal is over and the table cleaned
    s.Frame();
    EXPECT_EQ(eater->seat.get(), table->chairsPos[0].get());
    EXPECT_EQ(s.counter->EaterAside(), nullptr);
    EXPECT_FALSE(table->isAvailable);
}

// The watchdog drops an order whose big eater never got a table: the big eater goes with
// it, a table built afterwards stays free, and the next order comes 240 s later.
TEST(BigStomachKing, DroppedByTheWatchdogBeforeItHadATableItLeavesAndTheNextOrderComes) {
    Eater s;
    s.MakeTable(2, {4.f, 0.f, -4.f})->GetChair();  // no table: it waits at the head
    auto* dog = s.world.CreateGameObject("Watchdog")->AddComponent<UnLockSpecialOrderStage>();
    BigStomachKing* eater = s.ToCounter();
    ASSERT_NE(eater, nullptr);
    engine::Ref<engine::GameObject> alive(eater->gameObject());
    s.Run(2.f);
    dog->recreatTime = 0.01f;  // the watchdog's time is up
    s.Frame(2);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_EQ(s.counter->customerCount, 0);
    TableController* later = s.MakeTable(4, {-4.f, 0.f, -4.f}, "Later");
    s.Run(3.f);
    EXPECT_FALSE(alive) << "it walked out (no floor here: at once) and was cleared";
    EXPECT_TRUE(later->isAvailable);
    EXPECT_EQ(later->customerNum, 0);
    EXPECT_FALSE(s.orders->isCreat);
    s.Run(240.f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
    EXPECT_FALSE(s.orders->canCreat);
}

// Dropped while it was being served, it keeps its order to the end, and the next order
// waits for it to go instead of stopping it where it stands.
TEST(BigStomachKing, DroppedByTheWatchdogWhileServedItStillLeavesAfterItsOrder) {
    Eater s;
    s.MakeTable(4, {4.f, 0.f, -4.f});
    auto* dog = s.world.CreateGameObject("Watchdog")->AddComponent<UnLockSpecialOrderStage>();
    BigStomachKing* eater = s.Seated(0);
    ASSERT_NE(eater, nullptr);
    engine::Ref<engine::GameObject> alive(eater->gameObject());
    dog->recreatTime = 0.01f;
    s.Frame(2);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_EQ(Prefs::CanSell(), 1);
    EXPECT_TRUE(alive);
    s.Run(245.f);  // the next order is due, its customer still here
    EXPECT_FALSE(s.orders->canCreat);
    s.TimeOut();
    s.Run(2.f);
    EXPECT_FALSE(alive) << "timed out with nothing, it walked out";
    s.Frame(2);
    EXPECT_EQ(Prefs::IsCreat(), 0);  // the countdown of the time-out runs
    EXPECT_NEAR(SpecialOrderTimes::CreatTime(), 240.f - 2.f, 0.2f);
}

// The big eater's object serves the next kind-2 order too: it comes back from the pool as the
// scene's big eater again, with nothing of the last order (table, seat, its end), and goes the
// whole way once more.
TEST(BigStomachKing, TheNextBigEaterComesBackFromThePoolAndGoesTheWholeWayAgain) {
    Eater s;
    TableController* table = s.MakeTable(4, {4.f, 0.f, -4.f});
    BigStomachKing* first = s.Seated(0);
    ASSERT_NE(first, nullptr);
    engine::Ref<engine::GameObject> alive(first->gameObject());
    s.TimeOut();
    s.Run(1.f);
    ASSERT_FALSE(alive);
    EXPECT_EQ(BigStomachKing::Instance.get(), nullptr);
    EXPECT_EQ(Presence<IBigEater>::Get(), nullptr);
    ASSERT_TRUE(table->isAvailable);

    PlayerPrefs::SetInt("SpecialOrderType", 2);
    SpecialOrderTimes::SetCreatTime(0.f);
    s.Frame();
    ASSERT_TRUE(s.orders->isCreatBigStomachKing);
    BigStomachKing* again = s.Seated(3);
    ASSERT_EQ(again, first) << "made anew instead of taken from the pool";
    EXPECT_EQ(Presence<IBigEater>::Get(), static_cast<IBigEater*>(again));
    EXPECT_EQ(again->table.get(), table);
    EXPECT_FALSE(table->isAvailable);
    s.TimeOut();  // it eats what it got at the table it got now
    s.Run(30.f);
    EXPECT_EQ(table->TrashCount(), 3);
}

}  // namespace
