/*
 * Drives the dining counter through levels, food intake, serving, its queue and the big eater,
 * checking the state left behind after stepped frames. The tests build their own Dining room and a
 * counter whose creation timer is stopped unless asked for, so customers appear when
 * CreateCustomer is called. With no floor baked, customers do not walk: a test puts them on a slot
 * by hand and the next frame lets the counter notice them and draw an order into need. Tests that
 * serve set up food and a seller before that arrival, may overwrite need after it, and then run
 * time in multiples of the selling period (1.5 s at level 1).
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "game/dining/DiningFixture.h"
#include "game/kitchen/SetState.h"
#include "game/kitchen/UpState.h"
#include "game/state/Prefs.h"
#include "support/GameFakes.h"

namespace diningtest {
namespace {

// The customer the counter made last, at the head of its line (slot 0).
CostumerController* QueueAtHead(Dining&, CounterController* c) {
    // CreateCustomer leaves the new object in c->customer, and the next call replaces it, so the
    // component is fetched at once. Call this on an empty line, since StepUp puts the customer on
    // slot 0 whoever stands there. The counter reacts on the following frame, so run Frame()
    // before reading need or isWaiting.
    c->CreateCustomer();
    auto* customer = c->customer->GetComponent<CostumerController>();
    Dining::StepUp(customer);
    return customer;
}

// Stage 2 adds the cashier and leaves the speed alone; from stage 3 on, each stage raises the
// order level by one and halves the period. Stage 5 gives level 4, so 1.5 / 2 / 2 / 2 = 0.1875 s
// per item.
TEST(CounterLevels, SellingSpeedCashierAndOrderLevel) {
    struct Case {
        int stage;
        int level, staffLevel;
        bool cashier;
        float speed;
    };
    const Case cases[] = {{1, 1, 0, false, 1.5f}, {2, 1, 1, true, 1.5f}, {3, 2, 2, true, 0.75f},
                          {4, 3, 3, true, 0.375f}, {5, 4, 4, true, 0.1875f}};
    for (const Case& k : cases) {
        // A new room for each case, so LevelUp starts from the level 1 the counter wakes at and
        // not from the stage of the previous case.
        Dining d;
        CounterController* c = d.MakeCounter();
        c->LevelUp(k.stage);
        EXPECT_EQ(c->level, k.level) << k.stage;
        EXPECT_EQ(c->staffLevel, k.staffLevel) << k.stage;
        EXPECT_EQ(c->hasStaff, k.cashier) << k.stage;
        EXPECT_EQ(c->isSelling, k.cashier) << k.stage;
        EXPECT_EQ(c->worker->activeSelf(), k.cashier) << k.stage;
        EXPECT_FLOAT_EQ(c->sellingSpeed, k.speed) << k.stage;
    }
}

// OrderSize is static and takes both levels as arguments, so the table is checked without a
// counter. The cashier alone can widen an order: stages 1 and 2 share order level 1, but an
// ordinary customer's maximum goes from 2 to 3.
TEST(CounterLevels, OrderSizeByTypeAndLevel) {
    struct Case {
        CustomerType type;
        int stage;
        int min, max;
    };
    // Stage level of the counter -> order level and cashier level as LevelUp sets them.
    const Case cases[] = {
        {CustomerType::Normal, 1, 1, 2}, {CustomerType::Normal, 2, 1, 3}, {CustomerType::Normal, 3, 2, 3},
        {CustomerType::Normal, 5, 4, 5}, {CustomerType::VIP, 1, 3, 4},    {CustomerType::VIP, 2, 3, 4},
        {CustomerType::VIP, 4, 7, 8},    {CustomerType::BigStomachKing, 3, 1, 3},
    };
    for (const Case& k : cases) {
        // Stage 1 is the special case, with order level 1 and no cashier. From stage 2 on both
        // levels are stage - 1, so stage 5 gives 4 and 4.
        int level = k.stage == 1 ? 1 : k.stage - 1;
        int staffLevel = k.stage == 1 ? 0 : k.stage - 1;
        auto r = CounterController::OrderSize(k.type, level, staffLevel);
        EXPECT_EQ(r.min, k.min) << static_cast<int>(k.type) << " at " << k.stage;
        EXPECT_EQ(r.max, k.max) << static_cast<int>(k.type) << " at " << k.stage;
    }

    // The draw covers both ends and nothing else: the same customer steps up again and again.
    Dining d;
    CounterController* c = d.MakeCounter();
    CostumerController* customer = QueueAtHead(d, c);
    std::set<int> seen;
    // At stage 1 an ordinary order is 1 or 2. Sixty draws make it next to impossible for a working
    // draw to miss one of them, and the fixture's fixed seed keeps the run repeatable.
    for (int i = 0; i < 60; ++i) {
        Dining::StepUp(customer);
        d.Frame();
        seen.insert(c->need);
        // Local +Z of the line points away from the counter, so this puts the customer 5 units
        // back from slot 0. The frame after it lets the counter see the place empty; without it
        // the next step up would not count as a new arrival and need would not be drawn again.
        customer->transform()->SetLocalPosition(Vector3(0.f, 0.f, 5.f));
        d.Frame();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

// The badges announce what the next stage brings: at stage 1 the cashier, at stage 2 a shorter
// period. A slot with nothing left to announce shows Max, as the second one does at stage 2.
TEST(CounterLevels, BadgesOfTheNextUpgrade) {
    Dining d;
    CounterController* c = d.MakeCounter();
    GameObject* row = d.Child("Badges", c->transform());
    auto* badges = row->AddComponent<SetState>();
    std::vector<std::map<std::string, GameObject*>> slots(2);
    for (int s = 0; s < 2; ++s) {
        auto* slot = d.Child("Slot" + std::to_string(s), row->transform())->AddComponent<UpState>();
        for (const char* n : {"Max", "Money", "Worker", "Time"}) {
            GameObject* b = d.Child(n, slot->transform());
            b->SetActive(false);
            slot->state.emplace_back(b);
            slots[static_cast<size_t>(s)][n] = b;
        }
        // Called once all four badges are in state, and before the slot is handed to the counter.
        slot->SetDiction();
        badges->state.emplace_back(slot);
    }
    c->setState.Reset(badges);
    c->LevelUp(1);
    // The badges change about 0.1 s after LevelUp, not inside it. The checks at 0.05 s and 0.15 s
    // lie on either side of that moment.
    d.Run(0.05f);
    EXPECT_FALSE(slots[0]["Worker"]->activeSelf()) << "0.1 s after the level-up";
    d.Run(0.1f);
    EXPECT_TRUE(slots[0]["Worker"]->activeSelf());
    c->LevelUp(2);
    d.Run(0.15f);
    EXPECT_FALSE(slots[0]["Worker"]->activeSelf());
    EXPECT_TRUE(slots[0]["Time"]->activeSelf());
    EXPECT_TRUE(slots[1]["Max"]->activeSelf());
}

// The first half calls the trigger handlers directly to pin down the rule: selling starts on a
// Stay with the joystick at rest, and once started it lasts until Exit, even if the player moves.
// The second half lets the physics step raise the same events.
TEST(CounterSelling, StandingStillOnTheSpotSellsUntilThePlayerLeavesIt) {
    Dining d;
    CounterController* c = d.MakeCounter();
    SellingAreaController* spot = c->sellingAreaController.get();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->gameObject(), c->sellingArea.get());
    // Turned half round from lookAtPos, which has no rotation of its own. The facing check further
    // down would otherwise pass without the player having turned.
    d.player->transform()->SetRotation(engine::QuatEuler(0.f, 180.f, 0.f));

    spot->OnTriggerEnter(*d.playerBody);
    EXPECT_TRUE(spot->greenCircle->GetBool("On"));
    engine::Joystick::Set({1.f, 0.f});
    spot->OnTriggerStay(*d.playerBody);
    EXPECT_FALSE(c->isSelling) << "walking through does not sell";
    engine::Joystick::Release();
    spot->OnTriggerStay(*d.playerBody);
    EXPECT_TRUE(c->isSelling);
    engine::Joystick::Set({0.f, 1.f});
    spot->OnTriggerStay(*d.playerBody);
    EXPECT_TRUE(c->isSelling) << "moving inside keeps selling";

    // No customer is being served here, so the animation flag is raised by hand to show that
    // leaving the spot clears it.
    d.playerAnim->SetBool("Work", true);
    spot->OnTriggerExit(*d.playerBody);
    EXPECT_FALSE(c->isSelling);
    EXPECT_FALSE(d.playerAnim->GetBool("Work"));
    EXPECT_FALSE(spot->greenCircle->GetBool("On"));

    // Standing in the spot for real: the player turns to face the way the counter wants.
    d.player->transform()->SetPosition(c->sellingArea->transform()->position());
    engine::Joystick::Release();
    d.Run(1.f);
    EXPECT_TRUE(c->isSelling);
    // The dot of two unit quaternions is the cosine of half the angle between them, so 0.99 allows
    // about 16 degrees. The absolute value is needed because q and -q are the same rotation.
    EXPECT_GT(std::abs(glm::dot(d.player->transform()->rotation(), c->lookAtPos->rotation())), 0.99f);
    d.player->transform()->SetPosition({0.f, 50.f, 0.f});
    d.Run(0.1f);
    EXPECT_FALSE(c->isSelling);

    // The cashier switches the spot off for good; leaving it then changes nothing.
    c->LevelUp(2);
    // With a cashier the trigger is disabled, so physics raises no more events for the spot. The
    // direct Exit call checks that the handler itself also leaves the sale and the green circle
    // on.
    auto* trigger = c->sellingArea->GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(trigger->enabled());
    spot->OnTriggerExit(*d.playerBody);
    EXPECT_TRUE(c->isSelling);
    EXPECT_TRUE(spot->greenCircle->GetBool("On"));
}

TEST(CounterReceive, GateCapacityAndFullSign) {
    Dining d;
    CounterController* c = d.MakeCounter();
    c->burgerMaxCount = 5;
    d.GiveFood(7);
    d.Run(0.6f);

    // Two steps in one frame: the gate lets one item through.
    c->OnTriggerStay(*d.playerBody);
    // No frame passes between the two calls, so the gate has no time to open again: 7 carried
    // items become 6, not 5.
    c->OnTriggerStay(*d.playerBody);
    EXPECT_EQ(c->burgerCount, 1);
    EXPECT_EQ(d.playerCarry->carryCount, 6);

    for (int i = 0; i < 40; ++i) {  // stops at the counter's limit; the player keeps the rest
        c->OnTriggerStay(*d.playerBody);
        d.Frame();
    }
    EXPECT_EQ(c->burgerCount, 5);
    EXPECT_EQ(c->burgerStack.Count(), 5);
    EXPECT_EQ(d.playerCarry->carryCount, 2);
    EXPECT_TRUE(c->maxIcon->activeSelf());

    // The pile stands in steps of 0.3 once the items have landed.
    d.Run(0.6f);
    // Positions are local to burgerPos, which the items are parented to: item 0 lies at height 0
    // and item 4 at 1.2.
    for (int k = 0; k < 5; ++k) {
        Vector3 p = c->burgerStack.At(k)->transform()->localPosition();
        EXPECT_NEAR(p.y, 0.3f * static_cast<float>(k), 1e-4f) << k;
        EXPECT_EQ(c->burgerStack.At(k)->transform()->parent(), c->burgerPos.get());
    }

    // A staff member is served only once it stands ready.
    GameObject* worker = d.world.CreateGameObject("Worker");
    worker->tag = "Worker";
    auto* staff = worker->AddComponent<FakeStaff>();
    auto* workerCarry = worker->AddComponent<CarryItemCtrl>();
    workerCarry->hand.Reset(d.Child("Hand", worker->transform())->transform());
    ItemStack one;
    one.Push(engine::ObjectPool::Instance().GetObj("Prefabs/Burger"));
    ASSERT_TRUE(workerCarry->Carry(ItemType::Burger, one));
    auto* workerBody = worker->AddComponent<engine::SphereCollider>();
    // The counter stands full at 5, so the limit is raised first. Otherwise the worker would be
    // turned away for lack of room and canCarry would not be what is tested.
    c->burgerMaxCount = 50;
    staff->canCarry = false;
    c->OnTriggerStay(*workerBody);
    EXPECT_EQ(workerCarry->carryCount, 1);
    staff->canCarry = true;
    // Same frame as the refused step, so a refusal must not use up the gate. The single item goes
    // over, the count rises from 5 to 6 and the worker's stack is empty.
    c->OnTriggerStay(*workerBody);
    EXPECT_EQ(workerCarry->carryCount, 0);
    EXPECT_EQ(c->burgerCount, 6);
    EXPECT_EQ(staff->sleeps, 1);  // its empty stack handed it back to the staff logic
    // The full sign is brought up to date on a frame, not in the trigger handler, hence the step
    // before the check.
    d.Frame();
    EXPECT_FALSE(c->maxIcon->activeSelf());
}

// Food and a customer are not enough: with isSelling false, 12 s (eight periods) pass without an
// item moving. The order stays open and the bubble keeps showing it.
TEST(CounterServing, NoSellerMeansNoService) {
    Dining d;
    CounterController* c = d.MakeCounter();
    d.GiveFood(4);
    d.DropAll(c);
    CostumerController* customer = QueueAtHead(d, c);
    d.Frame();
    ASSERT_TRUE(c->isWaiting);
    int order = c->need;
    d.Run(12.f);
    EXPECT_EQ(c->need, order);
    EXPECT_EQ(customer->carryCount, 0);
    EXPECT_EQ(c->burgerCount, 4);
    EXPECT_TRUE(c->wantToEat->activeSelf());
    EXPECT_EQ(c->wantToEatText->text, std::to_string(order));
}

TEST(CounterServing, OneItemForAnOrderOfTwoThenWaitsForMore) {
    Dining d;
    CounterController* c = d.MakeCounter();
    // The table is there for the end of the test: a customer whose order is complete leaves the
    // line only if it gets a chair.
    TableController* table = d.MakeTable(2, {6.f, 0.f, 6.f});
    d.GiveFood(1);
    d.DropAll(c);
    d.StandOnSpot(c);
    ASSERT_TRUE(c->isSelling);
    CostumerController* customer = QueueAtHead(d, c);
    d.Frame();
    c->need = 2;  // the order drawn at arrival, made two

    // The first item is due one full period after arrival, so 1.4 s is just before it and 1.6 s
    // just after.
    d.Run(1.4f);
    EXPECT_EQ(customer->carryCount, 0);
    EXPECT_TRUE(d.playerAnim->GetBool("Work"));
    d.Run(0.2f);
    EXPECT_EQ(customer->carryCount, 1);
    EXPECT_EQ(c->need, 1);
    EXPECT_EQ(c->wantToEatText->text, "1");

    // The stock is empty with one item still owed. The customer keeps its place and the player
    // stops the work animation, while the sale itself stays open for new food.
    d.Run(10.f);
    EXPECT_EQ(c->need, 1);
    EXPECT_FALSE(d.playerAnim->GetBool("Work"));
    EXPECT_EQ(customer->transform()->parent(), c->customerLine.get());

    d.GiveFood(1);
    d.DropAll(c);
    // Served within two periods: the one that notices the food, and the one of handing it.
    for (int i = 0; i < 190 && customer->carryCount < 2; ++i) d.Frame();
    EXPECT_EQ(customer->carryCount, 2);
    EXPECT_EQ(customer->transform()->parent(), table->chairsPos[0].get());  // off to its chair
}

// Handing over the food and seating are separate steps. With need at 0 and no chair free, the
// customer stays at the head under the NoSeat sign, and the money is laid down when it gets its
// seat.
TEST(CounterServing, NoFreeChairKeepsTheCustomerAndPaysOnlyWhenOneFrees) {
    Dining d;
    CounterController* c = d.MakeCounter();
    TableController* table = d.MakeTable(1, {6.f, 0.f, 6.f});
    // GetChair is not a plain query: it takes the chair it returns, which is what fills this
    // table.
    ASSERT_NE(table->GetChair(), nullptr);  // the only chair is taken
    d.GiveFood(5);
    d.DropAll(c);
    d.StandOnSpot(c);
    CostumerController* customer = QueueAtHead(d, c);
    d.Frame();
    int order = c->need;
    // One period per item plus a small margin: an order of 2 is complete after 3.0 s and is
    // checked at 3.1 s.
    d.Run(1.5f * static_cast<float>(order) + 0.1f);
    ASSERT_EQ(c->need, 0);
    EXPECT_TRUE(c->NoSeat->activeSelf());
    EXPECT_FALSE(c->wantToEat->activeSelf());

    // Without the seller it still waits and asks again every period.
    d.LeaveSpot(c);
    d.Run(6.f);
    EXPECT_EQ(customer->transform()->parent(), c->customerLine.get());
    EXPECT_EQ(c->moneyArea->moneyCount, 0);
    EXPECT_TRUE(c->NoSeat->activeSelf());

    // Frees the chair. The counter is not told; it finds the chair on its next try, at most one
    // period later, and then pays order * 5, so 10 for an order of 2.
    table->SpecialClear();
    d.Run(1.5f + 0.05f);
    EXPECT_EQ(customer->transform()->parent(), table->chairsPos[0].get());
    EXPECT_FALSE(c->NoSeat->activeSelf());
    EXPECT_EQ(c->moneyArea->moneyCount, order * 5);
    EXPECT_EQ(c->customerCount, 0);
}

// The unit price is the base price plus the profits level times the ratio, with separate values
// for a VIP: 5 + 3 * 2 = 11 for an ordinary customer and 20 + 2 * 4 = 28 for a VIP.
TEST(CounterServing, PaysTheItemPriceOfItsKindOnceSeated) {
    struct Case {
        const char* key;
        int profits;
        int unit;
    };
    const Case cases[] = {{"Prefabs/Customer", 0, 5}, {"Prefabs/Customer", 3, 11}, {"Prefabs/VIP", 2, 28}};
    for (const Case& k : cases) {
        Dining d;
        d.gm->playerProfitsLevel = k.profits;
        CounterController* c = d.MakeCounter();
        d.MakeTable(2, {6.f, 0.f, 6.f});
        d.GiveFood(8);
        d.DropAll(c);
        d.StandOnSpot(c);
        CostumerController* customer = d.Customer(c->Slot(0), c->customerLine.get(), k.key);
        // The customer was put into the line directly to choose its kind, bypassing
        // CreateCustomer, so the counter's tally has to be set by hand.
        c->customerCount = 1;
        d.Frame();
        int order = c->need;
        // The amount is worked out on arrival from the whole order, before any item is handed
        // over: a VIP wanting 3 owes 84.
        EXPECT_EQ(c->customerMoney, order * k.unit) << k.key;
        d.Run(1.5f * static_cast<float>(order) - 0.1f);
        EXPECT_EQ(c->moneyArea->moneyCount, 0) << "nothing is paid before the chair";
        d.Run(0.2f);
        EXPECT_EQ(customer->carryCount, order);
        EXPECT_EQ(c->moneyArea->moneyCount, order * k.unit) << k.key;
    }
}

// Once the cashier works, the player stepping on and off the spot must not end the sale. The
// period is then measured between hand-overs, since the wait before the first one also depends on
// when the customer arrived.
TEST(CounterServing, CashierSellsWithoutThePlayerAndFasterAtLevelThree) {
    Dining d;
    CounterController* c = d.MakeCounter();
    d.MakeTable(4, {6.f, 0.f, 6.f});
    c->LevelUp(2);
    d.StandOnSpot(c);
    d.LeaveSpot(c);  // the player walks away: the cashier goes on
    EXPECT_TRUE(c->isSelling);
    EXPECT_TRUE(c->sellingAreaController->greenCircle->GetBool("On"));
    c->LevelUp(3);
    d.GiveFood(10);
    d.DropAll(c);
    CostumerController* customer = QueueAtHead(d, c);
    d.Frame();
    c->need = 3;
    std::vector<double> handed;
    // 300 frames are 5 s, ample for three items at 0.75 s, and the bound keeps a stalled sale from
    // looping forever. Times are read after the frame, so the 0.02 tolerance covers one frame of
    // 1/60 s.
    for (int i = 0; i < 300 && handed.size() < 3; ++i) {
        int before = customer->carryCount;
        d.Frame();
        if (customer->carryCount != before) handed.push_back(engine::Time::time());
    }
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_NEAR(handed[1] - handed[0], 0.75, 0.02);
    EXPECT_NEAR(handed[2] - handed[1], 0.75, 0.02);
}

using testsupport::FakeGuide;

TEST(CounterLine, ThirtiethOrdinaryThirtyFirstVip) {
    Dining d;
    auto* guide = d.world.CreateGameObject("Guide")->AddComponent<FakeGuide>();
    // Saved before the counter is made, because it takes over the total while waking. The next two
    // customers are then the 30th and the 31st.
    Prefs::SetTotal(29);
    CounterController* c = d.MakeCounter();
    ASSERT_EQ(c->total, 29);
    c->CreateCustomer();
    EXPECT_EQ(c->customer->name, "Prefabs/Customer");
    EXPECT_TRUE(guide->shown.empty());
    c->CreateCustomer();
    EXPECT_EQ(c->customer->name, "Prefabs/VIP");
    ASSERT_EQ(guide->shown.size(), 1u);
    EXPECT_EQ(guide->shown[0], c->customer.get());
    EXPECT_EQ(c->customer->GetComponent<CostumerController>()->customerType, CustomerType::VIP);
    EXPECT_EQ(c->total, 31);
    // Reads the stored values again, so the check proves that the total was saved and not just
    // held in memory.
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(Prefs::Total(), 31);
}

// This customer starts at firstPos, 3 units from slot 0 where birthPos is 12 away. It still joins
// the line and counts towards both the line and the saved total.
TEST(CounterLine, TheGuidesFirstCustomerStartsNearerAndGoesToSlotZero) {
    Dining d;
    CounterController* c = d.MakeCounter();
    c->CreatefirstCustomer();
    auto* first = c->customer->GetComponent<CostumerController>();
    EXPECT_EQ(c->customer->name, "Prefabs/Customer");
    EXPECT_NEAR(glm::distance(first->birthPos, c->firstPos->position()), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(first->meshAgent->destination(), c->Slot(0)), 0.f, 1e-4f);
    EXPECT_EQ(first->transform()->parent(), c->customerLine.get());
    EXPECT_EQ(c->customerCount, 1);
    EXPECT_EQ(Prefs::Total(), 1);
}

TEST(CounterLine, AtMostTenAndEveryFourSeconds) {
    Dining d;
    // The creation timer is left running here. The first customer comes at about 0.5 s and the
    // next at about 4.5 s.
    CounterController* c = d.MakeCounter(true);
    d.Run(0.45f);
    EXPECT_EQ(c->customerCount, 0);
    d.Run(0.1f);
    EXPECT_EQ(c->customerCount, 1);
    d.Run(4.f);
    EXPECT_EQ(c->customerCount, 2);
    // The timer comes round about 17 times by now. Those that find ten in line make nobody and
    // leave total at 10 as well.
    d.Run(60.f);
    EXPECT_EQ(c->customerCount, 10);
    EXPECT_EQ(c->customerLine->childCount(), 10);
    EXPECT_EQ(c->total, 10);

    // Each went to the end of the line as it stood then.
    for (int k = 0; k < 10; ++k) {
        // Children of the line are in order of creation, so child k is the customer sent to slot
        // k.
        auto* customer = c->customerLine->GetChild(k)->gameObject()->GetComponent<CostumerController>();
        Vector3 want = c->Slot(k);
        EXPECT_NEAR(glm::distance(customer->meshAgent->destination(), want), 0.f, 1e-4f) << k;
        EXPECT_NEAR(glm::distance(customer->birthPos, c->birthPos->position()), 0.f, 1e-4f);
    }
}

TEST(CounterLine, LineMovesUpWhenTheHeadLeaves) {
    Dining d;
    CounterController* c = d.MakeCounter();
    d.MakeTable(2, {6.f, 0.f, 6.f});
    d.GiveFood(3);
    d.DropAll(c);
    d.StandOnSpot(c);
    CostumerController* first = QueueAtHead(d, c);
    c->CreateCustomer();
    auto* second = c->customer->GetComponent<CostumerController>();
    // Moving up is reckoned from where the customer stands, so it has to be on its slot first.
    // Left at birthPos, x = -12, it would be sent to -10.8 and not to slot 0.
    second->transform()->SetPosition(c->Slot(1));
    d.Frame();
    c->need = 1;
    d.Run(1.6f);
    ASSERT_NE(first->transform()->parent(), c->customerLine.get());
    // One slot closer to the counter: from where it stood (it has no route here).
    EXPECT_NEAR(glm::distance(second->meshAgent->destination(), c->Slot(0)), 0.f, 1e-4f);
    EXPECT_EQ(c->customerCount, 1);
    Dining::StepUp(second);
    d.Frame();
    EXPECT_TRUE(c->isWaiting);
    EXPECT_EQ(c->customerOnCounter.get(), second);
}

// An aisle across the line: the places behind it stand farther back, and a customer moving
// up across it walks the aisle too, whether the head left the line (served, released) or was
// overtaken and is still being taken out.
TEST(CounterLine, PlacesBehindTheAisleStandFartherBackAndMoveUpAcrossIt) {
    Dining d;
    CounterController* c = d.MakeCounter();
    // The aisle comes after the first two places. With a step of 1.2 the slots lie 0, 1.2, 4.9,
    // 6.1 and 7.3 from the head; the gap between the second and third is 1.2 + 2.5 = 3.7.
    c->aisleAfter = 2;
    c->aisleWidth = 2.5f;
    const float step = c->distanceBetweenCostumer;
    EXPECT_NEAR(glm::distance(c->Slot(0), c->Slot(1)), step, 1e-4f);
    EXPECT_NEAR(glm::distance(c->Slot(1), c->Slot(2)), step + 2.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(c->Slot(2), c->Slot(3)), step, 1e-4f);

    std::vector<engine::Ref<CostumerController>> line;
    for (int k = 0; k < 5; ++k) {
        c->CreateCustomer();
        auto* customer = c->customer->GetComponent<CostumerController>();
        EXPECT_NEAR(glm::distance(customer->meshAgent->destination(), c->Slot(k)), 0.f, 1e-4f) << k;
        customer->transform()->SetPosition(c->Slot(k));  // no floor here: they stand where put
        line.emplace_back(customer);
    }
    // Customers from `first` on are bound for the place `places` nearer the counter.
    auto expectMovedUp = [&](int first, int places, const char* when) {
        // Compares destinations, not positions, since nobody walks here. After the release,
        // customer 2 is bound for slot 1 and so goes 3.7 across the aisle, while customer 3 goes
        // the usual 1.2.
        for (int k = first; k < static_cast<int>(line.size()); ++k)
            EXPECT_NEAR(glm::distance(line[k]->meshAgent->destination(), c->Slot(k - places)), 0.f, 1e-4f)
                << when << ", customer " << k;
    };

    c->Release(line[0]->gameObject());
    expectMovedUp(1, 1, "after the head was released");

    for (int k = 1; k < 5; ++k) line[k]->transform()->SetPosition(c->Slot(k - 1));
    // The second now stands closer to the counter than the head: the head is taken out.
    line[1]->transform()->SetLocalPosition({0.f, 0.f, 0.2f});
    line[2]->transform()->SetLocalPosition({0.f, 0.f, 0.05f});
    d.Frame();
    ASSERT_EQ(c->customerCount, 3);
    // Two have left by now, so customers 3 and 4 are bound for slots 1 and 2. Customer 2 is left
    // out because it was moved off its slot by hand.
    expectMovedUp(3, 2, "after the head was overtaken");  // the one behind the aisle included
}

// The line is repaired when the second customer overtakes the first, also while the
// first is being served: its Serving routine ends, and the new head is served on its own.
TEST(CounterLine, OvertakenHeadIsRemovedAndItsServingEnds) {
    Dining d;
    CounterController* c = d.MakeCounter();
    d.MakeTable(2, {6.f, 0.f, 6.f});
    d.GiveFood(10);
    d.DropAll(c);
    d.StandOnSpot(c);
    CostumerController* first = QueueAtHead(d, c);
    c->CreateCustomer();
    engine::Ref<CostumerController> second(c->customer->GetComponent<CostumerController>());
    d.Frame();
    c->need = 3;
    // One of three items is handed over, so the routine is in the middle of the order when the
    // head is overtaken. The two asserts make sure of that.
    d.Run(1.6f);
    ASSERT_EQ(first->carryCount, 1);
    ASSERT_TRUE(c->Serving());

    // Still at the counter, but the second one stands even closer.
    engine::Ref<CostumerController> gone(first);
    // A reference that turns false when the customer is destroyed; the plain pointer could not
    // tell.
    first->transform()->SetLocalPosition({0.f, 0.f, 0.09f});
    second->transform()->SetLocalPosition({0.f, 0.f, 0.02f});
    d.Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(c->customerCount, 1);
    EXPECT_FALSE(c->customerOnCounter);

    // Removing the old head and taking on the new one happen in separate frames, so
    // customerOnCounter is empty in between.
    d.Frame();
    ASSERT_TRUE(second);
    EXPECT_EQ(c->customerOnCounter.get(), second.get());
    c->need = 3;
    int food = c->burgerCount;
    std::vector<double> handed;
    for (int i = 0; i < 400 && handed.size() < 3; ++i) {
        int before = second->carryCount;
        d.Frame();
        if (second->carryCount != before) handed.push_back(engine::Time::time());
    }
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_NEAR(handed[1] - handed[0], 1.5, 0.02);  // one routine, not two
    // The stock fell by exactly what the new head received, so the ended routine took nothing
    // more.
    EXPECT_EQ(food - c->burgerCount, 3);
}

// CreateCustomer checks the scheduler first. A due big eater takes the place of an ordinary
// customer, clears the due flag and counts in both the line and the total; it is told its slot
// through SetNavagent.
TEST(CounterBigEater, MadeWhenDueAndQueuedLikeACustomer) {
    Dining d;
    auto* orders = d.world.CreateGameObject("Orders")->AddComponent<FakeOrders>();
    CounterController* c = d.MakeCounter();
    c->CreateCustomer();  // an ordinary one first
    orders->due = true;
    c->CreateCustomer();
    EXPECT_FALSE(orders->due);
    EXPECT_EQ(orders->made, 1);
    EXPECT_EQ(c->customerCount, 2);
    EXPECT_EQ(c->total, 2);
    ASSERT_EQ(c->customerLine->childCount(), 2);
    auto* eater = c->customerLine->GetChild(1)->gameObject()->GetComponent<FakeBigEater>();
    ASSERT_NE(eater, nullptr);
    ASSERT_EQ(eater->navs.size(), 1u);
    EXPECT_NEAR(glm::distance(eater->navs[0], c->Slot(1)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(eater->transform()->position(), c->birthPos->position()), 0.f, 1e-4f);
}

// A big eater at the head gets the marker kNotOrdinary for need, with no bubble and no
// customerOnCounter. A seller is still required, and it wants a table where nobody sits.
TEST(CounterBigEater, AtTheHeadNoOrderAndAWholeTableOnlyWhileSelling) {
    Dining d;
    CounterController* c = d.MakeCounter();
    TableController* started = d.MakeTable(2, {6.f, 0.f, 6.f}, "Started");
    ASSERT_NE(started->GetChair(), nullptr);  // somebody already sits there
    GameObject* go = d.world.CreateGameObject("BigStomachKing", c->customerLine.get());
    auto* eater = go->AddComponent<FakeBigEater>();
    c->customerCount = 1;
    d.Frame();
    EXPECT_EQ(c->need, CounterController::kNotOrdinary);
    EXPECT_FALSE(c->customerOnCounter);
    EXPECT_FALSE(c->wantToEat->activeSelf());

    // Two periods without a seller. NoSeat stays off too, so the search for a table has not even
    // begun.
    d.Run(3.f);  // nobody sells
    EXPECT_EQ(eater->chair, nullptr);
    EXPECT_FALSE(c->NoSeat->activeSelf());

    d.StandOnSpot(c);
    d.Run(1.6f);  // selling, but no empty table
    EXPECT_EQ(eater->chair, nullptr);
    EXPECT_TRUE(c->NoSeat->activeSelf());

    // The table with one guest was passed over. This one is empty, so the eater gets its first
    // seat and all four chairs become unavailable. It leaves the line without paying at the
    // counter.
    TableController* empty = d.MakeTable(4, {-6.f, 0.f, 6.f}, "Empty");
    d.Run(1.6f);
    EXPECT_EQ(eater->chair, empty->chairsPos[0].get());
    EXPECT_FALSE(empty->isAvailable);
    EXPECT_FALSE(c->NoSeat->activeSelf());
    EXPECT_EQ(c->customerCount, 0);
    EXPECT_EQ(c->moneyArea->moneyCount, 0);
}

}  // namespace
}  // namespace diningtest
