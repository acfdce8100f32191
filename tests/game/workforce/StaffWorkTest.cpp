// Staff members at work: walking and arriving, resting, the machine-to-counter cycle,
// clearing tables, being redirected, and finishing a delivery whose point was withdrawn.
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "game/dining/DiningLinks.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/workforce/StaffRoom.h"
#include "game/workforce/WorkforceLinks.h"

namespace stafftest {
namespace {

// The drive-thru window as the staff see it: a point where packages are handed in.
struct FakeWindow : engine::Component, IDriveThruWindow {
    Transform* AiTarget() const override { return transform(); }
};

// The cleaning robot as a table sees it: swallows one piece per physics step.
struct FakeCleaner : engine::Component, ICleanerRobot {
    void Awake() override { Presence<ICleanerRobot>::Set(this); }
    bool CanCarry() const override { return true; }
    void Clean(ItemStack& trash) override {
        if (GameObject* piece = trash.Pop()) engine::ObjectPool::Instance().PushObj(piece->name, piece);
    }
    void FinishWork() override {}
};

bool Resting(StaffController* s) {
    return !s->isBusy && StaffRoom::Sleeping(s) && !s->canCarry && !s->isRun && !s->meshAgent->hasPath();
}

TEST(StaffWalking, ArrivalIsCheckedHalfASecondAfterSettingOffByDistanceOrByHavingNoPath) {
    struct Case {
        const char* name;
        Vector3 to;
        bool reachable;
    };
    const Case cases[] = {{"on the floor", {-6.f, 0.f, -8.f}, true}, {"off the floor", {60.f, 0.f, 60.f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaffRoom room({.employ = 1});
        room.StopMachine();
        StaffController* s = room.Staff(0);
        Transform* point = room.world.CreateGameObject("Point")->transform();
        point->SetPosition(c.to);
        s->SetNav(point);
        EXPECT_TRUE(s->animator->GetBool("Run"));
        room.Run(0.45f);
        EXPECT_FALSE(s->isRun);
        EXPECT_FALSE(s->canCarry);
        ASSERT_TRUE(room.RunUntil([&] { return s->canCarry; }, 10.f));
        EXPECT_FALSE(s->animator->GetBool("Run"));
        EXPECT_FALSE(s->isRun);
        if (c.reachable) {
            EXPECT_LE(room.DistanceTo(s, point), s->meshAgent->stoppingDistance + StaffController::kArriveSlack + 0.05f);
        } else {
            EXPECT_FALSE(s->meshAgent->hasPath());
            EXPECT_LT(room.DistanceTo(s, room.manager->birthPlace.get()), 0.5f);  // it never left
        }
    }
}

TEST(StaffWalking, WalkingSpeedFollowsTheStaffSpeedLevel) {
    const std::pair<int, float> cases[] = {{0, 1.5f}, {2, 1.8f}, {5, 2.25f}};
    for (auto [level, speed] : cases) {
        SCOPED_TRACE(level);
        StaffRoom room({.employ = 1, .speed = level});
        room.StopMachine();
        StaffController* s = room.Staff(0);
        Transform* far = room.world.CreateGameObject("Far")->transform();
        far->SetPosition({0.f, 0.f, 12.f});
        s->SetNav(far);
        room.Run(2.f);  // up to speed
        Vector3 from = s->transform()->position();
        room.Run(1.f);
        EXPECT_NEAR(StaffRoom::Ground(from, s->transform()->position()), speed, 0.05f);
    }
}

TEST(StaffResting, OneJobInEightEndsWithARestWhileWorkIsOpenAndEveryJobWhenNoneIs) {
    StaffRoom room({.employ = 1});
    room.StopMachine();
    StaffController* s = room.Staff(0);
    int rests = 0;
    for (int i = 0; i < 800; ++i) {
        room.manager->AITargets.emplace_back(room.MachinePoint());
        s->SetSleep();
        if (!s->isBusy) {
            ++rests;
            EXPECT_TRUE(Resting(s));
        } else {
            EXPECT_EQ(s->target.get(), room.MachinePoint());
            EXPECT_FALSE(StaffRoom::Sleeping(s));
        }
        room.manager->AITargets.clear();
    }
    EXPECT_GT(rests, 70);
    EXPECT_LT(rests, 130);

    for (int i = 0; i < 20; ++i) {
        s->SetSleep();
        EXPECT_TRUE(Resting(s));
    }
}

TEST(StaffCycle, FoodGoesFromTheMachineToTheCounterAndAnEmptiedStaffMemberNeverWaitsThere) {
    StaffRoom room({.employ = 2, .speed = 5, .capacity = 1});
    int readyEmptyAtCounter = 0;
    int readyWhileIdle = 0;
    for (float t = 0.f; t < 90.f; t += kFrame) {
        room.Frame();
        for (size_t i = 0; i < 2; ++i) {
            StaffController* s = room.Staff(i);
            bool atCounter = room.DistanceTo(s, room.CounterPoint()) < 1.f;
            if (s->canCarry && s->Load() == 0 && atCounter) ++readyEmptyAtCounter;
            if (s->canCarry && !s->isBusy) ++readyWhileIdle;
        }
    }
    StaffManager::Summary done = room.manager->GetSummary();
    int delivered = done.foodTrips;
    EXPECT_EQ(done.hired, 2);
    EXPECT_EQ(done.trashTrips, 0);
    EXPECT_GE(delivered, 6);
    // Two items a trip at capacity level 1 (one trip may be half unloaded).
    EXPECT_GE(room.counter->burgerCount, 2 * delivered);
    EXPECT_LE(room.counter->burgerCount, 2 * delivered + 2);
    EXPECT_EQ(readyEmptyAtCounter, 0);
    EXPECT_EQ(readyWhileIdle, 0);
}

TEST(StaffTables, AStaffMemberClearsADirtyTableAndThrowsTheTrashAway) {
    StaffRoom room({.employ = 1});
    room.StopMachine();
    room.DirtyTable(3);
    StaffController* s = room.Staff(0);
    ASSERT_EQ(s->target.get(), room.TablePoint());
    ASSERT_TRUE(room.RunUntil([&] { return room.table->trashStack.Empty(); }, 20.f));
    EXPECT_EQ(s->Load(), 3);
    EXPECT_EQ(s->target.get(), room.TrashPoint());
    EXPECT_TRUE(room.table->isAvailable);
    EXPECT_TRUE(room.manager->RobotTargets.empty());
    EXPECT_EQ(room.manager->StaffOnWork(room.TablePoint()), nullptr);

    ASSERT_TRUE(room.RunUntil([&] { return s->trashDelivered == 1; }, 20.f));
    room.Run(1.f);  // the last piece lands in the box
    EXPECT_EQ(s->Load(), 0);
    EXPECT_EQ(StaffRoom::Stack(s)->itemType, ItemType::Nothing);
    EXPECT_TRUE(Resting(s));  // nothing else is open
}

TEST(StaffTables, ThePlayerClearingATableAStaffMemberWalksToTurnsItAtOnce) {
    StaffRoom room({.employ = 1});
    room.StopMachine();
    room.DirtyTable(3);
    StaffController* s = room.Staff(0);
    room.manager->AITargets.emplace_back(room.MachinePoint());  // other work is open
    room.Run(1.f);
    ASSERT_EQ(s->target.get(), room.TablePoint());
    ASSERT_FALSE(s->canCarry);

    room.PlayerTo(room.TablePoint()->position());
    ASSERT_TRUE(room.RunUntil([&] { return room.table->trashStack.Empty(); }, 2.f));
    EXPECT_EQ(room.playerCarry->carryCount, 3);
    // In the same step it went to the machine, or (one time in eight) stopped to rest.
    EXPECT_TRUE((s->isBusy && s->target.get() == room.MachinePoint()) || Resting(s));
    EXPECT_NE(s->target.get(), room.TablePoint());
    bool readyAtTable = false;
    for (float t = 0.f; t < 12.f; t += kFrame) {
        room.Frame();
        readyAtTable |= s->canCarry && room.DistanceTo(s, room.TablePoint()) < 1.5f;
    }
    EXPECT_FALSE(readyAtTable);
    EXPECT_EQ(s->Load(), 0);
}

// A staff member already holding trash from the table when somebody else takes the last
// piece finishes its delivery before it takes new work.
TEST(StaffTables, TrashInHandIsThrownAwayBeforeNewWorkWhenSomebodyElseFinishesTheTable) {
    for (bool byRobot : {false, true}) {
        SCOPED_TRACE(byRobot ? "robot" : "player");
        StaffRoom room({.employ = 1});
        room.machine->CancelInvoke("Produce");  // it keeps offering its point every 3 s
        room.DirtyTable(40);
        StaffController* s = room.Staff(0);
        ASSERT_TRUE(room.RunUntil([&] { return s->Load() >= 2; }, 20.f));

        GameObject* other = room.player;
        if (byRobot) {
            other = room.world.CreateGameObject("Robot");
            other->tag = "Robot";
            other->AddComponent<FakeCleaner>();
            other->AddComponent<engine::BoxCollider>();
        }
        // The other finishes the table within this frame.
        auto* collider = other->GetComponent<engine::Collider>();
        while (!room.table->trashStack.Empty()) room.table->OnTriggerStay(*collider);
        int held = s->Load();
        EXPECT_GE(held, 2);
        EXPECT_EQ(s->target.get(), room.TrashPoint());
        EXPECT_TRUE(s->isBusy);
        EXPECT_FALSE(StaffRoom::Sleeping(s));

        // The machine's offers are left for later while it carries the trash.
        ASSERT_TRUE(room.RunUntil([&] { return s->trashDelivered == 1; }, 30.f));
        EXPECT_EQ(s->foodDelivered, 0);
        EXPECT_EQ(s->Load(), 0);
        ASSERT_TRUE(room.RunUntil([&] { return s->target.get() == room.MachinePoint(); }, 8.f));
    }
}

TEST(StaffDelivery, PackagesTakenAtAWithdrawnPickUpPointGoToTheDriveThruWindow) {
    StaffRoom room({.employ = 1});
    room.StopMachine();
    GameObject* windowGo = room.world.CreateGameObject("Window");
    windowGo->transform()->SetPosition({8.f, 0.f, 8.f});
    auto* window = windowGo->AddComponent<FakeWindow>();
    Presence<IDriveThruWindow>::Set(window);
    Transform* pickUp = room.world.CreateGameObject("PickUp")->transform();
    pickUp->SetPosition({-6.f, 0.f, 8.f});

    room.manager->AddAITarget(pickUp);
    StaffController* s = room.Staff(0);
    ASSERT_TRUE(room.RunUntil([&] { return s->canCarry; }, 15.f));
    ItemStack packages;
    for (int i = 0; i < 2; ++i) packages.Push(room.world.CreateGameObject("Package"));
    ASSERT_TRUE(StaffRoom::Stack(s)->Carry(ItemType::Package, packages));

    room.manager->RemoveTarget(pickUp);  // the player took the rest of the pile
    EXPECT_EQ(s->target.get(), window->transform());
    EXPECT_TRUE(s->isBusy);
    ASSERT_TRUE(room.RunUntil([&] { return s->canCarry; }, 15.f));
    EXPECT_LT(room.DistanceTo(s, window->transform()), 0.5f);
    // The window takes it: the trip counts once the stack is empty.
    StaffRoom::Stack(s)->Pop();
    EXPECT_EQ(s->packagesDelivered, 1);
    EXPECT_TRUE(Resting(s));
}

}  // namespace
}  // namespace stafftest
