#include "NavFixture.h"

#include "engine/log/Log.h"

using namespace navtest;

namespace {

// Adds up the straight pieces between corners. Starting at 1 makes an empty or single-corner route
// 0 long.
float PathLength(const std::vector<Vector3>& c) {
    float sum = 0.f;
    for (size_t i = 1; i < c.size(); ++i) sum += glm::distance(c[i - 1], c[i]);
    return sum;
}

// The size is the one before turning, so a box that is long in z ends up long in x after a yaw of
// 90.
struct WallCase {
    const char* name;
    Vector3 size;
    float yaw;
    float bottom;  // height of the box's underside above the floor
    bool blocks;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallBlocks : public NavWorld, public ::testing::WithParamInterface<WallCase> {};

// A wall across the middle of a 20 x 20 floor, 10 long: the route from one side to the
// other goes round its end (about 11.7 long) when the wall blocks, and straight (6) if not.
TEST_P(WallBlocks, RouteAcrossTheFloor) {
    const WallCase& c = GetParam();
    Floor(Vector3(0.f), Vector3(20.f, 0.f, 20.f));
    NavObstacle* wall = Box(Vector3(0.f), c.size, c.yaw);
    // Has to happen before Bake, which reads the box as it is at that moment.
    wall->center.y += c.bottom;
    ASSERT_TRUE(nav().Bake());

    std::vector<Vector3> corners;
    ASSERT_TRUE(nav().CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), corners)) << c.name;
    const float len = PathLength(corners);
    if (c.blocks) {
        EXPECT_GT(corners.size(), 2u) << c.name;
        EXPECT_GT(len, 11.5f) << c.name;
        // Leaves out the first and last corners, which are the route's ends and not turns. Writing
        // i + 1 < size avoids an unsigned wrap on an empty list.
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            // Clearance from the wall's footprint (5 x 0.2 half size) of at least ~ a radius.
            float dx = std::max(std::abs(corners[i].x) - 5.f, 0.f), dz = std::max(std::abs(corners[i].z) - 0.2f, 0.f);
            // Distance to the footprint's rectangle: a turn at (5.4, -0.3) gives dx = 0.4, dz =
            // 0.1 and about 0.41 in all.
            EXPECT_GT(std::hypot(dx, dz), 0.3f) << c.name << ": turns too close to the wall's end";
        }
    } else {
        // Two corners are just the start and the end, so the route has no turn.
        EXPECT_EQ(corners.size(), 2u) << c.name;
        EXPECT_NEAR(len, 6.f, 0.05f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nav, WallBlocks,
    ::testing::Values(WallCase{"thick", {10.f, 2.f, 0.4f}, 0.f, 0.f, true},
                      WallCase{"thin", {10.f, 2.f, 0.03f}, 0.f, 0.f, true},
                      WallCase{"lower than a step", {10.f, 0.2f, 0.4f}, 0.f, 0.f, true},
                      WallCase{"turned", {0.4f, 2.f, 10.f}, 90.f, 0.f, true},
                      WallCase{"taller than the room", {10.f, 6.f, 0.4f}, 0.f, 0.f, true},
                      WallCase{"below head height", {10.f, 0.3f, 0.4f}, 0.f, 1.2f, true},
                      WallCase{"above head height", {10.f, 0.3f, 0.4f}, 0.f, 2.5f, false}),
    [](const auto& info) {
        // Turns "lower than a step" into "lower_than_a_step", since test names may not hold
        // spaces. The cast is needed because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(NavWorld, SamplesOnlyTheWalkableGround) {
    Floor(Vector3(0.f, 0.37f, 0.f), Vector3(10.f, 0.f, 10.f));
    Box(Vector3(2.f, 0.37f, 0.f), Vector3(2.f, 1.f, 2.f));
    ASSERT_TRUE(nav().Bake());
    Vector3 out;

    // Open floor: the exact floor height, not the voxel height.
    ASSERT_TRUE(nav().SamplePosition(Vector3(-2.f, 0.37f, 1.f), 0.1f, out));
    EXPECT_NEAR(out.y, 0.37f, 1e-3f);
    // Flat ignores height: the expected point has y = 0 while the sample lies at 0.37.
    EXPECT_NEAR(Flat(out, Vector3(-2.f, 0.f, 1.f)), 0.f, 1e-3f);

    // The box spans x from 1 to 3, so from its centre even the bare edge is 1 away, beyond the
    // search radius of 0.5.
    EXPECT_FALSE(nav().SamplePosition(Vector3(2.f, 0.37f, 0.f), 0.5f, out)) << "inside the box";
    EXPECT_FALSE(nav().SamplePosition(Vector3(8.f, 0.37f, 0.f), 0.5f, out)) << "off the floor";

    // Next to the box the nearest ground is an agent's radius away from it.
    ASSERT_TRUE(nav().SamplePosition(Vector3(0.95f, 0.37f, 0.f), 1.f, out));
    EXPECT_LE(out.x, 1.f - 0.3f);
    // Same at the floor's edge.
    ASSERT_TRUE(nav().SamplePosition(Vector3(-4.95f, 0.37f, 0.f), 1.f, out));
    EXPECT_GE(out.x, -5.f + 0.3f);
}

TEST_F(NavWorld, FloorTransformApplies) {
    NavFloor* f = Floor(Vector3(0.f), Vector3(10.f, 0.f, 4.f), 90.f);  // now long along z
    // 10 by 4 becomes 10 by 8 through the scale, and the turn then puts the 8 along x: edges at x
    // = 4 and z = 5. The two failing samples lie 0.5 outside with a radius of 0.2.
    f->transform()->SetLocalScale(Vector3(1.f, 1.f, 2.f));                // and 8 wide along x
    ASSERT_TRUE(nav().Bake());
    Vector3 out;
    EXPECT_TRUE(nav().SamplePosition(Vector3(0.f, 0.f, 4.f), 0.1f, out));
    EXPECT_TRUE(nav().SamplePosition(Vector3(3.f, 0.f, 0.f), 0.1f, out));
    EXPECT_FALSE(nav().SamplePosition(Vector3(0.f, 0.f, 5.5f), 0.2f, out));
    EXPECT_FALSE(nav().SamplePosition(Vector3(4.5f, 0.f, 0.f), 0.2f, out));
}

TEST_F(NavWorld, RouteToOtherIslandOrIntoBoxFails) {
    Floor(Vector3(0.f), Vector3(10.f, 0.f, 10.f));
    Floor(Vector3(20.f, 0.f, 0.f), Vector3(6.f, 0.f, 6.f));  // the drive-thru lane, not connected
    Box(Vector3(2.f, 0.f, 2.f), Vector3(2.f, 1.f, 2.f));
    ASSERT_TRUE(nav().Bake());
    // Starts with an entry in it, to show that a failed search empties the list and does not leave
    // an old route.
    std::vector<Vector3> corners{Vector3(1.f)};
    EXPECT_FALSE(nav().CalculatePath(Vector3(-3, 0, -3), Vector3(20, 0, 0), corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(nav().CalculatePath(Vector3(-3, 0, -3), Vector3(2, 0, 2), corners));
    // Both points lie on the second floor, so that island is walkable in itself and the failure
    // above comes from the gap.
    EXPECT_TRUE(nav().CalculatePath(Vector3(19, 0, 1), Vector3(21, 0, -1), corners));
}

TEST_F(NavWorld, RebakesOnlyWhenMarkedDirty) {
    Floor(Vector3(0.f), Vector3(20.f, 0.f, 20.f));
    NavObstacle* hidden = Box(Vector3(0.f, 0.f, 5.f), Vector3(10.f, 2.f, 0.4f));
    hidden->gameObject()->SetActive(false);
    NavObstacle* off = Box(Vector3(0.f, 0.f, -5.f), Vector3(10.f, 2.f, 0.4f));
    off->SetEnabled(false);
    nav();        // made by the scene loader (or the first agent)
    w.Step(kDt);  // the first frame bakes
    ASSERT_TRUE(nav().HasNavMesh());

    std::vector<Vector3> corners;
    // True only for a route without a turn; a failed search also counts as not straight.
    auto straight = [&](float z0, float z1) {
        return nav().CalculatePath(Vector3(0, 0, z0), Vector3(0, 0, z1), corners) && corners.size() == 2;
    };
    EXPECT_TRUE(straight(3, 7)) << "hidden box is not an obstacle";
    EXPECT_TRUE(straight(-3, -7)) << "switched-off box is not an obstacle";

    Box(Vector3(0.f), Vector3(10.f, 2.f, 0.4f));
    w.Step(kDt);
    EXPECT_TRUE(straight(-3, 3)) << "no rebake without MarkDirty";

    nav().MarkDirty();
    w.Step(kDt);
    EXPECT_FALSE(straight(-3, 3));
}

TEST_F(NavWorld, EmptySceneBakesNothingAndSaysWhy) {
    // Created before the step, so that it is already listening when the bake reports.
    LogCapture log;
    NavMeshAgent* a = Agent(Vector3(0.f));
    a->SetDestination(Vector3(3.f, 0.f, 0.f));
    w.Step(kDt);
    EXPECT_FALSE(nav().HasNavMesh());
    EXPECT_TRUE(log.Contains("Navigation mesh is empty"));
    // With no mesh the request is given up within the first frame and does not stay pending.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.f);
    std::vector<Vector3> corners;
    Vector3 out;
    EXPECT_FALSE(nav().CalculatePath(Vector3(0.f), Vector3(1.f), corners));
    EXPECT_FALSE(nav().SamplePosition(Vector3(0.f), 1.f, out));
}

}  // namespace

// Baked from given geometry, the mesh is that geometry's and not the scene's markers': the
// scene's wall is not in it, the given one is, and the next Bake takes the scene's again.
TEST_F(NavWorld, BakeFromGivenGeometryLeavesTheSceneOut) {
    NavFloor* floor = Floor(Vector3(0.f), Vector3(20.f, 0.f, 20.f));
    NavObstacle* sceneWall = Box(Vector3(0.f), Vector3(10.f, 2.f, 0.4f));  // across the way from -z to +z
    const NavSolidBox givenWall = sceneWall->WorldBox();
    std::vector<Vector3> corners;
    auto length = [&] { return nav().CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), corners) ? PathLength(corners) : -1.f; };

    ASSERT_TRUE(nav().BakeFrom({floor->WorldQuad()}, {}));
    EXPECT_NEAR(length(), 6.f, 0.05f) << "the scene's wall is not given";
    ASSERT_TRUE(nav().BakeFrom({floor->WorldQuad()}, {givenWall}));
    EXPECT_GT(length(), 11.5f) << "the given wall stands";
    sceneWall->SetEnabled(false);
    ASSERT_TRUE(nav().Bake());
    EXPECT_NEAR(length(), 6.f, 0.05f) << "the scene's markers again, its wall off";
}
