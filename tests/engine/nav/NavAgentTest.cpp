/*
 * Drives agents frame by frame over a baked floor and checks where they end up and what they
 * report on the way. RunUntil steps the world until a condition holds or a time limit passes;
 * wrapping it in ASSERT_TRUE ends the test there if a walker never arrives. Arrival is checked
 * horizontally with Flat and a tolerance, while exact equality is kept for agents that must not
 * move at all, such as paused, hidden or switched-off ones.
 */
#include "NavFixture.h"

using namespace navtest;

namespace {

// 20 x 20 room with a wall across the middle, open at both ends (|x| > 5).
class WalledRoom : public NavWorld {
protected:
    // The wall covers |x| up to 5 and |z| up to 0.2, which leaves a gap 5 wide at each end of the
    // floor. Straight lines between the two halves near x = 0 are therefore blocked.
    void SetUp() override {
        NavWorld::SetUp();
        Floor(Vector3(0.f), Vector3(20.f, 0.f, 20.f));
        Box(Vector3(0.f), Vector3(10.f, 2.f, 0.4f));
    }
};

TEST_F(WalledRoom, WalksAroundTheWallAndStops) {
    NavMeshAgent* a = Agent(Vector3(0.f, 0.f, -3.f));
    a->SetDestination(Vector3(0.f, 0.f, 3.f));
    EXPECT_TRUE(a->hasPath());

    // Records the largest sideways distance from the middle; beyond 5 means the agent really
    // passed an end of the wall.
    float widest = 0.f;
    bool arrived = RunUntil([&] {
        Vector3 p = Pos(a);
        widest = std::max(widest, std::abs(p.x));
        // Never through the wall (its half thickness plus the agent's radius).
        if (std::abs(p.x) < 5.f) {
            EXPECT_GT(std::abs(p.z), 0.2f + 0.3f) << p.x << "," << p.z;
        }
        return Arrived(a);
    }, 15.f);
    ASSERT_TRUE(arrived) << "the game's check sees it arrive";
    EXPECT_GT(widest, 5.f) << "went round the end of the wall";
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 0.5f)) << "and it stops on the spot soon after";
    EXPECT_LT(Flat(Pos(a), Vector3(0, 0, 3)), 0.06f);

    // Standing: no drift, no velocity, remaining distance exactly 0 on the spot.
    w.Run(1.f);
    EXPECT_LT(Flat(Pos(a), Vector3(0, 0, 3)), 0.1f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_FALSE(a->pathPending());
}

TEST_F(WalledRoom, PendingRightAfterDestinationThenPlanned) {
    NavMeshAgent* a = Agent(Vector3(0.f, 0.f, -3.f));
    // Steps once before the destination is set, so the agent has been through a frame and the
    // pending state seen below comes from the new request.
    w.Step(kDt);
    a->SetDestination(Vector3(0.f, 0.f, 3.f));
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 6.f, 0.01f);  // straight line while unknown
    EXPECT_EQ(a->destination(), Vector3(0.f, 0.f, 3.f));
    ASSERT_TRUE(RunUntil([&] { return !a->pathPending(); }, 0.5f));
    EXPECT_TRUE(a->hasPath());
    // Going from z = -3 to z = 3 by way of (5, 0) takes 2 * sqrt(25 + 9), about 11.7. The limit of
    // 11 leaves room for what was walked while the plan was pending.
    EXPECT_GT(a->remainingDistance(), 11.f) << "along the route, not straight";
}

struct Unreachable {
    const char* name;
    Vector3 target;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const Unreachable& c, std::ostream* os) { *os << c.name; }

class UnreachableTarget : public NavWorld, public ::testing::WithParamInterface<Unreachable> {};

// Each target gets a request that has to be given up within a second, after which the agent must
// neither keep a path nor wander off.
TEST_P(UnreachableTarget, EndsWithNoPathAndStandsStill) {
    Floor(Vector3(0.f), Vector3(10.f, 0.f, 10.f));
    // A second island from x = 18 to 22; the main floor ends at x = 5, so nothing joins them.
    Floor(Vector3(20.f, 0.f, 0.f), Vector3(4.f, 0.f, 4.f));
    // A fully enclosed box: four walls round a pen.
    Box(Vector3(3.f, 0.f, 1.5f), Vector3(3.f, 1.f, 0.2f));
    Box(Vector3(3.f, 0.f, 4.5f), Vector3(3.f, 1.f, 0.2f));
    // The pen's walls are centred 1.5 from its middle and are 0.2 thick, which leaves open ground
    // of 2.8 by 2.8 inside. The target there stands on floor but has no way in.
    Box(Vector3(1.5f, 0.f, 3.f), Vector3(0.2f, 1.f, 3.f));
    Box(Vector3(4.5f, 0.f, 3.f), Vector3(0.2f, 1.f, 3.f));
    // Solid from x = -4 to -2 and z = 2 to 4, so the target at its centre has no ground under it
    // that an agent could use.
    Box(Vector3(-3.f, 0.f, 3.f), Vector3(2.f, 1.f, 2.f));
    NavMeshAgent* a = Agent(Vector3(-2.f, 0.f, -3.f));
    w.Step(kDt);
    const Vector3 start = Pos(a);
    a->SetDestination(GetParam().target);
    ASSERT_TRUE(RunUntil([&] { return !a->hasPath(); }, 1.f)) << GetParam().name;
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_FALSE(a->pathPending());
    w.Run(1.f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Flat(Pos(a), start), 0.3f) << GetParam().name;
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
}

