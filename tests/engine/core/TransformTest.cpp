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
    table->SetLocalPosition({1.f, 0.f, 0.f});
    plate->SetLocalPosition({0.f, 1.f, 0.f});
    ExpectNear(plate->position(), {1.f, 1.f, 0.f});
    const uint64_t before = plate->PlacementVersion();
    EXPECT_EQ(plate->PlacementVersion(), before) << "nothing changed";

    // The grandparent moved.
    hall->SetLocalPosition({0.f, 0.f, 5.f});
    ExpectNear(plate->position(), {1.f, 1.f, 5.f});
    EXPECT_NE(plate->PlacementVersion(), before);
    hall->SetLocalScale({2.f, 2.f, 2.f});
    ExpectNear(plate->position(), {2.f, 2.f, 5.f});
    ExpectNear(plate->lossyScale(), {2.f, 2.f, 2.f});
    hall->SetLocalRotation(QuatEuler(0.f, 90.f, 0.f));
    ExpectNear(plate->TransformPoint({0.f, 0.f, 0.f}), plate->position());
    ExpectNear(plate->InverseTransformPoint(plate->position()), {0.f, 0.f, 0.f});

    // A new parent, and the old one moving afterwards, which no longer matters.
    Transform* shelf = w.CreateGameObject("shelf")->transform();
    shelf->SetLocalPosition({-3.f, 0.f, 0.f});
    const Vector3 at = plate->position();
    plate->SetParent(shelf, true);
    ExpectNear(plate->position(), at);
    table->SetLocalPosition({50.f, 0.f, 0.f});
    ExpectNear(plate->position(), at);
    shelf->SetLocalPosition(shelf->localPosition() + Vector3(1.f, 0.f, 0.f));
    ExpectNear(plate->position(), at + Vector3(1.f, 0.f, 0.f));
}

TEST(TransformPlacement, OnlyARealChangeOfItselfOrAParentGivesANewPlacement) {
    World w;
    Transform* room = w.CreateGameObject("room")->transform();
    Transform* crate = w.CreateGameObject("crate", room)->transform();
    Transform* lid = w.CreateGameObject("lid", crate)->transform();
    const uint64_t v0 = lid->PlacementVersion();
    // The same values written again, and a move of an unrelated object: nothing new.
    room->SetLocalPosition(room->localPosition());
    crate->SetLocalRotation(crate->localRotation());
    w.CreateGameObject("other")->transform()->SetLocalPosition({9.f, 0.f, 0.f});
    EXPECT_EQ(lid->PlacementVersion(), v0);
    // A parent moved twice before anyone looked: one new placement with the last values.
    room->SetLocalPosition({1.f, 0.f, 0.f});
    room->SetLocalPosition({2.f, 0.f, 0.f});
    const uint64_t v1 = lid->PlacementVersion();
    EXPECT_NE(v1, v0);
    EXPECT_EQ(lid->PlacementVersion(), v1);
    ExpectNear(lid->position(), {2.f, 0.f, 0.f});
    // A child looked at first, then its parent changed: the child sees it too.
    crate->SetLocalScale({3.f, 3.f, 3.f});
    ExpectNear(crate->lossyScale(), {3.f, 3.f, 3.f});
    lid->SetLocalPosition({1.f, 0.f, 0.f});
    ExpectNear(lid->position(), {5.f, 0.f, 0.f});
    room->SetLocalPosition({0.f, 0.f, 0.f});
    ExpectNear(lid->position(), {3.f, 0.f, 0.f});
    // Moved to another parent: placed from the new one.
    Transform* shelf = w.CreateGameObject("shelf")->transform();
    shelf->SetLocalPosition({0.f, 7.f, 0.f});
    lid->SetParent(shelf, false);
    ExpectNear(lid->position(), {1.f, 7.f, 0.f});
}

}  // namespace
