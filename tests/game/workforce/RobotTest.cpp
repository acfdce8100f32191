// The cleaning robot: charging and the countdown with its bar, resting at the charger and
// setting off for a dirty table, cleaning it, being turned to other work, running out of
// time, the time carried into the next restaurant, and the station's first showing.
#include "engine/pool/ObjectPool.h"
#include "engine/store/PlayerPrefs.h"
#include "game/dining/DiningLinks.h"
#include "game/state/Prefs.h"
#include "game/workforce/CleanerNode.h"
#include "game/workforce/RobotRoom.h"
#include "game/workforce/UnlockRobotNode.h"

namespace stafftest {
namespace {

bool SameColor(const engine::Color& a, const engine::Color& b) { return glm::length(a - b) < 1e-4f; }
const engine::Color kGreen{0.f, 1.f, 0.f, 1.f}, kOrange{1.f, 0.6f, 0.f, 1.f}, kRed{1.f, 0.f, 0.f, 1.f};

TEST(RobotCharge, WithNoDirtyTableItRestsAtTheChargerAndSetsOffWithinHalfASecondOfATableGettingDirty) {
    RobotRoom room;
    room.robot->transform()->SetPosition({-6.f, 0.f, -4.f});  // somewhere on the floor
    room.robot->Unlock();
    EXPECT_EQ(StaticData::RobotTime, 180);
    EXPECT_TRUE(room.robot->isSleep);
    ASSERT_TRUE(room.RunUntil([&] { return room.Resting(); }, 8.f));
    EXPECT_LT(room.RobotTo(room.charger), 0.5f);
    EXPECT_LT(glm::length(room.robot->transform()->rotation() - room.charger->rotation()), 1e-3f);

    room.DirtyTable(3);
    EXPECT_TRUE(room.RunUntil([&] { return room.robot->target.get() == room.TablePoint() && !room.robot->isSleep; }, 0.55f));
    EXPECT_FALSE(room.Resting());
    ASSERT_TRUE(room.RunUntil([&] { return room.robot->tablesCleaned == 1; }, 15.f));
    EXPECT_EQ(room.table->TrashCount(), 0);
    EXPECT_TRUE(room.table->isAvailable);
    EXPECT_TRUE(room.manager->AITargets.empty());  // the staff are not sent to a clean table
    room.Run(0.6f);
    EXPECT_EQ(room.robot->trashPos->childCount(), 0);  // swallowed pieces went back to the pool
    EXPECT_TRUE(room.robot->isSleep);                   // and it heads home again
}

TEST(RobotCharge, TheBarIsGreenAfterAChargeOrangeFrom89RedFrom44AndAsHighAsTheShareOfTimeLeft) {
    RobotRoom room;
    room.robot->Unlock();
    EXPECT_TRUE(SameColor(room.bar->color, kGreen));
    EXPECT_FLOAT_EQ(room.BarHeight(), 1.f);
    const struct {
        int before;
        engine::Color color;
    } cases[] = {{91, kGreen}, {90, kOrange}, {46, kOrange}, {45, kRed}, {2, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        StaticData::RobotTime = c.before;
        room.robot->CountDown();
        EXPECT_TRUE(SameColor(room.bar->color, c.color));
        EXPECT_FLOAT_EQ(room.BarHeight(), (c.before - 1) / 180.f);  // 89 left is just under half
    }
    room.robot->CountDown();  // the last second
    EXPECT_EQ(StaticData::RobotTime, 0);
    EXPECT_FLOAT_EQ(room.BarHeight(), 0.f);
    EXPECT_FALSE(room.robot->CountingDown());
    EXPECT_TRUE(room.robot->toCharge);
}

TEST(RobotCharge, ChargingAgainWith100SecondsLeftGoesBackTo180AndOneCountdownRuns) {
    RobotRoom room;
    room.robot->Unlock();
    room.Run(80.f);
    EXPECT_EQ(StaticData::RobotTime, 100);
    room.robot->Unlock();
    EXPECT_EQ(StaticData::RobotTime, 180);
    room.Run(10.f);
    EXPECT_EQ(StaticData::RobotTime, 170);
}

TEST(RobotCharge, TimeOutWhileRestingThenANewChargeRestsAndSetsOffForTheNextDirtyTable) {
    RobotRoom room;
    room.robot->Unlock();
    room.Run(2.f);
    StaticData::RobotTime = 2;
    room.Run(2.1f);
    EXPECT_EQ(StaticData::RobotTime, 0);
    EXPECT_FALSE(room.robot->isSleep);  // locked: no more looking for work
    room.DirtyTable(2);
    room.Run(2.f);
    EXPECT_NE(room.robot->target.get(), room.TablePoint());
    EXPECT_EQ(room.manager->RobotTargets.size(), 1u);
    // The player clears the table; the next charge finds nothing and rests.
    room.PlayerTo(room.TablePoint()->position() + Vector3(0.f, 0.f, -1.2f));
    ASSERT_TRUE(room.RunUntil([&] { return room.table->TrashCount() == 0; }, 2.f));
    room.PlayerTo({12.f, 0.f, -12.f});
    EXPECT_TRUE(room.manager->RobotTargets.empty());
    room.robot->Unlock();
    EXPECT_TRUE(room.robot->isSleep);
    room.Run(5.f);
    room.DirtyTable(2);
    EXPECT_TRUE(room.RunUntil([&] { return room.robot->target.get() == room.TablePoint() && !room.robot->isSleep; }, 0.55f));
}

TEST(RobotCharge, ATableLeftDirtyWhenTheTimeRanOutIsTheRobotsAgainAtTheNextCharge) {
    RobotRoom room;
    room.robot->Unlock();
    room.Run(1.f);
    room.DirtyTable(3);
    ASSERT_TRUE(room.RunUntil([&] { return room.robot->target.get() == room.TablePoint(); }, 0.55f));
    StaticData::RobotTime = 1;  // the time runs out on the way
    room.Run(1.5f);
    EXPECT_EQ(StaticData::RobotTime, 0);
    room.Run(15.f);
    EXPECT_EQ(room.table->TrashCount(), 3);
    EXPECT_TRUE(room.manager->RobotTargets.empty());  // it took the table off its list
    room.robot->Unlock();
    EXPECT_EQ(room.robot->target.get(), room.TablePoint());
    EXPECT_FALSE(room.robot->isSleep);
    ASSERT_TRUE(room.RunUntil([&] { return room.robot->tablesCleaned == 1; }, 15.f));
    EXPECT_EQ(room.table->TrashCount(), 0);
    // Charged once more, a clean table is not offered again.
    room.robot->Unlock();
    EXPECT_TRUE(room.manager->RobotTargets.empty());
    EXPECT_TRUE(room.robot->isSleep);
}

TEST(RobotWork, ARobotHeadingToATableThatIsClearedTurnsToTheNextOne) {
    RobotRoom room;
    Transform* a = room.world.CreateGameObject("A")->transform();
    Transform* b = room.world.CreateGameObject("B")->transform();
    a->gameObject()->tag = b->gameObject()->tag = "Table";
    a->SetPosition({6.f, 0.f, -6.f});
    b->SetPosition({-6.f, 0.f, -6.f});
    room.manager->AddAITarget(a);
    room.manager->AddAITarget(b);
    room.robot->Unlock();
    Transform* first = room.robot->target.get();
    ASSERT_TRUE(first == a || first == b);
    Transform* second = first == a ? b : a;
    room.manager->RemoveTarget(first);  // the player got there first
    EXPECT_EQ(room.robot->target.get(), second);
    EXPECT_FALSE(room.robot->isSleep);
    room.manager->RemoveTarget(second);
    EXPECT_TRUE(room.robot->isSleep);  // nothing left: home to the charger
}

TEST(RobotWork, TimeLeftFromTheLastRestaurantPutsTheNextRobotToWorkAtOnce) {
    RobotRoom room(120);
    EXPECT_TRUE(room.robot->CountingDown());
    EXPECT_TRUE(room.robot->isSleep);  // nothing dirty yet: resting, and looking
    room.DirtyTable(1);
    EXPECT_TRUE(room.RunUntil([&] { return room.robot->target.get() == room.TablePoint(); }, 0.55f));
    room.Run(1.f);
    EXPECT_EQ(StaticData::RobotTime, 119);
    EXPECT_STREQ(room.robot->State(), room.robot->canCarry ? "cleaning" : "working");
}

// The guide's camera tour of a new sight.
struct FakeShowcase : engine::Component, ICameraShowcase {
    std::vector<GameObject*> shown;
    void Awake() override { Presence<ICameraShowcase>::Set(this); }
    void MoveCameraSoon(GameObject* t) override { shown.push_back(t); }
};

TEST(RobotStation, TheStationShowsWhenItsLevelIsBuiltAndTheCameraShowsItOnlyTheFirstTimeEver) {
    RobotRoom room;
    auto* guide = room.world.CreateGameObject("Guide")->AddComponent<FakeShowcase>();
    GameObject* nodeObject = room.world.CreateGameObject("RobotStation");
    nodeObject->SetActive(false);
    auto* node = nodeObject->AddComponent<CleanerNode>();
    GameObject* station = room.world.CreateGameObject("Station", nodeObject->transform());
    station->SetActive(false);
    node->child.Reset(station);
    nodeObject->SetActive(true);

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        station->SetActive(false);
        GameObject* level = room.world.CreateGameObject("Level2");
        level->AddComponent<UnlockRobotNode>();
        room.Frame();
        EXPECT_TRUE(station->activeSelf());
        EXPECT_EQ(guide->shown.size(), 1u);
        EXPECT_EQ(Prefs::RobotNodeTime(), 1);
    }
    EXPECT_EQ(guide->shown[0], station);

    // A restaurant without the station: the level shows, nothing else happens.
    room.world.DestroyImmediate(nodeObject);
    room.world.CreateGameObject("Level3")->AddComponent<UnlockRobotNode>();
    room.Frame();
    EXPECT_EQ(guide->shown.size(), 1u);
}

}  // namespace
}  // namespace stafftest
