// The packing table: its level table, food in at the intake point, packing a few pieces
// at a time with the packer or the player, the pick-up pile with its cap, and the staff
// work at the pick-up point.
#include "engine/core/Time.h"
#include "game/drivethru/DriveThruKit.h"

namespace drivetest {
namespace {

using PT = PackageTableController;

TEST(PackingTableLevels, PackingTimeAndPileCapFollowTheLevel) {
    const struct {
        int level;
        float produceCd;
        int cap;
    } cases[] = {{0, 13.333f, 5}, {1, 9.6f, 5}, {2, 6.912f, 10}, {3, 4.977f, 15}, {4, 3.583f, 20}, {5, 2.580f, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Kit kit;
        Kit::Table t = kit.PackingTable(c.level);
        EXPECT_NEAR(t.table->produceCd, c.produceCd, 0.002f);
        EXPECT_EQ(PT::maxPackageCount, c.cap);
        EXPECT_EQ(t.table->isWorker, c.level >= 1);
        EXPECT_EQ(t.table->packWorker->activeSelf(), c.level >= 1);
    }
}

TEST(PackingTableLevels, ANewTableStartsAtItsOwnCapAndAPileAboveTheCapReadsFull) {
    {
        Kit kit;
        kit.PackingTable(3);
        EXPECT_EQ(PT::maxPackageCount, 15);
    }  // the restaurant is left: the piles go, the cap stays class-wide
    EXPECT_EQ(PT::currentPackageCount, 0);
    EXPECT_EQ(PT::packageBurgerStack.Count(), 0);
    Kit kit;
    Kit::Table t = kit.PackingTable(0);
    (void)t;  // the table only has to exist
    EXPECT_EQ(PT::maxPackageCount, 5);

    // A pile above the cap stops the packer like a full one.
    Kit other;
    Kit::Table u = other.PackingTable(1);
    PT::currentPackageCount = 7;
    u.packer->SetBool("Work", true);
    other.Frame();
    EXPECT_TRUE(u.table->maxPackage->activeSelf());
    EXPECT_FALSE(u.packer->GetBool("Work"));
    PT::currentPackageCount = 0;
}

TEST(PackingTableIntake, OnlyFoodGoesInOnePer20thOfASecondAndAFullPileTakesNothing) {
    Kit kit;
    Kit::Table t = kit.PackingTable(1);
    t.table->canPack = false;  // keep the pile as it is
    for (ItemType other : {ItemType::Trash, ItemType::Package}) {
        kit.PlayerHolds(other, 3);
        kit.PlayerTo(t.intakeSpot);
        kit.Run(0.5f);
        EXPECT_EQ(PT::currentBurgerCount, 0);
        EXPECT_EQ(kit.playerCarry->carryCount, 3);
        kit.PlayerAway();
        kit.Frame();
        while (!kit.playerCarry->carry.Empty()) kit.world.Destroy(kit.playerCarry->Pop());
    }

    kit.PlayerHolds(ItemType::Burger, 6);
    kit.PlayerTo(t.intakeSpot);
    kit.Run(0.2f);  // 0.05 s apart, rounded up to whole frames
    EXPECT_GE(PT::currentBurgerCount, 2);
    EXPECT_LE(PT::currentBurgerCount, 4);
    kit.Run(1.f);
    EXPECT_EQ(PT::currentBurgerCount, 6);
    EXPECT_EQ(PT::humBurgerStack.Count(), 6);
    EXPECT_EQ(PT::humBurgerStack.At(5)->transform()->parent(), t.table->burgerPos.get());

    PT::currentBurgerCount = PT::maxBurgerCount;  // full
    kit.PlayerHolds(ItemType::Burger, 2);
    kit.Run(0.5f);
    EXPECT_EQ(kit.playerCarry->carryCount, 2);
    EXPECT_TRUE(t.table->maxBurger->activeSelf());
    PT::currentBurgerCount = 6;
}

TEST(PackingTablePacking, FourPiecesMakeAPackageInOnePackingTimeAndAnEmptyIntakeStopsThePacker) {
    Kit kit;
    Kit::Table t = kit.PackingTable(2);  // 6.912 s a package
    kit.PlayerHolds(ItemType::Burger, 5);
    kit.PlayerTo(t.intakeSpot);
    kit.Run(0.5f);
    kit.PlayerAway();
    ASSERT_EQ(PT::currentBurgerCount, 5);
    GameObject* box = t.table->PackageOnTable();
    ASSERT_NE(box, nullptr);

    EXPECT_TRUE(kit.RunUntil([] { return PT::currentPackageCount == 1; }, 10.f));
    EXPECT_NEAR(kit.world.time.time, 6.912 + 0.5, 0.15);  // from the first piece, 0.05 s in
    kit.Frame();
    EXPECT_EQ(PT::currentBurgerCount, 1);
    EXPECT_EQ(PT::packageBurgerStack.Peek(), box);
    EXPECT_EQ(box->transform()->parent(), t.table->packagePos.get());
    EXPECT_EQ(box->transform()->childCount(), 1 + 4);  // its tray and four pizzas
    GameObject* next = t.table->PackageOnTable();
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, box);

    kit.Run(2.f);  // the last piece went in; nothing is left to pack
    EXPECT_EQ(PT::currentBurgerCount, 0);
    EXPECT_FALSE(t.packer->GetBool("Work"));
    EXPECT_FALSE(t.packer->GetBool("Run"));
}

TEST(PackingTablePacking, AFullPickUpPileHoldsTheFinishedPackageOnTheTableUntilOneIsTaken) {
    Kit kit;
    Kit::Table t = kit.PackingTable(1);  // cap 5
    t.table->produceCd = 0.4f;
    kit.PlayerHolds(ItemType::Burger, 24);
    kit.PlayerTo(t.intakeSpot);
    kit.Run(2.f);
    kit.PlayerAway();
    EXPECT_TRUE(kit.RunUntil([] { return PT::currentPackageCount == 5; }, 20.f));
    const int intake = PT::currentBurgerCount;
    kit.Run(3.f);
    EXPECT_EQ(PT::currentPackageCount, 5);
    EXPECT_EQ(PT::currentBurgerCount, intake);  // the packer stopped
    EXPECT_TRUE(t.table->maxPackage->activeSelf());
    EXPECT_FALSE(t.packer->GetBool("Work"));

    // A finished box waiting on the table while the pile fills stays there.
    PT::currentPackageCount = 4;
    EXPECT_TRUE(kit.RunUntil([&] { return t.table->isPackOver; }, 3.f));
    PT::currentPackageCount = 5;
    kit.Run(1.f);
    EXPECT_TRUE(t.table->isPackOver);
    EXPECT_EQ(PT::packageBurgerStack.Count(), 5);

    kit.PlayerTo(t.pickUpSpot);
    EXPECT_TRUE(kit.RunUntil([&] { return kit.playerCarry->carryCount == 1; }, 1.f));
    kit.PlayerAway();
    EXPECT_FALSE(t.table->maxPackage->activeSelf());
    EXPECT_TRUE(kit.RunUntil([] { return PT::currentPackageCount == 5; }, 0.2f));
    EXPECT_FALSE(t.table->isPackOver);
}

TEST(PackingTablePacking, CompletionsAreAtLeastTheGateApart) {
    Kit kit;
    Kit::Table t = kit.PackingTable(5);
    t.table->produceCd = 0.01f;
    kit.PlayerHolds(ItemType::Burger, 40);
    kit.PlayerTo(t.intakeSpot);
    std::vector<double> done;
    int last = 0;
    for (float s = 0.f; s < 8.f; s += kFrame) {
        kit.Frame();
        if (PT::currentPackageCount != last) {
            last = PT::currentPackageCount;
            done.push_back(kit.world.time.time);
        }
    }
    ASSERT_GE(done.size(), 5u);
    for (size_t i = 1; i < done.size(); ++i) EXPECT_GE(done[i] - done[i - 1], PT::kCompleteGate - 1e-3);
}

TEST(PackingTableLevelZero, OnlyThePlayerAtTheTablePacksAndItsOwnFigureWorks) {
    Kit kit;
    Kit::Table t = kit.PackingTable(0);
    kit.PlayerHolds(ItemType::Burger, 4);
    kit.PlayerTo(t.intakeSpot);
    kit.Run(0.5f);
    kit.PlayerAway();
    kit.Run(20.f);
    EXPECT_EQ(PT::currentBurgerCount, 4);  // nobody packs
    EXPECT_EQ(PT::currentPackageCount, 0);

    kit.PlayerTo(t.tableSpot);
    kit.Run(1.f);
    EXPECT_TRUE(t.table->isPacking);
    EXPECT_TRUE(kit.playerAnim->GetBool("Work"));
    EXPECT_TRUE(kit.RunUntil([] { return PT::currentPackageCount == 1; }, 14.f));
    kit.PlayerAway();
    kit.Frame(2);
    EXPECT_FALSE(t.table->isPacking);
    EXPECT_FALSE(kit.playerAnim->GetBool("Work"));
}

TEST(PackingTablePickUp, TheLastPackageTakenWithdrawsTheWorkAndTheStaffGoOnToTheWindow) {
    Kit kit;
    GameObject* windowSpot = kit.world.CreateGameObject("WindowSpot");
    struct Window : engine::Component, IDriveThruWindow {
        Transform* AiTarget() const override { return transform(); }
        void Awake() override { Presence<IDriveThruWindow>::Set(this); }
    };
    windowSpot->AddComponent<Window>();
    Kit::Table t = kit.PackingTable(2);
    ItemStack packages = kit.Items("Prefabs/PizzaPackage", 3);
    for (int k = 0; k < 3; ++k) t.table->StackItem(packages.Pop(), t.table->packagePos.get(), k, PT::packageBurgerStack, ItemType::Package);
    PT::currentPackageCount = 3;

    kit.Run(3.1f);  // the pick-up point's offer
    ASSERT_FALSE(kit.registry->offered.empty());
    EXPECT_EQ(kit.registry->offered.back(), t.pickUp->aiTarget.get());

    // A staff member with room for two takes two and is sent to the window.
    FakeStaff* staff = kit.Staff(t.pickUpSpot, 2);
    kit.Run(0.3f);
    EXPECT_EQ(Kit::Carry(staff)->carryCount, 2);
    ASSERT_EQ(staff->navs.size(), 1u);
    EXPECT_EQ(staff->navs[0], windowSpot->transform());
    EXPECT_EQ(kit.registry->removedDontStop.back(), t.pickUp->aiTarget.get());
    kit.world.Destroy(staff->gameObject());

    // The player takes the last one: the work is withdrawn at once.
    kit.PlayerTo(t.pickUpSpot);
    EXPECT_TRUE(kit.RunUntil([] { return PT::currentPackageCount == 0; }, 1.f));
    ASSERT_EQ(kit.registry->removed.size(), 1u);
    EXPECT_EQ(kit.registry->removed[0], t.pickUp->aiTarget.get());
    kit.PlayerAway();
    size_t offers = kit.registry->offered.size();
    kit.Run(3.1f);
    EXPECT_EQ(kit.registry->offered.size(), offers);  // nothing waits, nothing offered
}

}  // namespace
}  // namespace drivetest