// "off_the_floor" lies 3 beyond the edge at x = 5, and "far_above" hangs 5 over open floor. The
// names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Nav, UnreachableTarget,
                         ::testing::Values(Unreachable{"inside_the_pen", {3.f, 0.f, 3.f}},
                                           Unreachable{"inside_a_solid_box", {-3.f, 0.f, 3.f}},
                                           Unreachable{"off_the_floor", {8.f, 0.f, -2.f}},
                                           Unreachable{"other_floor", {20.f, 0.f, 0.f}},
                                           Unreachable{"far_above", {0.f, 5.f, 0.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalledRoom, TargetCloseToAWallIsReachedAsNearAsPossible) {
    NavMeshAgent* a = Agent(Vector3(0.f, 0.f, -4.f));
    a->SetDestination(Vector3(0.f, 0.f, -0.3f));  // 0.1 from the wall, inside the agent's margin
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 5.f));
    EXPECT_TRUE(a->hasPath());
    // The agent cannot stand at the requested point, yet the remaining distance still drops to
    // almost nothing. It is thus measured to the nearest spot it can reach, not to the point asked
    // for.
    EXPECT_LT(a->remainingDistance(), 0.05f);
    EXPECT_LT(Flat(Pos(a), Vector3(0, 0, -0.3f)), 0.5f);
}

// Goes through the ways of taking an agent out of play in turn: switched off with a route, moved
// while off, given a destination while off, and hidden with its object.
TEST_F(WalledRoom, SwitchedOffAgentStaysAndComesBackWhereItIsPut) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    w.Run(0.5f);
    a->SetEnabled(false);
    const Vector3 held = Pos(a);
    // Switching off drops the route at once, without waiting for the next frame.
    EXPECT_FALSE(a->hasPath());
    w.Run(1.f);
    EXPECT_EQ(Pos(a), held);
    EXPECT_EQ(a->velocity(), Vector3(0.f));

    // Set elsewhere while off; switched on it starts from there, with no old route.
    a->transform()->SetPosition(Vector3(-8.f, 0.f, 5.f));
    a->SetEnabled(true);
    w.Run(1.f);
    EXPECT_LT(Flat(Pos(a), Vector3(-8.f, 0.f, 5.f)), 0.01f);
    a->SetDestination(Vector3(-4.f, 0.f, 5.f));
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 5.f));
    EXPECT_LT(Flat(Pos(a), Vector3(-4.f, 0.f, 5.f)), 0.1f);

    // A destination given while switched off is walked once it is on again.
    a->SetEnabled(false);
    // Unlike the route held before switching off, which is lost, a destination set during the off
    // time is kept until the agent is enabled.
    a->SetDestination(Vector3(-4.f, 0.f, 3.f));
    w.Run(0.5f);
    EXPECT_LT(Flat(Pos(a), Vector3(-4.f, 0.f, 5.f)), 0.1f);
    a->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 5.f));
    EXPECT_LT(Flat(Pos(a), Vector3(-4.f, 0.f, 3.f)), 0.1f);

    // A hidden object's agent does not move either.
    a->SetDestination(Vector3(4.f, 0.f, 5.f));
    w.Step(kDt);
    a->gameObject()->SetActive(false);
    const Vector3 hidden = Pos(a);
    w.Run(1.f);
    EXPECT_EQ(Pos(a), hidden);
}

