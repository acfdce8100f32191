// The staff office: hiring, the work registry's lists, offers and the three ways work ends.
#include <algorithm>
#include <cmath>

#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/workforce/StaffRoom.h"
#include "game/workforce/WorkforceLinks.h"
#include "support/GameFakes.h"

namespace stafftest {
namespace {

using testsupport::FakeRobot;

int Count(const std::vector<engine::Ref<Transform>>& list, const Transform* p) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [p](auto& r) { return r.get() == p; }));
}

TEST(StaffHiring, StartGameHiresTheSavedHeadCountIdleAtTheBirthPlace) {
    StaffRoom room({.employ = 2, .speed = 0, .capacity = 3});
    ASSERT_EQ(room.manager->HiredCount(), 2);
    Transform* birth = room.manager->birthPlace.get();
    for (size_t i = 0; i < 2; ++i) {
        StaffController* s = room.Staff(i);
        EXPECT_TRUE(s->gameObject()->CompareTag("Worker"));
        EXPECT_LT(StaffRoom::Ground(s->transform()->position(), birth->position()), 0.01f);
        EXPECT_NEAR(std::abs(glm::dot(s->transform()->rotation(), birth->rotation())), 1.f, 1e-4f);
        EXPECT_FALSE(s->isBusy);
        EXPECT_TRUE(StaffRoom::Sleeping(s));
        EXPECT_EQ(StaffRoom::Stack(s)->max, 4);  // capacity level 3
        // The carry stack found its owner, so an emptied stack reaches SetSleep.
        EXPECT_EQ(StaffRoom::Stack(s)->Staff(), static_cast<IStaffMember*>(s));
    }
    // A second restore does not double the staff.
    room.manager->StartGame();
    EXPECT_EQ(room.manager->HiredCount(), 2);
}

TEST(StaffHiring, UpgradesReachEveryStaffMemberAndANewHire) {
    StaffRoom room({.employ = 1});
    room.StopMachine();
    auto* upgrades = room.world.CreateGameObject("Upgrades")->AddComponent<PlayerAndStaffLevelManager>();
    upgrades->StaffEmployUp();
    ASSERT_EQ(room.manager->HiredCount(), 2);
    EXPECT_EQ(GameManager::instance->staffEmployLevel, 2);

    upgrades->StaffMoveSpeedUp();
    upgrades->StaffMoveSpeedUp();
    upgrades->StaffCapacityUp();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(room.Staff(i)->meshAgent->speed, 1.8f, 1e-5f);
        EXPECT_EQ(StaffRoom::Stack(room.Staff(i))->MaxCount, 2);
    }
    upgrades->StaffEmployUp();
    EXPECT_NEAR(room.Staff(2)->meshAgent->speed, 1.8f, 1e-5f);  // hired with the levels so far
}

TEST(StaffHiring, ADestroyedStaffMemberIsNeverCalledAgain) {
    StaffRoom room({.employ = 2});
    room.StopMachine();
    size_t before = engine::EventBus::Instance().ListenerCount(StaffManager::SetWorkEvent);
    room.world.Destroy(room.Staff(0)->gameObject());
    room.Frame();
    EXPECT_EQ(engine::EventBus::Instance().ListenerCount(StaffManager::SetWorkEvent), before - 1);
    // The offer goes to the one left, and a level change reaches only it.
    room.manager->AddAITarget(room.MachinePoint());
    engine::EventBus::Instance().Raise(PlayerAndStaffLevelManager::UpdateStaffLevel);
    EXPECT_EQ(room.manager->HiredCount(), 1);
    EXPECT_TRUE(room.Staff(1)->isBusy);
}

TEST(StaffOffers, ThreeIdleStaffAndOneOfferWakeExactlyTheEarliestHired) {
    StaffRoom room({.employ = 3});
    room.StopMachine();
    room.manager->AddAITarget(room.MachinePoint());
    EXPECT_TRUE(room.manager->finishSetWork);
    EXPECT_TRUE(room.Staff(0)->isBusy);
    EXPECT_FALSE(StaffRoom::Sleeping(room.Staff(0)));
    EXPECT_EQ(room.Staff(0)->target.get(), room.MachinePoint());
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(room.Staff(i)->isBusy);
        EXPECT_TRUE(StaffRoom::Sleeping(room.Staff(i)));
    }
    EXPECT_TRUE(room.manager->NoWork());
    room.Run(1.f);
    EXPECT_TRUE(room.Staff(0)->meshAgent->hasPath());
    EXPECT_FALSE(room.Staff(1)->meshAgent->hasPath());
}

