/*
 * Checks how a CharacterController moves among simple shapes: sliding along walls, landing and
 * leaving the floor, stopping at a ceiling, climbing ledges and slopes, and passing what does not
 * block it. A shared fixture builds a floor with a mover standing on it, and the parameterised
 * tests add one obstacle per case. Each test calls Move or SimpleMove, then compares position,
 * flags or grounded state with values worked out from the geometry. Those values rest on a body
 * reaching 0.5 sideways and 1 unit above and below its position, so a mover standing on the floor
 * is at y = 1.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class MoverTest : public PhysicsTest {
protected:
    // A floor whose top is at y = 0 and a mover standing on it at the origin.
    void SetUp() override {
        // The base set-up registers the physics components, so it comes before the first one is
        // added.
        PhysicsTest::SetUp();
        floor = Make("Floor", Vector3(0.f, -0.5f, 0.f));
        Box(floor, Vector3(40.f, 1.f, 40.f), false);
        player = Make("Player", Vector3(0.f, 1.f, 0.f));
        mover = player->AddComponent<CharacterController>();
    }
    // `pos` is the middle of the box, so a box that should stand on the floor is placed at half
    // its height.
    GameObject* Solid(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = Make(name, pos);
        Box(go, size, false);
        return go;
    }
    void Repeat(const Vector3& motion, int times) {
        for (int i = 0; i < times; ++i) mover->Move(motion);
    }
    Vector3 Pos() const { return player->transform()->position(); }

    // SetUp fills these for each test, and googletest builds a new fixture every time, so a test
    // may reshape the floor or move the player without touching the others.
    GameObject* floor = nullptr;
    GameObject* player = nullptr;
    CharacterController* mover = nullptr;
};

// `motion` is per call: SmallSteps asks for 40 * 0.1 = 4 units along both x and z.
struct WallCase {
    const char* name;
    float thickness;
    Vector3 motion;
    int calls;
};

// MoverTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MoverWallTest : public MoverTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(MoverWallTest, SlidesAlongTheWallAndStaysOutOfIt) {
    const WallCase& c = GetParam();
    // Wall face at x = 2, running along z.
    GameObject* wall = Solid("Wall", Vector3(2.f + c.thickness * 0.5f, 2.f, 0.f), Vector3(c.thickness, 4.f, 20.f));
    int flags = 0;
    // Each call overwrites the flags, so the Sides check below is about the last move. With small
    // steps the wall is reached after about 15 of the 40.
    for (int i = 0; i < c.calls; ++i) flags = mover->Move(c.motion);
    Vector3 p = Pos();
    EXPECT_NEAR(p.x, 1.5f, 2e-3f);  // touching: face minus radius
    // The wall may take only the x part of the motion; the z part must come through in full.
    EXPECT_NEAR(p.z, c.motion.z * c.calls, 1e-2f);
    EXPECT_NEAR(p.y, 1.f, 2e-3f);
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_TRUE(mover->isGrounded());
    shapes::Contact k;
    shapes::Shape body = mover->WorldShape();
    // A body resting against the wall may overlap it by rounding, so a depth under a thousandth is
    // accepted, as is no overlap at all.
    if (shapes::Penetration(body.a, body.b, body.radius, wall->GetComponent<Collider>()->WorldShape(), k)) {
        EXPECT_LT(k.depth, 1e-3f);
    }
}

// The last case asks for 6 units in one call against a wall 0.05 thick, so testing only the end
// point of a move would miss the wall. The lambda supplies the test names, which googletest needs
// to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Walls, MoverWallTest,
                         ::testing::Values(WallCase{"SmallSteps", 1.f, Vector3(0.1f, -0.01f, 0.1f), 40},
                                           WallCase{"OneLongMove", 1.f, Vector3(4.f, -0.4f, 4.f), 1},
                                           WallCase{"ThinWallOneLongMove", 0.05f, Vector3(6.f, -0.1f, 3.f), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, GroundedOnlyWhileTouchingTheFloor) {
    // The floor now ends at x = 2, which gives the edge used at the end; its top stays at y = 0.
    floor->GetComponent<BoxCollider>()->size = Vector3(4.f, 1.f, 4.f);
    player->transform()->SetPosition(Vector3(0.f, 3.f, 0.f));
    mover->Move(Vector3(0.f, -0.2f, 0.f));
    EXPECT_FALSE(mover->isGrounded());
    // Counts the move made above. The limit of 30 ends the loop if the mover does not land.
    int moves = 1;
    while (!mover->isGrounded() && moves < 30) {
        mover->Move(Vector3(0.f, -0.2f, 0.f));
        ++moves;
    }
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_EQ(moves, 10);  // two units of fall in 0.2 steps
    EXPECT_NEAR(Pos().y, 1.f, 1e-3f);

    Repeat(Vector3(0.f, -0.2f, 0.f), 5);  // pressing down does not sink it
    EXPECT_NEAR(Pos().y, 1.f, 1e-3f);
    mover->Move(Vector3(0.3f, 0.f, 0.f));  // level walk: still on the floor
    EXPECT_TRUE(mover->isGrounded());
    mover->Move(Vector3(0.f, 0.5f, 0.f));
    EXPECT_FALSE(mover->isGrounded());
    mover->Move(Vector3(0.f, -0.5f, 0.f));
    EXPECT_TRUE(mover->isGrounded());

    // From x = 0.3 this ends at 3.3, where the near side of the body, at 2.8, is clear of the edge
    // at 2.
    mover->Move(Vector3(3.f, -0.01f, 0.f));  // off the edge of the 4x4 floor
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(Pos().x, 3.3f, 1e-3f);
}

TEST_F(MoverTest, HeadAgainstACeilingStops) {
    Solid("Ceiling", Vector3(0.f, 3.f, 0.f), Vector3(4.f, 1.f, 4.f));  // bottom at 2.5
    // The head is at y = 2, so only 0.5 of the requested unit is free.
    int flags = mover->Move(Vector3(0.f, 1.f, 0.f));
    EXPECT_TRUE(flags & CollisionFlags::Above);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(Pos().y, 1.5f, 2e-3f);
}

struct LedgeCase {
    const char* name;
    float height;
    float stepOffset;
    bool climbs;
};

class MoverLedgeTest : public MoverTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(MoverLedgeTest, WalksOntoLedgesUpToStepOffset) {
    const LedgeCase& c = GetParam();
    mover->stepOffset = c.stepOffset;
    Solid("Ledge", Vector3(3.5f, c.height * 0.5f, 0.f), Vector3(4.f, c.height, 4.f));  // face at x = 1.5
    // Thirty moves ask for 3 units: well past the face at 1.5 and short of the far end at 5.5. The
    // small downward part keeps the mover pressed to the ground.
    Repeat(Vector3(0.1f, -0.02f, 0.f), 30);
    if (c.climbs) {
        EXPECT_NEAR(Pos().x, 3.f, 1e-2f);
        EXPECT_NEAR(Pos().y, 1.f + c.height, 2e-3f);
        EXPECT_TRUE(mover->isGrounded());
    } else {
        EXPECT_LT(Pos().x, 1.5f);
        EXPECT_NEAR(Pos().y, 1.f, 2e-3f);
    }
}

// A height of 0.29 lies just under the offset of 0.3. NoStepOffset repeats the ledge that LowLedge
// climbs, so only the zero offset makes the difference.
INSTANTIATE_TEST_SUITE_P(Ledges, MoverLedgeTest,
                         ::testing::Values(LedgeCase{"LowLedge", 0.2f, 0.3f, true},
                                           LedgeCase{"LedgeAtStepOffset", 0.29f, 0.3f, true},
                                           LedgeCase{"TallLedge", 0.6f, 0.3f, false},
                                           LedgeCase{"NoStepOffset", 0.2f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class MoverSlopeTest : public MoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MoverSlopeTest, ClimbsSlopesUpToSlopeLimit) {
    const SlopeCase& c = GetParam();
    // A ramp whose surface starts at x = 1 on the floor and rises along +x.
    float th = glm::radians(c.degrees);
    // Places the upper near edge of the box, local (-3, 0.5), at (1, 0) once turned. At 20 degrees
    // the centre is about (3.99, 0.56) and the turned edge lies about (-2.99, -0.56) from it.
    GameObject* ramp = Make("Ramp", Vector3(1.f + 3.f * std::cos(th) + 0.5f * std::sin(th),
                                            3.f * std::sin(th) - 0.5f * std::cos(th), 0.f));
    // QuatEuler takes degrees, while the sines and cosines above need radians.
    ramp->transform()->SetRotation(QuatEuler(0.f, 0.f, c.degrees));
    Box(ramp, Vector3(6.f, 1.f, 6.f), false);
    Repeat(Vector3(0.1f, -0.05f, 0.f), 30);
    if (c.climbs) {
        // Standing on the ramp where it is (x - 1) tan(angle) high.
        EXPECT_GT(Pos().y, 1.f + 0.5f * (Pos().x - 1.f) * std::tan(th));
        EXPECT_GT(Pos().x, 2.5f);
        EXPECT_TRUE(mover->isGrounded());
    } else {
        // Unhindered, the same moves would reach x = 3; the limits leave room for a slight rise at
        // the foot of the ramp.
        EXPECT_LT(Pos().y, 1.3f);
        EXPECT_LT(Pos().x, 1.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, MoverSlopeTest,
                         ::testing::Values(SlopeCase{"Gentle", 20.f, true}, SlopeCase{"Steep", 60.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands in the mover's way: solid shapes only, and never its own.
struct BlockerCase {
    const char* name;
    // Turns the empty blocker object into the obstacle. It gets the test for its helpers and the
    // player so that a case can tie the two together.
    std::function<void(MoverTest&, GameObject* player, GameObject* blocker)> make;
    bool blocks;
};

class MoverBlockerTest : public MoverTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(MoverBlockerTest, OnlyOtherSolidCollidersBlock) {
    const BlockerCase& c = GetParam();
    GameObject* blocker = Make("Blocker", Vector3(2.f, 1.f, 0.f));  // reaches x = 1.5
    c.make(*this, player, blocker);
    mover->Move(Vector3(4.f, -0.1f, 0.f));
    // Blocked means the face at 1.5 minus the radius of 0.5; otherwise the whole 4 units are
    // covered.
    EXPECT_NEAR(Pos().x, c.blocks ? 1.f : 4.f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, MoverBlockerTest,
    ::testing::Values(
        BlockerCase{"SolidBox", [](MoverTest& t, GameObject*, GameObject* b) {
                        t.Box(b, Vector3(1.f, 2.f, 2.f), false);
                    }, true},
        BlockerCase{"SolidSphere", [](MoverTest& t, GameObject*, GameObject* b) {
                        t.Sphere(b, 0.5f, false);
                    }, true},
        BlockerCase{"OtherMover", [](MoverTest&, GameObject*, GameObject* b) {
                        b->AddComponent<CharacterController>()->radius = 0.5f;
                        b->transform()->SetPosition(Vector3(2.f, 1.f, 0.f));
                    }, true},
        BlockerCase{"Trigger", [](MoverTest& t, GameObject*, GameObject* b) {
                        t.Box(b, Vector3(1.f, 2.f, 2.f), true);
                    }, false},
        BlockerCase{"SwitchedOff", [](MoverTest& t, GameObject*, GameObject* b) {
                        t.Box(b, Vector3(1.f, 2.f, 2.f), false)->SetEnabled(false);
                    }, false},
        BlockerCase{"OnInactiveObject", [](MoverTest& t, GameObject*, GameObject* b) {
                        // The collider itself stays enabled here; it is the object that is
                        // switched off.
                        t.Box(b, Vector3(1.f, 2.f, 2.f), false);
                        b->SetActive(false);
                    }, false},
        BlockerCase{"PlayersOwnChild", [](MoverTest& t, GameObject* p, GameObject* b) {
                        b->transform()->SetParent(p->transform());
                        t.Box(b, Vector3(1.f, 2.f, 2.f), false);
                    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, SwitchedOffMoverDoesNotMove) {
    mover->SetEnabled(false);
    // The position is compared exactly below, because a disabled mover must not be nudged even by
    // rounding.
    EXPECT_EQ(mover->Move(Vector3(1.f, 0.f, 0.f)), CollisionFlags::None);
    EXPECT_EQ(Pos(), Vector3(0.f, 1.f, 0.f));
}

TEST_F(MoverTest, SimpleMoveFallsWithItsOwnGravityAndWalks) {
    player->transform()->SetPosition(Vector3(0.f, 1.5f, 0.f));
    // The world steps first so that SimpleMove works with the time of the current frame. Sixty
    // frames give the half-unit fall at most one second.
    for (int i = 0; i < 60 && !mover->isGrounded(); ++i) world.Step(1.f / 60.f), mover->SimpleMove(Vector3(0.f));
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(Pos().y, 1.f, 1e-3f);
    world.Step(0.5f);
    EXPECT_TRUE(mover->SimpleMove(Vector3(2.f, 5.f, 0.f)));  // the vertical part is ignored
    // The frame time is read from the world instead of being assumed to equal the 0.5 passed to
    // Step.
    EXPECT_NEAR(Pos().x, 2.f * world.time.deltaTime, 1e-4f);
    EXPECT_NEAR(Pos().y, 1.f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