TEST_F(WalledRoom, RemovedWalkersFreeTheirPlaceInTheCrowd) {
    // More walkers than the crowd holds: the last one waits, then walks once one is gone.
    std::vector<NavMeshAgent*> all;
    // Rows of 20, spaced 0.9 apart: i = 0 stands at (-9, -9), i = 19 at x = 8.1, and i = 20 begins
    // the next row at z = -8.1.
    for (int i = 0; i < NavSystem::kMaxAgents + 1; ++i)
        all.push_back(Agent(Vector3(-9.f + 0.9f * static_cast<float>(i % 20), 0.f, -9.f + 0.9f * static_cast<float>(i / 20))));
    NavMeshAgent* last = all.back();
    // Given while there is no place for it; the request has to stay pending and not be dropped.
    last->SetDestination(Vector3(8.f, 0.f, 8.f));
    w.Step(kDt);
    EXPECT_EQ(nav().AgentsInCrowd(), NavSystem::kMaxAgents);
    EXPECT_FALSE(last->isOnNavMesh());
    EXPECT_TRUE(last->pathPending());

    // One walker is destroyed mid-walk, one loses its agent component.
    all[3]->SetDestination(Vector3(8.f, 0.f, 9.f));
    w.Run(0.2f);
    w.Destroy(all[3]->gameObject());
    // Takes the component alone, while the line above takes the whole object; both ways have to
    // give the place back. Neither pointer is used after this.
    w.Destroy(all[5]);
    w.Step(kDt);
    // Destruction takes effect at the end of a frame, so this second step is the first to run
    // without the two walkers.
    w.Step(kDt);
    // Of kMaxAgents + 1 walkers two are gone, so the kMaxAgents - 1 that remain all fit, the
    // waiting one included.
    EXPECT_EQ(nav().AgentsInCrowd(), NavSystem::kMaxAgents - 1);
    EXPECT_TRUE(last->isOnNavMesh());
    ASSERT_TRUE(RunUntil([&] { return Reached(last); }, 15.f));
    EXPECT_LT(Flat(Pos(last), Vector3(8.f, 0.f, 8.f)), 0.1f);
}

TEST_F(WalledRoom, TimeScaleZeroStandsEveryoneStill) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    w.Run(0.5f);
    // Frames go on running at scale 0. The position has to stay exactly equal, and the walk has to
    // continue afterwards without a new destination.
    w.time.timeScale = 0.f;
    const Vector3 paused = Pos(a);
    w.Run(2.f);
    EXPECT_EQ(Pos(a), paused);
    w.time.timeScale = 1.f;
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 10.f));
    EXPECT_LT(Flat(Pos(a), Vector3(8.f, 0.f, -5.f)), 0.1f);
}

TEST_F(WalledRoom, SpeedChangeAppliesAtOnce) {
    NavMeshAgent* slow = Agent(Vector3(-9.f, 0.f, -3.f));
    NavMeshAgent* fast = Agent(Vector3(-9.f, 0.f, -7.f));
    slow->SetDestination(Vector3(9.f, 0.f, -3.f));
    fast->SetDestination(Vector3(9.f, 0.f, -7.f));
    w.Run(1.f);
    slow->speed = 1.f;
    fast->speed = 6.f;
    // Raised so that the half second below is enough: even from a standstill, reaching 6 at 50
    // takes 0.12 seconds.
    fast->acceleration = 50.f;
    w.Run(0.5f);  // speeding up / braking to the new speed
    EXPECT_NEAR(glm::length(slow->velocity()), 1.f, 0.01f);
    EXPECT_NEAR(glm::length(fast->velocity()), 6.f, 0.01f);
    // Checks the ground covered as well as the reported velocity: in one second each agent should
    // advance by its own speed.
    const float s0 = Pos(slow).x, f0 = Pos(fast).x;
    w.Run(1.f);
    EXPECT_NEAR(Pos(slow).x - s0, 1.f, 0.05f);
    EXPECT_NEAR(Pos(fast).x - f0, 6.f, 0.1f);
}

TEST_F(WalledRoom, StopsAtTheStoppingDistance) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->stoppingDistance = 2.f;
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 10.f));
    w.Run(1.f);  // it has braked, not coasted through
    const float d = Flat(Pos(a), Vector3(8.f, 0.f, -5.f));
    EXPECT_GT(d, 1.8f);
    EXPECT_LT(d, 2.2f);
    EXPECT_TRUE(a->hasPath());
    // The stopping distance is not subtracted: an agent at rest 2 away still reports about 2.
    EXPECT_NEAR(a->remainingDistance(), d, 0.01f);
}

TEST_F(WalledRoom, MovedByHandOrWarpedItGoesOnFromThere) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(-8.f, 0.f, 5.f));  // round the wall's end
    w.Run(0.5f);
    a->transform()->SetPosition(Vector3(-8.f, 0.f, 3.f));  // past the wall in one go
    w.Step(kDt);
    EXPECT_LT(Flat(Pos(a), Vector3(-8.f, 0.f, 3.f)), 0.2f);
    // From z = 3 it has 2 left to the old destination, which it kept through the move.
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 3.f));
    EXPECT_LT(Flat(Pos(a), Vector3(-8.f, 0.f, 5.f)), 0.1f);

    // Warping keeps the destination too: from x = 8 the agent walks the 16 back to x = -8.
    EXPECT_TRUE(a->Warp(Vector3(8.f, 0.f, 5.f)));
    w.Step(kDt);
    EXPECT_LT(Flat(Pos(a), Vector3(8.f, 0.f, 5.f)), 0.2f);
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 8.f));
    EXPECT_LT(Flat(Pos(a), Vector3(-8.f, 0.f, 5.f)), 0.1f);
    EXPECT_FALSE(a->Warp(Vector3(30.f, 0.f, 0.f))) << "no ground there";
}

