// Stage manager: chairs for customers, the guide's trash check, the free-level offer.
#include "StationFixture.h"

#include <cstring>

#include "engine/random/Random.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/stations/StationsLinks.h"
#include "support/GameFakes.h"

namespace stationtest {
namespace {

// A dining table with `chairs` seat points, handed out in order.
class FakeTable : public engine::Component, public game::ITableSeats {
public:
    std::vector<engine::Transform*> seats;
    bool isAvailable = true;
    int customerNum = 0;
    int trash = 0;

    void Build(int chairs) {
        for (int i = 0; i < chairs; ++i)
            seats.push_back(world().CreateGameObject("Chair" + std::to_string(i), transform())->transform());
    }
    bool IsAvailable() const override { return isAvailable; }
    void SetAvailable(bool a) override { isAvailable = a; }
    int CustomerNum() const override { return customerNum; }
    // The next seat is the one numbered customerNum. With two chairs the first call returns chair
    // 0; the second returns chair 1, brings the count to 2 and closes the table. The caller checks
    // IsAvailable first, as a full table has no seat for that number.
    engine::Transform* GetChair() override {
        engine::Transform* chair = seats[static_cast<size_t>(customerNum)];
        if (++customerNum == static_cast<int>(seats.size())) isAvailable = false;
        return chair;
    }
    int TrashCount() const override { return trash; }
};

class FakeSeatStore : public engine::Component, public game::ISpecialSeats {
public:
    engine::Transform* bigKingPos = nullptr;
    void SetBigKingPos(engine::Transform* chair) override { bigKingPos = chair; }
};

using testsupport::FakeGuide;

// An unchanged generator state shows that no random number was drawn in between.
bool SameState(const engine::Random::State& a, const engine::Random::State& b) {
    return std::memcmp(a.s, b.s, sizeof a.s) == 0;
}

struct Dining {
    StationWorld w;
    std::vector<FakeTable*> tables;
    explicit Dining(int count, int chairs = 2) {
        for (int i = 0; i < count; ++i) {
            auto* t = w.world.CreateGameObject("Table" + std::to_string(i))->AddComponent<FakeTable>();
            t->Build(chairs);
            tables.push_back(t);
        }
        w.Frame();  // the restore lists the tables
    }
};

TEST(StageManagerChairs, NoTablesGiveNoChair) {
    Dining d(0);
    EXPECT_EQ(d.w.stages->GetChair(), nullptr);
    EXPECT_EQ(d.w.stages->GetSpeicalCostumerChair(), nullptr);
    EXPECT_EQ(d.w.stages->tableLeft, 0);
    EXPECT_FALSE(d.w.stages->GuideCleanTrash());
}

TEST(StageManagerChairs, AStartedTableIsCompletedFirstWithoutARandomDraw) {
    Dining d(3);
    ASSERT_EQ(d.w.stages->tables.size(), 3u);
    d.tables[1]->customerNum = 1;
    engine::Random::InitState(7);
    engine::Random::State before = engine::Random::GetState();
    EXPECT_EQ(d.w.stages->GetChair(), d.tables[1]->seats[1]);
    EXPECT_TRUE(SameState(before, engine::Random::GetState()));
    EXPECT_FALSE(d.tables[1]->isAvailable);
    // tableLeft counts the tables that were free before the chair was handed out: still 3 here
    // although table 1 has just filled up, and 2 after the next call.
    EXPECT_EQ(d.w.stages->tableLeft, 3);

    // Then a random free table is opened: the draw picks among the free ones only.
    engine::Transform* chair = d.w.stages->GetChair();
    EXPECT_FALSE(SameState(before, engine::Random::GetState()));
    EXPECT_TRUE(chair == d.tables[0]->seats[0] || chair == d.tables[2]->seats[0]);
    EXPECT_EQ(d.w.stages->tableLeft, 2);
}

TEST(StageManagerChairs, AllTablesFullGiveNoChair) {
    // With one chair per table each successful call closes a table, so the third call finds none.
    Dining d(2, 1);
    EXPECT_NE(d.w.stages->GetChair(), nullptr);
    EXPECT_NE(d.w.stages->GetChair(), nullptr);
    EXPECT_EQ(d.w.stages->GetChair(), nullptr);
    EXPECT_EQ(d.w.stages->tableLeft, 0);
}

TEST(StageManagerChairs, TheBigEaterTakesTheFirstEmptyTableWhole) {
    Dining d(3, 4);
    auto* store = d.w.world.CreateGameObject("SpecialData")->AddComponent<FakeSeatStore>();
    // The stage manager reaches the store through this slot, so it is filled before the call.
    game::Presence<game::ISpecialSeats>::Set(store);
    // One guest rules out table 0 although three of its chairs are free: the big eater needs a
    // table with nobody at it.
    d.tables[0]->customerNum = 1;
    engine::Transform* chair = d.w.stages->GetSpeicalCostumerChair();
    EXPECT_EQ(chair, d.tables[1]->seats[0]);
    EXPECT_EQ(store->bigKingPos, chair);
    // One of the four chairs is taken, yet the whole table is closed, which keeps later guests
    // out.
    EXPECT_FALSE(d.tables[1]->isAvailable);
    EXPECT_EQ(d.w.stages->tableLeft, 3);
    // Nobody else is seated there.
    for (int i = 0; i < 10; ++i) {
        engine::Transform* c = d.w.stages->GetChair();
        if (!c) break;
        EXPECT_NE(c->parent(), d.tables[1]->transform());
    }
}

TEST(StageManagerChairs, GuideLooksAtTheFirstTableOnly) {
    Dining d(2);
    d.tables[1]->trash = 3;
    EXPECT_FALSE(d.w.stages->GuideCleanTrash());
    d.tables[0]->trash = 1;
    EXPECT_TRUE(d.w.stages->GuideCleanTrash());
}

TEST(StageManagerChairs, TheListFollowsTheTablesShown) {
    Dining d(1);
    auto* later = Hidden(d.w.world, "LaterTable", nullptr)->AddComponent<FakeTable>();
    later->Build(2);
    d.w.stages->UpdateTableList();
    EXPECT_EQ(d.w.stages->tables.size(), 1u);
    later->gameObject()->SetActive(true);
    d.w.stages->UpdateTableList();
    EXPECT_EQ(d.w.stages->tables.size(), 2u);
    // A destroyed table is skipped until the next rebuild.
    d.w.world.DestroyImmediate(d.tables[0]->gameObject());
    // The list still holds the entry of the destroyed table, and GetChair has to pass over it. One
    // live table remains, so the random choice has a certain result.
    EXPECT_EQ(d.w.stages->GetChair(), later->seats[0]);
}

// Pads on sale in a restaurant with a guide: the door is bought, the rest waits.
struct Offer {
    StationWorld w;
    FakeGuide* guide;
    // No frame runs here, so a test can add its own pads first and have them restored together
    // with the door.
    Offer() {
        w.WriteSave(0, {{StageType::CustomerDoor, 1, 0}});
        guide = w.world.CreateGameObject("Guide")->AddComponent<FakeGuide>();
        game::Presence<game::IGuideHold>::Set(guide);
        w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {10});
    }
    StageNode* Node(const std::string& name, StageType type, std::vector<int> prices) {
        return w.AddNode(name, type, StageType::CustomerDoor, std::move(prices));
    }
};

TEST(StageManagerOffer, CandidatesAreUntouchedPricedPadsOfSeveralLevels) {
    Offer o;
    // Single has one level, Spent gets a paid unit below and ByAds has no money price, so they
    // drop out although 9000 and 8000 are the highest prices. Cheap qualifies but comes third, and
    // two are chosen.
    StageNode* single = o.Node("Single", StageType::Table1, {9000});
    StageNode* spent = o.Node("Spent", StageType::Table2, {8000, 10});
    StageNode* byAds = o.Node("ByAds", StageType::Table3_1, {-1, 10});
    StageNode* cheap = o.Node("Cheap", StageType::Table3_2, {100, 10});
    StageNode* dear = o.Node("Dear", StageType::Table4, {500, 10});
    StageNode* middle = o.Node("Middle", StageType::Table5, {300, 10});
    o.w.Frame();
    spent->spentMoney = 1;

    std::vector<Area*> chosen = o.w.stages->ChooseAdsAreas();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], StationWorld::Pad(dear));
    EXPECT_EQ(chosen[1], StationWorld::Pad(middle));
    (void)single, (void)byAds, (void)cheap;

    o.w.stages->FindAndSetAdsUnlockArea();
    EXPECT_TRUE(StationWorld::Pad(dear)->isAdsUnlock);
    // The call itself switches the dearest pad only. The four frames below last 0.067 s and so
    // cover the 0.05 s to the second one.
    EXPECT_FALSE(StationWorld::Pad(middle)->isAdsUnlock);
    o.w.Frame(4);  // the second one follows 0.05 s later
    EXPECT_TRUE(StationWorld::Pad(middle)->isAdsUnlock);
    EXPECT_FALSE(StationWorld::Pad(cheap)->isAdsUnlock);
    EXPECT_FALSE(StationWorld::Pad(single)->isAdsUnlock);
}

