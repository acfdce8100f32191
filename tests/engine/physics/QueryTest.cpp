/*
 * Checks the ray and overlap queries against small scenes whose answers can be worked out by hand.
 * Each test places colliders through the shared fixture and then calls the static Physics
 * functions, which are given no world. The first tests cover which collider is reported: nearest
 * first, filtered by trigger flag, layer and enabled state. The parameterised test covers where a
 * ray meets a single shape, including scaled, turned and parented ones. The last covers which
 * colliders a sphere touches and in what order they are returned.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayHitsTheNearestOfTwoBoxes) {
    GameObject* far = Make("Far", Vector3(0.f, 0.f, 10.f));  // registered first
    Box(far, Vector3(1.f), false);
    GameObject* near = Make("Near", Vector3(0.f, 0.f, 5.f));
    Box(near, Vector3(1.f), false);

    RaycastHit hit;
    // The direction has length 3, yet the distance is expected in world units: the near box spans
    // z = 4.5 to 5.5, so 4.5 and not 1.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 3.f), hit));  // any length of direction
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, Vector3(0.f, 0.f, 4.5f));
    EXPECT_EQ(hit.normal, Vector3(0.f, 0.f, -1.f));

    auto all = Physics::RaycastAll(Vector3(0.f), Vector3(0.f, 0.f, 1.f));
    ASSERT_EQ(all.size(), 2u);
    // Sorted by distance, since the far box was created first.
    EXPECT_EQ(all[0].gameObject(), near);
    EXPECT_EQ(all[1].gameObject(), far);

    // Three misses: a range of 4 that ends before the face at 4.5, a ray pointing away, and a zero
    // direction, which must return false instead of failing.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit, 4.f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, -1.f), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f), hit));

    // From inside the near box the ray goes on to the far one.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 0.f, 5.f), Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_EQ(hit.gameObject(), far);
}

TEST_F(QueryTest, RaySkipsTriggersOnRequestAndSwitchedOffColliders) {
    // Along the ray the order is: the two switched-off boxes at z = 1, the trigger at 2, the layer
    // 5 box at 3 and the solid box at 5. Each query below filters out one more of them, so the hit
    // moves back step by step.
    GameObject* solid = Make("Solid", Vector3(0.f, 0.f, 5.f));
    Box(solid, Vector3(1.f), false);
    GameObject* pad = Make("Pad", Vector3(0.f, 0.f, 2.f));
    BoxCollider* padBox = Box(pad, Vector3(1.f), true);
    GameObject* off = Make("Off", Vector3(0.f, 0.f, 1.f));
    Box(off, Vector3(0.5f), false)->SetEnabled(false);
    GameObject* hidden = Make("Hidden", Vector3(0.f, 0.f, 1.f));
    Box(hidden, Vector3(0.5f), false);
    hidden->SetActive(false);
    GameObject* other = Make("OtherLayer", Vector3(0.f, 0.f, 3.f));
    other->layer = 5;
    Box(other, Vector3(0.5f), false);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_EQ(hit.gameObject(), pad);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit, kPhysicsInfinity, false));
    EXPECT_EQ(hit.gameObject(), other);
    // The mask has one bit per layer; clearing bit 5 lets the ray pass the box on layer 5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit, kPhysicsInfinity, false, ~(1 << 5)));
    EXPECT_EQ(hit.gameObject(), solid);
    padBox->isTrigger = false;  // switching a trigger to solid is seen at once
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit, kPhysicsInfinity, false));
    EXPECT_EQ(hit.gameObject(), pad);
}

// Distance and normal of a ray along +z from `origin` into one shape placed at z = 5.
struct RayCase {
    const char* name;
    std::function<void(PhysicsTest&, GameObject*)> make;
    Vector3 origin;
    float distance;
    Vector3 normal;
};

class RayShapeTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayShapeTest, DistanceAndNormal) {
    const RayCase& c = GetParam();
    GameObject* go = Make("Target", Vector3(0.f, 0.f, 5.f));
    c.make(*this, go);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, Vector3(0.f, 0.f, 1.f), hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-3f) << hit.normal.x << "," << hit.normal.y << "," << hit.normal.z;
    // The hit point must agree with the distance; the direction has length 1, so the distance adds
    // straight to z.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + Vector3(0.f, 0.f, c.distance))), 0.f, 1e-4f);
}

// About 0.7071, used both as half the diagonal of a unit square and as the x and z parts of a
// normal turned by 45 degrees.
const float kS = std::sqrt(0.5f);

// For the off-centre sphere, a ray 0.6 from the axis of a unit sphere meets it sqrt(1 - 0.36) =
// 0.8 before the centre, at 4.2. For the upright capsule, the cap centre is at y = 1, so the ray
// passes 0.3 above it and enters sqrt(0.25 - 0.09) = 0.4 before z = 5, at 4.6.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(
        RayCase{"Sphere", [](PhysicsTest& t, GameObject* g) { t.Sphere(g, 1.f, false); },
                Vector3(0.f), 4.f, Vector3(0.f, 0.f, -1.f)},
        RayCase{"ScaledSphere",
                [](PhysicsTest& t, GameObject* g) {
                    g->transform()->SetLocalScale(Vector3(1.f, 2.f, 1.f));  // the largest axis scales the radius
                    t.Sphere(g, 0.5f, false);
                },
                Vector3(0.f), 4.f, Vector3(0.f, 0.f, -1.f)},
        RayCase{"SphereOffCentre", [](PhysicsTest& t, GameObject* g) { t.Sphere(g, 1.f, false); },
                Vector3(0.6f, 0.f, 0.f), 4.2f, Vector3(0.6f, 0.f, -0.8f)},
        RayCase{"CapsuleAlongX",
                [](PhysicsTest&, GameObject* g) {
                    auto* c = g->AddComponent<CapsuleCollider>();
                    // Direction 0 lays the capsule along x. With height 3 and radius 0.5 its
                    // straight part runs from x = -1 to 1, so the ray at x = 1 meets the very end
                    // of it.
                    c->direction = 0;
                    c->height = 3.f;
                },
                Vector3(1.f, 0.f, 0.f), 4.5f, Vector3(0.f, 0.f, -1.f)},
        RayCase{"UprightCapsuleCap",
                [](PhysicsTest&, GameObject* g) { g->AddComponent<CapsuleCollider>()->height = 3.f; },
                Vector3(0.f, 1.3f, 0.f), 4.6f, Vector3(0.f, 0.6f, -0.8f)},
        RayCase{"ScaledBox",
                [](PhysicsTest& t, GameObject* g) {
                    g->transform()->SetLocalScale(Vector3(2.f));
                    t.Box(g, Vector3(1.f), false);
                },
                Vector3(0.f), 4.f, Vector3(0.f, 0.f, -1.f)},
        RayCase{"TurnedBox",
                [](PhysicsTest& t, GameObject* g) {
                    // The nearest edge now points at the ray's side, at z = 5 - kS. The ray runs
                    // 0.1 beside it to hit one face clearly, and that face recedes by the same
                    // 0.1.
                    g->transform()->SetRotation(QuatEuler(0.f, 45.f, 0.f));
                    t.Box(g, Vector3(1.f), false);
                },
                Vector3(0.1f, 0.f, 0.f), 5.f - kS + 0.1f, Vector3(kS, 0.f, -kS)},
        RayCase{"BoxWithCentreOnTurnedParent",
                [](PhysicsTest& t, GameObject* g) {
                    g->transform()->SetRotation(QuatEuler(0.f, 90.f, 0.f));
                    GameObject* child = t.world.CreateGameObject("Child", g->transform());
                    // The offset puts the box centre at z = 6, so its front face is at 5.5.
                    t.Box(child, Vector3(1.f), false)->center = Vector3(-1.f, 0.f, 0.f);
                },
                Vector3(0.f), 5.5f, Vector3(0.f, 0.f, -1.f)}),  // local -x of a +90° turn is world +z
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInOrder) {
    GameObject* b = Make("B", Vector3(1.5f, 0.f, 0.f));
    // The face lies exactly on the query sphere of radius 1, so mere touching has to count.
    Box(b, Vector3(1.f), false);  // nearest face at x = 1
    GameObject* a = Make("A", Vector3(0.f, 0.f, 1.8f));
    Sphere(a, 0.9f, true);
    GameObject* far = Make("Far", Vector3(3.f, 0.f, 0.f));
    Sphere(far, 0.5f, false);

    auto got = Physics::OverlapSphere(Vector3(0.f), 1.f);
    ASSERT_EQ(got.size(), 2u);
    // The surface of `a` is nearer, at 0.9, but `b` was created first: the order is that of
    // creation, not of distance.
    EXPECT_EQ(got[0]->gameObject(), b);
    EXPECT_EQ(got[1]->gameObject(), a);
    got = Physics::OverlapSphere(Vector3(0.f), 1.f, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->gameObject(), b);
    // At radius 0.8 the box face at 1 is out of reach, and 0.8 + 0.9 = 1.7 falls short of the
    // other centre at 1.8.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.f), 0.8f).empty());
}

}  // namespace
}  // namespace physics_test