TEST_F(WalledRoom, FacesWhereItWalks) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    w.Run(2.f);
    EXPECT_GT(a->transform()->forward().x, 0.95f);
    // With turning switched off it walks back towards negative x while still facing positive x, so
    // the last check has the same sign as the first.
    a->updateRotation = false;
    a->SetDestination(Vector3(-8.f, 0.f, -5.f));
    w.Run(2.f);
    EXPECT_GT(a->transform()->forward().x, 0.95f);
}

// Contrasts two ways to halt: SetIsStopped holds the agent but keeps the route for later, while
// ResetPath discards it.
TEST_F(WalledRoom, StoppedKeepsItsPathAndResumes) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    w.Run(1.f);
    a->SetIsStopped(true);
    w.Run(1.f);  // braking to a halt
    const Vector3 held = Pos(a);
    w.Run(1.f);
    EXPECT_LT(Flat(Pos(a), held), 0.01f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 5.f);
    a->SetIsStopped(false);
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 10.f));

    a->SetDestination(Vector3(-8.f, 0.f, -5.f));
    w.Run(0.5f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    w.Run(1.f);
    const Vector3 reset = Pos(a);
    w.Run(1.f);
    EXPECT_LT(Flat(Pos(a), reset), 0.01f);
}

TEST_F(WalledRoom, LongFramesStillArrive) {
    NavMeshAgent* a = Agent(Vector3(0.f, 0.f, -3.f));
    a->SetDestination(Vector3(0.f, 0.f, 3.f));
    // The last argument makes each frame 0.3 seconds long, so the agent covers far more ground per
    // step than usual and must still not overshoot for good.
    ASSERT_TRUE(RunUntil([&] { return Reached(a); }, 15.f, 0.3f));
    EXPECT_LT(Flat(Pos(a), Vector3(0, 0, 3)), 0.1f);
}

TEST_F(WalledRoom, RebakeKeepsWalkersGoing) {
    NavMeshAgent* a = Agent(Vector3(-8.f, 0.f, -5.f));
    a->SetDestination(Vector3(8.f, 0.f, -5.f));
    w.Run(1.f);
    // Covers x from -0.5 to 0.5 and z from -8 to -2, right across the current straight route. Gaps
    // of about 2 remain at both ends, towards the floor's edge and towards the wall.
    Box(Vector3(0.f, 0.f, -5.f), Vector3(1.f, 1.f, 6.f));  // a new counter in the way
    nav().MarkDirty();
    float nearest = 1e9f;
    ASSERT_TRUE(RunUntil([&] {
        // Counts |x| only while z is within 3 of the counter's centre, that is, alongside it.
        // Elsewhere it yields 1e9, because passing x = 0 beyond the ends is allowed.
        nearest = std::min(nearest, std::abs(Pos(a).z + 5.f) > 3.f ? 1e9f : std::abs(Pos(a).x));
        return Reached(a);
    }, 15.f));
    EXPECT_LT(Flat(Pos(a), Vector3(8.f, 0.f, -5.f)), 0.1f);
    EXPECT_GT(nearest, 0.5f + 0.3f) << "walked through the new counter";
}

}  // namespace

namespace {

TEST_F(WalledRoom, AStandingAgentIsLeftAloneButANudgeBelowTheMoveThresholdIsPutBack) {
    // It gets no destination, and half a second passes before the reference values are taken, so
    // that settling onto the mesh is not mistaken for drift.
    NavMeshAgent* a = Agent(Vector3(-3.f, 0.f, -3.f));
    w.Run(0.5f);
    const Vector3 standing = Pos(a);
    const uint64_t placement = a->transform()->PlacementVersion();
    w.Run(0.5f);
    EXPECT_EQ(Pos(a), standing);
    EXPECT_EQ(a->transform()->PlacementVersion(), placement) << "nothing was written while it stood";

    // Too small to count as moved by hand: the crowd's position wins again, as every frame.
    a->transform()->SetLocalPosition(a->transform()->localPosition() + engine::Vector3(5e-4f, 0.f, 0.f));
    w.Step(kDt);
    EXPECT_EQ(Pos(a), standing);
}

}  // namespace