TEST(StageManagerOffer, EqualPricesKeepTheEarlierPadFirst) {
    struct Case {
        std::vector<int> prices;
        int best, second;  // indexes into the pads, -1 for none
    };
    // Equal prices appear in different places: {300, 100, 300} picks 0 and 2, {300, 200, 200}
    // keeps 1 ahead of 2. A comparison that also accepted equal prices would let a later pad win.
    // A single pad gives a list of one.
    for (const Case& c : {Case{{200, 200, 200}, 0, 1}, Case{{100, 300, 300}, 1, 2}, Case{{300, 100, 300}, 0, 2},
                          Case{{300, 200, 100}, 0, 1}, Case{{300, 200, 200}, 0, 1}, Case{{50}, 0, -1}}) {
        Offer o;
        std::vector<Area*> pads;
        for (size_t i = 0; i < c.prices.size(); ++i)
            pads.push_back(StationWorld::Pad(
                o.Node("N" + std::to_string(i), static_cast<StageType>(3 + i), {c.prices[i], 1})));
        o.w.Frame();
        std::vector<Area*> chosen = o.w.stages->ChooseAdsAreas();
        ASSERT_EQ(chosen.size(), c.second < 0 ? 1u : 2u);
        EXPECT_EQ(chosen[0], pads[static_cast<size_t>(c.best)]);
        if (c.second >= 0) {
            EXPECT_EQ(chosen[1], pads[static_cast<size_t>(c.second)]);
        }
    }
}

