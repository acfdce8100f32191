/*
 * Takes a dining table round its whole cycle: chairs are handed out, food is stacked, the last
 * guest sits down, items are eaten one by one, trash appears, and clearing it opens the table
 * again. Some tests send walking customers and wait for them; others call the seating, trash and
 * trigger methods directly to reach a state without the walk. Results are read from the table's
 * stacks and counters, its money area, and fakes that record calls from the table to staff, robot
 * and registry.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/dining/DiningFixture.h"

namespace diningtest {
namespace {

// Puts food down without a customer to carry it. It comes from the pool under the same key whose
// parked count the tips test reads once the meal is over.
void Feed(TableController* table, int n) {
    for (int i = 0; i < n; ++i) table->PutFooOnTable(engine::ObjectPool::Instance().GetObj("Prefabs/Burger"));
}

// A customer with `items` burgers sent to the table's next chair.
CostumerController* SendTo(Dining& d, TableController* table, int items, Vector3 from) {
    CostumerController* c = d.Customer(from);
    for (int i = 0; i < items; ++i) c->Push(engine::ObjectPool::Instance().GetObj("Prefabs/Burger"));
    // The food is in hand before the customer sets off. GetChair takes the seat at once, not on
    // arrival, so two calls fill a two-chair table while both customers are still walking.
    c->MoveToTable(table->GetChair());
    return c;
}

// A staff member with its carry stack, a stand-in controller and a body.
struct Worker {
    GameObject* go;
    FakeStaff* staff;
    CarryItemCtrl* carry;
    engine::Collider* body;
};
Worker MakeWorker(Dining& d) {
    GameObject* go = d.world.CreateGameObject("Worker");
    go->tag = "Worker";
    auto* staff = go->AddComponent<FakeStaff>();
    auto* carry = go->AddComponent<CarryItemCtrl>();
    carry->hand.Reset(d.Child("Hand", go->transform())->transform());
    // The carry limit is worked out here rather than set to a number; the clearing test relies on
    // it being at least 3.
    carry->UpdateMax();
    auto* body = go->AddComponent<engine::SphereCollider>();
    return {go, staff, carry, body};
}

TEST(Table, EatSpeedByChairCount) {
    struct Case {
        int chairs;
        float speed;
    };
    // One to three chairs give 3 and four give 2.5. Six chairs give back the second argument, 4,
    // which makes that argument the fallback for other sizes.
    for (Case k : {Case{1, 3.f}, Case{2, 3.f}, Case{3, 3.f}, Case{4, 2.5f}, Case{6, 4.f}}) {
        EXPECT_FLOAT_EQ(TableController::EatSpeedFor(k.chairs, 4.f), k.speed) << k.chairs;
    }
    Dining d;
    EXPECT_FLOAT_EQ(d.MakeTable(4, {0.f, 0.f, 0.f})->eatSpeed, 2.5f);
}

TEST(Table, HandsOutChairsInOrderAndClosesOnTheLast) {
    Dining d;
    TableController* table = d.MakeTable(3, {0.f, 0.f, 0.f});
    EXPECT_TRUE(table->isAvailable);
    EXPECT_FALSE(table->tableCollider->enabled());
    // The table must still be open before the third call and closed after it. One more request
    // yields null instead of a chair that is already taken.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(table->isAvailable) << i;
        EXPECT_EQ(table->GetChair(), table->chairsPos[static_cast<size_t>(i)].get());
    }
    EXPECT_FALSE(table->isAvailable);
    EXPECT_EQ(table->customerNum, 3);
    EXPECT_EQ(table->GetChair(), nullptr);
}

TEST(Table, TwoChairTableWaitsForTheSecondCustomer) {
    Dining d;
    TableController* table = d.MakeTable(2, {4.f, 0.f, 0.f});
    SendTo(d, table, 2, {0.f, 0.f, 0.f});
    // Eight seconds is ample for the four-unit walk. The guest has put both burgers down, yet no
    // meal starts while the second chair is empty.
    d.Run(8.f);
    EXPECT_EQ(table->customerOnSeat, 1);
    EXPECT_FALSE(table->Eating());
    EXPECT_EQ(table->burgerStack.Count(), 2);
    EXPECT_EQ(table->moneyArea->moneyCount, 0);

    SendTo(d, table, 1, {0.f, 0.f, 1.f});
    // Long enough to arrive but shorter than the 3 seconds one item takes at two chairs, so
    // nothing is eaten yet and the meal's total is 2 + 1 = 3.
    d.Run(1.2f);
    EXPECT_EQ(table->customerOnSeat, 2);
    EXPECT_TRUE(table->Eating());
    EXPECT_EQ(table->burgerNum, 3);
}

TEST(Table, TableOfFourWithEightItemsPaysEightTipsOverTwentySeconds) {
    Dining d;
    d.gm->playerProfitsLevel = 2;  // each tip: [1, 4) + 2 x 2
    TableController* table = d.MakeTable(4, {4.f, 0.f, 0.f});
    // Chairs are claimed and guests seated by direct calls, so the meal starts at a known moment
    // and the tip times can be measured from it.
    for (int i = 0; i < 4; ++i) ASSERT_NE(table->GetChair(), nullptr);
    Feed(table, 8);
    for (int i = 0; i < 4; ++i) table->SeatDown();
    ASSERT_TRUE(table->Eating());

    std::vector<int> tips;
    std::vector<double> when;
    double start = engine::Time::time();
    // Eight items at 2.5 seconds each take 20 seconds; the extra second would catch a ninth tip.
    while (engine::Time::time() - start < 21.0) {
        // A tip is seen as a change in the pile across one frame. Two tips within a frame would be
        // counted as one, which the 2.5 second spacing rules out.
        int before = table->moneyArea->moneyCount;
        d.Frame();
        if (table->moneyArea->moneyCount != before) {
            tips.push_back(table->moneyArea->moneyCount - before);
            when.push_back(engine::Time::time() - start);
        }
    }
    ASSERT_EQ(tips.size(), 8u);
    for (int tip : tips) {
        // With a profit level of 2 the bounds are 5 and 8, the upper one excluded, so a tip is 5,
        // 6 or 7.
        EXPECT_GE(tip, 1 + 2 * 2);
        EXPECT_LT(tip, 4 + 2 * 2);
    }
    EXPECT_NEAR(when.front(), 2.5, 0.02);
    EXPECT_NEAR(when.back(), 20.0, 0.02);
    EXPECT_TRUE(table->burgerStack.Empty());
    EXPECT_EQ(engine::ObjectPool::Instance().ParkedCount("Prefabs/Burger"), 8u);  // eaten food goes back
}

TEST(Table, MealEndSendsCustomersOutAndLeavesTrash) {
    Dining d;
    auto* registry = d.world.CreateGameObject("Staff")->AddComponent<FakeRegistry>();
    TableController* table = d.MakeTable(2, {4.f, 0.f, 0.f});
    std::vector<engine::Quaternion> before;
    // Saved before the meal because its end turns the chairs, and clearing must bring them back to
    // exactly these rotations.
    for (auto& chair : table->chairs) before.push_back(chair->localRotation());
    CostumerController* a = SendTo(d, table, 3, {0.f, 0.f, 0.f});
    CostumerController* b = SendTo(d, table, 2, {0.f, 0.f, 1.f});
    d.Run(1.5f);
    ASSERT_TRUE(table->Eating());
    // Five burgers at 3 seconds each is 15 seconds. The tenth on top allows for the last one
    // falling just after a frame.
    d.Run(5 * 3.f + 0.1f);

    EXPECT_TRUE(a->isLeaving);
    EXPECT_TRUE(b->isLeaving);
    EXPECT_EQ(table->trashStack.Count(), 5);
    std::set<Transform*> places;
    for (int k = 0; k < 5; ++k) {
        Transform* piece = table->trashStack.At(k)->transform();
        places.insert(piece->parent());
        EXPECT_EQ(glm::length(piece->localPosition()), 0.f);
    }
    // Five pieces on three places means some share one. The check allows fewer than three places
    // in use.
    EXPECT_LE(places.size(), 3u);
    for (Transform* p : places)
        EXPECT_TRUE(p == table->Pos[0].get() || p == table->Pos[1].get() || p == table->Pos[2].get());
    ASSERT_EQ(registry->offered.size(), 1u);
    EXPECT_EQ(registry->offered[0], table->transform());
    EXPECT_TRUE(table->tableCollider->enabled());
    EXPECT_EQ(table->chairRotateY.size(), 2u);
    EXPECT_FALSE(table->isAvailable);
    EXPECT_EQ(d.stages->GetChair(), nullptr) << "a dirty table takes nobody";

    // The player carrying food takes no trash; with empty hands it takes it all.
    d.GiveFood(1);
    // Ten tries must move nothing, since the burger in hand keeps the player's stack from taking
    // another item type.
    for (int i = 0; i < 10; ++i) table->OnTriggerStay(*d.playerBody);
    EXPECT_EQ(table->trashStack.Count(), 5);
    EXPECT_EQ(d.playerCarry->itemType, ItemType::Burger);
    d.playerCarry->Pop();
    for (int i = 0; i < 5; ++i) {
        // Checked before each step: the table may leave the registry's list only with the fifth
        // and last piece, not when clearing begins.
        EXPECT_TRUE(registry->removed.empty()) << i;
        table->OnTriggerStay(*d.playerBody);
    }
    EXPECT_EQ(d.playerCarry->carryCount, 5);
    EXPECT_EQ(d.playerCarry->itemType, ItemType::Trash);
    ASSERT_EQ(registry->removed.size(), 1u);
    EXPECT_EQ(registry->removed[0], table->transform());
    EXPECT_TRUE(table->isAvailable);
    EXPECT_EQ(table->customerNum, 0);
    EXPECT_EQ(table->customerOnSeat, 0);
    EXPECT_TRUE(table->chairRotateY.empty());
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(std::abs(glm::dot(table->chairs[i]->localRotation(), before[i])), 1.f, 1e-5f) << i;
    // The collider was off on a new table, but it stays on after the first clearing.
    EXPECT_TRUE(table->tableCollider->enabled());
}

TEST(Table, StaffAndRobotClearItToo) {
    Dining d;
    auto* registry = d.world.CreateGameObject("Staff")->AddComponent<FakeRegistry>();
    GameObject* box = d.world.CreateGameObject("TrashBox");
    auto* trashBox = box->AddComponent<TrashBoxController>();
    trashBox->aiTarget.Reset(d.Child("AiTarget", box->transform())->transform());
    TableController* table = d.MakeTable(2, {4.f, 0.f, 0.f});
    // Dirties the table without a meal: the item count goes in first because it sets how many
    // pieces of trash are made, then the chairs are turned as at a meal's end.
    auto dirty = [&](int n) {
        table->burgerNum = n;
        table->CreateTrash();
        table->ChairRotate();
    };

    // A staff member takes one piece per step while it stands ready, then walks to the box.
    dirty(3);
    Worker w = MakeWorker(d);
    w.staff->canCarry = false;
    table->OnTriggerStay(*w.body);
    EXPECT_EQ(table->trashStack.Count(), 3);
    w.staff->canCarry = true;
    for (int i = 0; i < 3; ++i) table->OnTriggerStay(*w.body);
    EXPECT_EQ(w.carry->carryCount, 3);
    // Taking the last piece sends the worker to the box once. The table is then reported through
    // the registry's separate "don't stop" call, and the plain removal list stays empty.
    ASSERT_EQ(w.staff->navs.size(), 1u);
    EXPECT_EQ(w.staff->navs[0], trashBox->aiTarget.get());
    ASSERT_EQ(registry->removedDontStop.size(), 1u);
    EXPECT_TRUE(registry->removed.empty());
    EXPECT_TRUE(table->isAvailable);

    // The robot, only while it is ready.
    dirty(2);
    auto* robot = d.world.CreateGameObject("Robot")->AddComponent<FakeRobot>();
    robot->gameObject()->tag = "Robot";
    auto* robotBody = robot->gameObject()->AddComponent<engine::SphereCollider>();
    robot->canCarry = false;
    table->OnTriggerStay(*robotBody);
    EXPECT_EQ(table->trashStack.Count(), 2);
    robot->canCarry = true;
    table->OnTriggerStay(*robotBody);
    // After one of two pieces the robot's job is not finished; the second piece must end it
    // exactly once.
    EXPECT_EQ(robot->finished, 0);
    table->OnTriggerStay(*robotBody);
    EXPECT_EQ(robot->taken, 2);
    EXPECT_EQ(robot->finished, 1);
    ASSERT_EQ(registry->cleanerRemoved.size(), 1u);
    EXPECT_EQ(registry->cleanerRemoved[0], table->transform());
    EXPECT_TRUE(table->isAvailable);
    table->OnTriggerStay(*robotBody);
    EXPECT_EQ(robot->finished, 1) << "a clean table gives no more work";
}

TEST(Table, BigEatersMealIsOneItemASecondWithoutTips) {
    Dining d;
    TableController* table = d.MakeTable(4, {4.f, 0.f, 0.f});
    GameObject* go = d.world.CreateGameObject("BigStomachKing");
    auto* eater = go->AddComponent<FakeBigEater>();
    Transform* chair = d.stages->GetSpeicalCostumerChair();
    ASSERT_EQ(chair, table->chairsPos[0].get());
    // One request for the special chair closes all four seats, unlike GetChair, which closes the
    // table on the last chair.
    EXPECT_FALSE(table->isAvailable);
    eater->MoveToTable(chair);
    Feed(table, 4);
    table->SpeicalCustomerSeatDown();
    EXPECT_EQ(table->customerOnSeat, 4);
    // At one item a second three are gone by 3.95 and the fourth goes by 4.05. At the usual 2.5
    // seconds for four chairs just one would have been eaten.
    d.Run(3.95f);
    EXPECT_EQ(table->burgerStack.Count(), 1);
    d.Run(0.1f);
    EXPECT_TRUE(table->burgerStack.Empty());
    EXPECT_EQ(table->moneyArea->moneyCount, 0);
    EXPECT_EQ(eater->leaves, 1);
    EXPECT_EQ(table->trashStack.Count(), 4);

    // A meal of nothing leaves nothing to clear: the table opens again by itself.
    TableController* other = d.MakeTable(2, {-4.f, 0.f, 0.f}, "Other");
    // Added after the first table's meal, so its list of offered tables can show only what the
    // second table does.
    auto* registry = d.world.CreateGameObject("Staff")->AddComponent<FakeRegistry>();
    // Both chairs are taken so that the table is closed, and seeing it open again after one frame
    // means something.
    ASSERT_NE(other->GetChair(), nullptr);
    ASSERT_NE(other->GetChair(), nullptr);
    other->SpeicalCustomerSeatDown();
    d.Frame();
    EXPECT_TRUE(other->isAvailable);
    EXPECT_EQ(other->customerNum, 0);
    EXPECT_TRUE(other->chairRotateY.empty());
    EXPECT_TRUE(registry->offered.empty());

    // Had it left without eating, the table would be free at once, trash and all.
    table->SpecialClear();
    EXPECT_TRUE(table->isAvailable);
    EXPECT_EQ(table->customerNum, 0);
    EXPECT_EQ(table->trashStack.Count(), 4);
}

}  // namespace
}  // namespace diningtest
