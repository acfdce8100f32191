// The drive-thru window: cars by level, the line and its countdown, the kind and size of
// orders, the shelf, handing packages to the waiting car and paying for each car once.
#include "engine/store/PlayerPrefs.h"
#include "game/common/Tags.h"
#include "game/drivethru/DriveThruKit.h"
#include "game/state/Prefs.h"

namespace drivetest {
namespace {

using DW = DriveCarCounterController;

// A full interval passes before the first car, so 10 s give cars at 3, 6 and 9 s, three in all.
// Cost rises by 8 and special cost by 20 from one distinct price row to the next, and level 4 is
// two such steps above level 1: 20 + 2 * 8 = 36.
TEST(DriveThruLevels, NoCarsAtLevelZeroCarsEveryThreeSecondsFromLevelOneAndTheWorkerAndPricesFromTwo) {
    const struct {
        int level;
        int carsAfter10s;
        bool worker;
        int cost;
        int specialCost;
    } cases[] = {{0, 0, false, 20, 50}, {1, 3, false, 20, 50}, {2, 3, true, 28, 70}, {4, 3, true, 36, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A new kit for each row, so cars made at one level do not count toward the next.
        Kit kit;
        Kit::Window w = kit.DriveThru(c.level);
        kit.Run(10.f);
        EXPECT_EQ(w.window->carsCreated, c.carsAfter10s);
        EXPECT_EQ(w.window->isSelling, c.worker);
        EXPECT_EQ(w.window->sellWorker->activeSelf(), c.worker);
        EXPECT_EQ(w.window->cost, c.cost);
        EXPECT_EQ(w.window->specialCost, c.specialCost);
    }
}

TEST(DriveThruLine, SixWaitingCarsHoldTheCountdownAndKeepTheirGap) {
    Kit kit;
    Kit::Window w = kit.DriveThru(1);  // nobody serves
    // Without a limit, 25 s would bring eight cars, the last at 24 s, so a line of six shows that
    // the limit stopped them.
    kit.Run(25.f);
    EXPECT_EQ(w.window->CarsInLine(), 6);
    // The countdown is read while the line is full and must be the same 10 s later. If it ran on,
    // a car would appear the moment a place came free.
    const float held = w.window->time;
    kit.Run(10.f);
    EXPECT_EQ(w.window->CarsInLine(), 6);
    EXPECT_EQ(w.window->carsCreated, 6);
    EXPECT_FLOAT_EQ(w.window->time, held);
    Transform* line = w.window->carsLine.get();
    EXPECT_NEAR(line->GetChild(0)->position().z, 0.f, 1e-3f);  // the head stands at the stop
    // Starts at 1 because each car is measured against the one ahead of it, and the head has none.
    for (int k = 1; k < 6; ++k)
        EXPECT_LE(engine::Distance(line->GetChild(k)->position(), line->GetChild(k - 1)->position()),
                  w.window->maxCarDistance + 0.01f);
    EXPECT_TRUE(w.window->wantToEat->activeSelf());
    EXPECT_EQ(w.window->textNum->text, std::to_string(w.window->tempCount));
}

TEST(DriveThruOrders, TheFifthCarEverIsAVipAndAboutOneInTwentyFiveAfterIt) {
    Kit kit;
    auto* showcase = kit.world.CreateGameObject("Guide")->AddComponent<FakeShowcase>();
    // Four cars are already on the saved count, so the one made by hand below is the fifth and the
    // count then reads 5.
    Prefs::SetTotalCarNum(4);
    Kit::Window w = kit.DriveThru(1);
    w.window->isLock = false;  // cars made by hand only
    w.window->CreatCar();
    GameObject* fifth = w.window->car.get();
    // An assertion that ends the test, since the lines below dereference the car.
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(fifth->CompareTag(Tags::VIPCar));
    EXPECT_TRUE(fifth->name == "Prefabs/Car/CarVIP01" || fifth->name == "Prefabs/Car/CarVIP02");
    ASSERT_EQ(showcase->shown.size(), 1u);
    EXPECT_EQ(showcase->shown[0], fifth);
    EXPECT_EQ(Prefs::TotalCarNum(), 5);

    // At one in 25, a thousand cars give about 40 VIPs. The bounds are half and double that, 20
    // and 80, wide enough that an ordinary random run stays inside them.
    int vips = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        w.window->CreatCar();
        GameObject* c = w.window->car.get();
        vips += c->CompareTag(Tags::VIPCar) ? 1 : 0;
        // The car is detached and pushed back under its own name, which is its pool key, so a
        // thousand rounds do not leave a thousand cars in the scene.
        c->transform()->SetParent(nullptr);
        engine::ObjectPool::Instance().PushObj(c->name, c);
    }
    EXPECT_GT(vips, n / 25 / 2);
    EXPECT_LT(vips, n / 25 * 2);
    // Still one entry after all the later VIPs: the showcase is for the fifth car and is not
    // repeated.
    EXPECT_EQ(showcase->shown.size(), 1u);
}

TEST(DriveThruOrders, VipOrdersFourToSixAtTheVipPriceOthersOneToThreeAndTheFirstOrderIsPlainAtTheBasePrice) {
    Kit kit;
    Kit::Window w = kit.DriveThru(3);
    EXPECT_EQ(w.window->currentCost, w.window->needPackageCount * 20);  // drawn at start, base price
    EXPECT_GE(w.window->needPackageCount, 1);
    EXPECT_LE(w.window->needPackageCount, 3);
    for (bool vip : {false, true}) {
        // Both start outside the possible range, so the first draw replaces them.
        int lo = 99, hi = 0;
        // With three possible sizes, 300 draws are enough to meet both ends of the range, which
        // lets the test ask for the exact smallest and largest order.
        for (int i = 0; i < 300; ++i) {
            w.window->DrawOrder(vip);
            int n = w.window->needPackageCount;
            // The number still to hand over starts equal to the size of the order.
            EXPECT_EQ(w.window->tempCount, n);
            EXPECT_EQ(w.window->currentCost, n * (vip ? w.window->specialCost : w.window->cost));
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        EXPECT_EQ(lo, vip ? 4 : 1);
        EXPECT_EQ(hi, vip ? 6 : 3);
    }
}

// A window worker serves one car of `order` packages with plenty on the shelf.
struct Served {
    std::vector<double> handed;  // when each package left the shelf
    // A negative value means the car is still there, which lets the loop below store the first
    // frame of its departure and no later one.
    double left = -1;            // when the car drove off
    // Counts changes of the pile, not its amount, so a payment split over several frames would
    // show as more than one.
    int paidTimes = 0;
    int money = 0;
};
// Runs 20 s frame by frame and records what changes between frames. Level 2 is used because it has
// a worker, so no player is needed, and its price is 28.
Served ServeOneCar(int order) {
    Kit kit;
    Kit::Window w = kit.DriveThru(2);
    kit.Run(0.1f);  // the level's prices are in
    // Replaces the random order drawn at the start. The needed count, the remaining count and the
    // cost have to change together, or the car would pay for a different order than it receives.
    w.window->needPackageCount = w.window->tempCount = order;
    w.window->currentCost = order * w.window->cost;
    kit.Shelve(w, 8);
    Served s;
    // Read after shelving, so the loop sees only packages leaving the shelf.
    int shelf = w.window->currentPackageCount, lastMoney = 0;
    for (float t = 0.f; t < 20.f; t += kFrame) {
        kit.Frame();
        if (w.window->carsCreated >= 1) w.window->isLock = false;  // just the one car
        // Records one time per frame in which the shelf drops. Two packages leaving in the same
        // frame would give one entry, and the caller's check on the number of entries would fail.
        if (w.window->currentPackageCount < shelf) {
            shelf = w.window->currentPackageCount;
            s.handed.push_back(kit.world.time.time);
        }
        if (s.left < 0 && w.window->carsServed == 1) s.left = kit.world.time.time;
        if (w.pile->moneyCount != lastMoney) {
            lastMoney = w.pile->moneyCount;
            ++s.paidTimes;
        }
    }
    s.money = w.pile->moneyCount;
    EXPECT_EQ(w.window->CarsInLine(), 0);
    EXPECT_EQ(w.window->finishCarLine->childCount(), 0);  // back in the pool at the lane's end
    return s;
}

TEST(DriveThruSelling, OnePackageAPerOneAndAHalfSecondsAndEachCarPaysOnceAlsoWithAnEmptyLine) {
    for (int order : {1, 3}) {
        SCOPED_TRACE(order);
        Served s = ServeOneCar(order);
        // Must hold before handed[0] is read below.
        ASSERT_EQ(s.handed.size(), static_cast<size_t>(order));
        for (size_t i = 1; i < s.handed.size(); ++i) EXPECT_GE(s.handed[i] - s.handed[i - 1], DW::kSellGate - 1e-3);
        ASSERT_GT(s.left, 0);
        // The car may not leave before its last package plus half a second. For three packages
        // that is 1.5 * 2 + 0.5 = 3.5 s after the first, for one package 0.5 s.
        EXPECT_GE(s.left - s.handed[0], 1.5 * (order - 1) + 0.5 - 1e-3);
        EXPECT_EQ(s.paidTimes, 1);
        EXPECT_EQ(s.money, order * 28);
    }
}

// Rules out one missing condition at a time: first the player is away, then at the window but
// walking, and at last standing still, when a package must go within half a second.
TEST(DriveThruSelling, AtLevelOneTheCarIsServedOnlyWhileThePlayerStandsStillAtTheWindow) {
    Kit kit;
    Kit::Window w = kit.DriveThru(1);
    kit.Shelve(w, 4);
    kit.PlayerAway();
    kit.Run(6.f);  // the first car waits at the stop
    // Without a car asking for packages, the unchanged shelf below would prove nothing.
    ASSERT_TRUE(w.window->isNeed);
    const int shelf = w.window->currentPackageCount;
    kit.Run(3.f);
    EXPECT_EQ(w.window->currentPackageCount, shelf);

    kit.PlayerTo(w.spot);
    engine::Joystick::Set({0.f, 1.f});  // walking about inside
    kit.Run(3.f);
    EXPECT_EQ(w.window->currentPackageCount, shelf);
    engine::Joystick::Release();
    EXPECT_TRUE(kit.RunUntil([&] { return w.window->currentPackageCount == shelf - 1; }, 0.5f));
    EXPECT_TRUE(kit.playerAnim->GetBool("Work"));
    kit.PlayerAway();
    kit.Frame(2);
    EXPECT_FALSE(w.window->isSelling);
}

// Five packages are offered to a shelf for three: three go up and the other two must stay in the
// player's hands, not vanish.
TEST(DriveThruShelf, AFullShelfRefusesPackagesAndShowsItsSign) {
    Kit kit;
    Kit::Window w = kit.DriveThru(1);
    // Keeps cars from coming, so no package can leave while the shelf is being filled.
    w.window->isLock = false;
    w.window->maxPackageCount = 3;
    kit.Shelve(w, 5);
    EXPECT_EQ(w.window->currentPackageCount, 3);
    EXPECT_EQ(kit.playerCarry->carryCount, 2);
    EXPECT_TRUE(w.window->maxIcon->activeSelf());
    EXPECT_EQ(w.window->sellPackageStack.Peek()->transform()->parent(), w.window->sellPackagePos.get());
}

}  // namespace
}  // namespace drivetest
