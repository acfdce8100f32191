// The kept world placement: it must follow every change of the object or its parents.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(TransformPlacement, FollowsChangesOfTheObjectAndOfEveryParent) {
    World w;
    Transform* hall = w.CreateGameObject("hall")->transform();
    Transform* table = w.CreateGameObject("table", hall)->transform();
    Transform* plate = w.CreateGameObject("plate", table)->transform();
    table->localPosition = {1.f, 0.f, 0.f};
    plate->localPosition = {0.f, 1.f, 0.f};
    ExpectNear(plate->position(), {1.f, 1.f, 0.f});
    const uint64_t before = plate->PlacementVersion();
    EXPECT_EQ(plate->PlacementVersion(), before) << "nothing changed";

    // The grandparent's plain fields written directly.
    hall->localPosition.z = 5.f;
    ExpectNear(plate->position(), {1.f, 1.f, 5.f});
    EXPECT_NE(plate->PlacementVersion(), before);
    hall->localScale = {2.f, 2.f, 2.f};
    ExpectNear(plate->position(), {2.f, 2.f, 5.f});
    ExpectNear(plate->lossyScale(), {2.f, 2.f, 2.f});
    hall->localRotation = QuatEuler(0.f, 90.f, 0.f);
    ExpectNear(plate->TransformPoint({0.f, 0.f, 0.f}), plate->position());
    ExpectNear(plate->InverseTransformPoint(plate->position()), {0.f, 0.f, 0.f});

    // A new parent, and the old one moving afterwards, which no longer matters.
    Transform* shelf = w.CreateGameObject("shelf")->transform();
    shelf->localPosition = {-3.f, 0.f, 0.f};
    const Vector3 at = plate->position();
    plate->SetParent(shelf, true);
    ExpectNear(plate->position(), at);
    table->localPosition = {50.f, 0.f, 0.f};
    ExpectNear(plate->position(), at);
    shelf->localPosition.x += 1.f;
    ExpectNear(plate->position(), at + Vector3(1.f, 0.f, 0.f));
}

TEST(TransformPlacement, ASweepChecksEachOnceAndLaterChangesShowAfterIt) {
    World w;
    Transform* t = w.CreateGameObject("crate")->transform();
    const uint64_t v0 = t->PlacementVersion();
    t->localPosition.x = 1.f;
    {
        Transform::PlacementSweep sweep;
        const uint64_t v1 = t->PlacementVersion();
        EXPECT_NE(v1, v0) << "a change made before the sweep is seen";
        EXPECT_EQ(t->PlacementVersion(), v1);
    }
    t->localPosition.x = 2.f;
    ExpectNear(t->TransformPoint({0.f, 0.f, 0.f}), {2.f, 0.f, 0.f});
}

}  // namespace
