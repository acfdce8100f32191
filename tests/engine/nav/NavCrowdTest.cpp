#include "NavFixture.h"

#include <cstring>
#include <type_traits>
#include <vector>

using namespace navtest;

namespace {

// A dining room: the counter at the west end, the customer line running east from it with
// slots 1 unit apart, the door in the south-east corner.
class DiningRoom : public NavWorld {
protected:
    void SetUp() override {
        NavWorld::SetUp();
        Floor(Vector3(0.f), Vector3(20.f, 0.f, 14.f));
        Box(Vector3(-2.f, 0.f, 0.f), Vector3(1.f, 1.f, 4.f));  // counter
        Box(Vector3(4.f, 0.f, 4.f), Vector3(2.f, 0.8f, 2.f));  // a table
    }
    static Vector3 Slot(int i) { return Vector3(-1.f + static_cast<float>(i), 0.f, 0.f); }

    // Largest movement of any walker over `seconds`.
    float Drift(const std::vector<NavMeshAgent*>& walkers, float seconds) {
        std::vector<Vector3> before;
        for (auto* a : walkers) before.push_back(Pos(a));
        float most = 0.f;
        for (float t = 0.f; t < seconds; t += kDt) {
            w.Step(kDt);
            for (size_t i = 0; i < walkers.size(); ++i) most = std::max(most, Flat(Pos(walkers[i]), before[i]));
        }
        return most;
    }
    float ClosestPair(const std::vector<NavMeshAgent*>& walkers) {
        float best = 1e9f;
        for (size_t i = 0; i < walkers.size(); ++i)
            for (size_t j = i + 1; j < walkers.size(); ++j) best = std::min(best, Flat(Pos(walkers[i]), Pos(walkers[j])));
        return best;
    }
};

TEST_F(DiningRoom, TwoInALineTakeTheirPlacesAndStandApart) {
    // The one going to the front walks right through the other's place.
    NavMeshAgent* front = Agent(Vector3(6.f, 0.f, 0.f), "Front");
    NavMeshAgent* back = Agent(Vector3(7.f, 0.f, 0.f), "Back");
    front->SetDestination(Slot(0));
    back->SetDestination(Slot(1));
    ASSERT_TRUE(RunUntil([&] { return Arrived(front) && Arrived(back); }, 10.f));
    w.Run(1.f);
    EXPECT_LT(Flat(Pos(front), Slot(0)), 0.2f);
    EXPECT_LT(Flat(Pos(back), Slot(1)), 0.2f);
    EXPECT_TRUE(front->hasPath());
    EXPECT_TRUE(back->hasPath());
    EXPECT_GT(ClosestPair({front, back}), 0.8f);
    EXPECT_LT(Drift({front, back}, 3.f), 0.01f) << "standing in line, nobody pushes";
}

TEST_F(DiningRoom, TwoForTheSameSpotSettleSideBySide) {
    NavMeshAgent* a = Agent(Vector3(6.f, 0.f, -2.f), "A");
    NavMeshAgent* b = Agent(Vector3(6.f, 0.f, 2.f), "B");
    a->SetDestination(Slot(3));
    b->SetDestination(Slot(3));
    w.Run(6.f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(b->hasPath());
    EXPECT_GT(ClosestPair({a, b}), 0.6f) << "the crowd keeps bodies apart";
    EXPECT_LT(std::min(Flat(Pos(a), Slot(3)), Flat(Pos(b), Slot(3))), 0.2f) << "one of them got the spot";
    EXPECT_LT(Drift({a, b}, 4.f), 0.05f) << "the other waits instead of shoving";
}

// Walkers steer straight only while nobody is within their collision range (2.8 units for
// the default radius): two walking at each other both steer round from the first update
// they are in range, pass without touching, and get where they were going.
TEST_F(DiningRoom, WalkersSteerStraightOnlyWhileNobodyIsInRange) {
    NavMeshAgent* a = Agent(Vector3(9.f, 0.f, 0.f), "A");
    NavMeshAgent* b = Agent(Vector3(1.f, 0.f, 0.2f), "B");
    w.Step(kDt);
    a->SetDestination(Vector3(1.f, 0.f, 0.f));
    b->SetDestination(Vector3(9.f, 0.f, 0.2f));
    const NavSystem& nav = w.Get<NavSystem>();
    int alone = 0, together = 0;
    float closest = 1e9f;
    for (float t = 0.f; t < 8.f; t += kDt) {
        const float d = Flat(Pos(a), Pos(b));
        const bool walking = a->remainingDistance() > 2.f && b->remainingDistance() > 2.f && !a->pathPending();
        w.Step(kDt);
        closest = std::min(closest, Flat(Pos(a), Pos(b)));
        if (!walking || std::abs(d - 2.8f) < 0.05f) continue;
        EXPECT_EQ(nav.AloneLastUpdate(), d > 2.8f ? 2 : 0) << "apart " << d << " at " << t << " s";
        (d > 2.8f ? alone : together) += 1;
    }
    EXPECT_GT(alone, 10);
    EXPECT_GT(together, 10);
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(Flat(Pos(a), Vector3(1.f, 0.f, 0.f)), 0.2f);
    EXPECT_LT(Flat(Pos(b), Vector3(9.f, 0.f, 0.2f)), 0.2f);
}

TEST_F(DiningRoom, ALineFillsMovesUpAndStaysOnTheFloor) {
    std::vector<NavMeshAgent*> line;
    const Vector3 door(8.f, 0.f, -6.f);
    for (int i = 0; i < 6; ++i) {
        NavMeshAgent* c = Agent(door, "Customer");
        c->SetDestination(Slot(i));
        line.push_back(c);
        w.Run(1.f);  // one customer a second, as the counter sends them
    }
    auto allArrived = [&] {
        for (auto* c : line)
            if (!Arrived(c)) return false;
        return true;
    };
    ASSERT_TRUE(RunUntil(allArrived, 10.f));
    w.Run(1.f);
    for (int i = 0; i < 6; ++i) EXPECT_LT(Flat(Pos(line[i]), Slot(i)), 0.2f) << "customer " << i;

    // The head goes to a table; everyone else moves up one slot.
    NavMeshAgent* head = line.front();
    line.erase(line.begin());
    head->SetDestination(Vector3(4.f, 0.f, 6.f));
    for (auto* c : line) c->SetDestination(c->destination() - Vector3(1.f, 0.f, 0.f));
    ASSERT_TRUE(RunUntil([&] { return allArrived() && Arrived(head); }, 10.f));
    w.Run(1.f);
    for (int i = 0; i < 5; ++i) EXPECT_LT(Flat(Pos(line[i]), Slot(i)), 0.2f) << "customer " << i + 1;
    EXPECT_LT(Flat(Pos(head), Vector3(4.f, 0.f, 6.f)), 0.2f);

    line.push_back(head);
    EXPECT_GT(ClosestPair(line), 0.8f);
    for (auto* c : line) {
        Vector3 onMesh;
        EXPECT_TRUE(nav().SamplePosition(Pos(c), 0.05f, onMesh)) << "pushed off the floor";
    }
    EXPECT_LT(Drift(line, 3.f), 0.01f);
}

// Setting standing agents aside must not change anything: the same room, once with and
// once without, must give the same positions bit for bit in every frame, while a line
// stands, walkers push through it and its members are sent off again.
TEST(RestingAgents, StandingAgentsSetAsideChangeNoPositionAtAll) {
    RegisterNavComponents();
    struct Room {
        World w;
        std::vector<NavMeshAgent*> line, walkers;
        explicit Room(bool rest) {
            w.Get<NavSystem>().restStill = rest;
            auto place = [&](const char* name, const Vector3& p, auto* c) {
                auto* go = w.CreateGameObject(name);
                go->transform()->SetLocalPosition(p);
                return go->AddComponent<std::remove_pointer_t<decltype(c)>>();
            };
            place("Floor", Vector3(0.f), static_cast<NavFloor*>(nullptr))->size = Vector3(20.f, 0.f, 14.f);
            auto box = [&](const Vector3& at, const Vector3& size) {
                auto* b = place("Box", at, static_cast<NavObstacle*>(nullptr));
                b->size = size;
                b->center = Vector3(0.f, size.y * 0.5f, 0.f);
            };
            box(Vector3(-2.f, 0.f, 0.f), Vector3(1.f, 1.f, 4.f));  // the counter
            // A winding way out east: long routes, which the crowd plans over several updates.
            box(Vector3(5.5f, 0.f, -1.f), Vector3(0.3f, 1.f, 12.f));
            box(Vector3(7.f, 0.f, 1.f), Vector3(0.3f, 1.f, 12.f));
            box(Vector3(8.5f, 0.f, -1.f), Vector3(0.3f, 1.f, 12.f));
            for (int i = 0; i < 6; ++i)
                line.push_back(place("InLine", Vector3(-8.f + i, 0.f, 5.f), static_cast<NavMeshAgent*>(nullptr)));
            for (int i = 0; i < 2; ++i)
                walkers.push_back(place("Walker", Vector3(4.f, 0.f, -2.f + 4.f * i), static_cast<NavMeshAgent*>(nullptr)));
        }
    };
    Room with(true), without(false);
    int setAside = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        for (Room* r : {&with, &without}) {
            // The line forms, walkers cross it back and forth, later the line leaves.
            if (frame == 1)
                for (size_t i = 0; i < r->line.size(); ++i)
                    r->line[i]->SetDestination(Vector3(-1.f + static_cast<float>(i), 0.f, 0.f));
            if (frame % 300 == 150)
                for (size_t i = 0; i < r->walkers.size(); ++i)
                    r->walkers[i]->SetDestination(Vector3((frame / 300) % 2 ? 4.f : -0.5f + 2.f * i, 0.f, i ? 2.f : -2.f));
            if (frame == 60 * 30)
                for (NavMeshAgent* a : r->line) a->SetDestination(Vector3(9.5f, 0.f, 0.f));
            r->w.Step(kDt);
        }
        setAside += with.w.Get<NavSystem>().RestingLastUpdate();
        for (size_t i = 0; i < with.line.size(); ++i) {
            const Vector3 a = with.line[i]->transform()->position(), b = without.line[i]->transform()->position();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "line " << i << " at frame " << frame;
        }
        for (size_t i = 0; i < with.walkers.size(); ++i) {
            const Vector3 a = with.walkers[i]->transform()->position(), b = without.walkers[i]->transform()->position();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "walker " << i << " at frame " << frame;
        }
    }
    EXPECT_EQ(without.w.Get<NavSystem>().RestingLastUpdate(), 0);
    EXPECT_GT(setAside, 60 * 40) << "standing agents were set aside for many updates";
}

}  // namespace