TEST(StageManagerOffer, ComesEveryPeriodAfterTheMarkerAppearsAndOnlyWithAGuide) {
    Offer o;
    StageNode* node = o.Node("Table", StageType::Table1, {400, 10});
    engine::GameObject* marker = Hidden(o.w.world, "Marker", nullptr);
    marker->AddComponent<game::StartShowAreaAds>();
    o.w.Frame(60 * 100);
    EXPECT_FALSE(o.w.stages->canShowAreaAds);

    // Showing the marker sets the flag at once, with no frame in between. The 240 s count from
    // here, and the 100 s before do not shorten them.
    marker->SetActive(true);
    EXPECT_TRUE(o.w.stages->canShowAreaAds);
    Area* pad = StationWorld::Pad(node);
    o.w.Frame(60 * 240 - 2);
    EXPECT_FALSE(pad->isAdsUnlock);
    o.w.Frame(3);
    EXPECT_TRUE(pad->isAdsUnlock);
    // Unused, it goes back after 30 s; the next offer comes 240 s after the first.
    o.w.Frame(60 * 31);
    EXPECT_FALSE(pad->isAdsUnlock);
    // 240 s - 31 s, less 3 frames, ends 2 frames short of 480 s, and the four frames below pass
    // that point. The period thus runs from the first offer and not from the moment it lapsed.
    o.w.Frame(60 * (240 - 31) - 3);
    EXPECT_FALSE(pad->isAdsUnlock);
    o.w.Frame(4);
    EXPECT_TRUE(pad->isAdsUnlock);

    // Without the guide the choice stops short of switching anything.
    o.w.Frame(60 * 31);
    o.w.world.DestroyImmediate(o.guide->gameObject());
    o.w.stages->FindAndSetAdsUnlockArea();
    EXPECT_FALSE(pad->isAdsUnlock);
}

}  // namespace
}  // namespace stationtest