TEST(StaffOffers, AMachineOffersItsPointAgainEveryThreeSeconds) {
    StaffRoom room({.employ = 2});
    Transform* point = room.MachinePoint();
    // Just before the first offer nobody moves; at 3 s the first staff member takes it.
    room.Run(2.9f);
    EXPECT_FALSE(room.Staff(0)->isBusy);
    room.Run(0.2f);
    EXPECT_EQ(room.Staff(0)->target.get(), point);
    EXPECT_TRUE(room.manager->NoWork());
    // Three seconds later the same point is open again and goes to the second one.
    room.Run(2.8f);
    EXPECT_FALSE(room.Staff(1)->isBusy);
    room.Run(0.2f);
    EXPECT_EQ(room.Staff(1)->target.get(), point);
    // The registry remembers the first one sent there.
    EXPECT_EQ(room.manager->StaffOnWork(point), room.Staff(0));
}

TEST(StaffRegistry, ADirtyTableIsListedOnceForTheStaffAndOnceForTheRobot) {
    StaffRoom room({.employ = 0});
    room.StopMachine();
    room.DirtyTable(3);
    EXPECT_EQ(Count(room.manager->AITargets, room.TablePoint()), 1);
    EXPECT_EQ(Count(room.manager->RobotTargets, room.TablePoint()), 1);
    // A machine point is for the staff only, and an open point is listed once.
    room.manager->AddAITarget(room.MachinePoint());
    room.manager->AddAITarget(room.MachinePoint());
    EXPECT_EQ(Count(room.manager->AITargets, room.MachinePoint()), 1);
    EXPECT_EQ(Count(room.manager->RobotTargets, room.MachinePoint()), 0);

    EXPECT_EQ(room.manager->GetTargetRobot(), room.TablePoint());
    EXPECT_EQ(room.manager->GetTargetRobot(), nullptr);
    EXPECT_EQ(Count(room.manager->AITargets, room.TablePoint()), 1);  // still open to the staff
}

// Who finishes the work at a dirty table, and what each list and helper hears of it.
struct Ending {
    const char* name;
    void (StaffManager::*remove)(Transform*);
    bool staffTurns;    // the staff member sent there is sent on (or rests)
    bool robotListed;   // the table stays in the robot's list
    bool robotTold;     // the robot hears ResetTarget
};

TEST(StaffRegistry, EachWayTheWorkEndsClearsTheListsAndTellsWhoItShould) {
    const Ending endings[] = {
        {"player", &StaffManager::RemoveTarget, true, false, true},
        {"staff", &StaffManager::RemoveTargetDontStop, false, false, true},
        {"robot", &StaffManager::CleanerRemoveTarget, true, true, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        StaffRoom room({.employ = 1});
        room.StopMachine();
        auto* robot = room.world.CreateGameObject("Robot")->AddComponent<FakeRobot>();
        room.DirtyTable(2);
        StaffController* s = room.Staff(0);
        ASSERT_EQ(s->target.get(), room.TablePoint());
        ASSERT_EQ(room.manager->StaffOnWork(room.TablePoint()), s);
        room.manager->AITargets.emplace_back(room.TablePoint());  // offered again meanwhile
        room.Run(1.f);  // on its way

        (room.manager->*e.remove)(room.TablePoint());
        EXPECT_EQ(Count(room.manager->AITargets, room.TablePoint()), 0);
        EXPECT_EQ(Count(room.manager->RobotTargets, room.TablePoint()), e.robotListed ? 1 : 0);
        EXPECT_EQ(room.manager->StaffOnWork(room.TablePoint()), nullptr);
        EXPECT_EQ(robot->resets.size(), e.robotTold ? 1u : 0u);
        // Nothing else is open, so a turned staff member rests where it is.
        EXPECT_EQ(s->target.get() == room.TablePoint(), !e.staffTurns);
        EXPECT_EQ(s->isBusy, !e.staffTurns);
        EXPECT_EQ(StaffRoom::Sleeping(s), e.staffTurns);
    }
}

TEST(StaffRegistry, RemovingAPointNobodyWasSentToOnlyLeavesTheLists) {
    StaffRoom room({.employ = 0});
    room.StopMachine();
    room.DirtyTable(1);
    room.manager->RemoveTarget(room.TablePoint());
    EXPECT_TRUE(room.manager->NoWork());
    EXPECT_TRUE(room.manager->RobotTargets.empty());
    room.manager->RemoveTarget(nullptr);
    room.manager->CleanerRemoveTarget(room.MachinePoint());  // never listed
    EXPECT_TRUE(room.manager->NoWork());
}

}  // namespace
}  // namespace stafftest
