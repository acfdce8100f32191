#include <gtest/gtest.h>

#include "render/Batches.h"
#include "render/Renderer.h"

using namespace render;
using engine::MeshShape;

namespace {

engine::ShapeInstance At(glm::vec3 pos, float size) {
    return {glm::scale(glm::translate(glm::mat4(1.f), pos), glm::vec3(size)), {1, 1, 1, 1}};
}

size_t Count(const BatchPlan& p, Pass pass, MeshShape shape, Detail detail) {
    size_t n = 0;
    for (auto& d : p.draws)
        if (d.pass == pass && d.shape == shape && d.detail == detail) n += d.count;
    return n;
}

// A camera box of +-10 around the origin; the light sees +-20.
const glm::mat4 kView = glm::ortho(-10.f, 10.f, -10.f, 10.f, -10.f, 10.f);
const glm::mat4 kLight = glm::ortho(-20.f, 20.f, -20.f, 20.f, -20.f, 20.f);

TEST(PlanBatches, CullsLeavesSmallThingsCoarseAndShadowsOnlyWhatMatters) {
    engine::VisualFrame f;
    auto& spheres = f[MeshShape::Sphere];
    spheres.casters = {At({0, 0, 0}, 1.f),      // on screen, big: full detail, casts
                       At({0, 0, 0}, 0.5f),     // middling: medium detail
                       At({0, 0, 0}, 0.25f),    // small: low detail, still casts
                       At({0, 0, 0}, 0.1f),     // tiny: no shadow
                       At({15, 0, 0}, 1.f),     // off screen but in the light: casts only
                       At({10.4f, 0, 0}, 1.f),  // straddles the edge: kept
                       At({50, 0, 0}, 1.f)};    // nowhere
    f[MeshShape::Box].blended = {At({0, 0, 0}, 1.f), At({-30, 0, 0}, 1.f)};
    f[MeshShape::Quad].others = {At({0, 0, 0}, 2.f)};

    BatchPlan p;
    PlanBatches(f, kView, kLight, true, p);
    EXPECT_EQ(Count(p, Pass::Opaque, MeshShape::Sphere, Detail::High), 2u);
    EXPECT_EQ(Count(p, Pass::Opaque, MeshShape::Sphere, Detail::Medium), 1u);
    EXPECT_EQ(Count(p, Pass::Opaque, MeshShape::Sphere, Detail::Low), 2u);
    EXPECT_EQ(Count(p, Pass::Shadow, MeshShape::Sphere, Detail::Low), 5u);
    EXPECT_EQ(Count(p, Pass::Shadow, MeshShape::Sphere, Detail::High) + Count(p, Pass::Shadow, MeshShape::Sphere, Detail::Medium),
              0u);  // shadows are always coarse
    EXPECT_EQ(Count(p, Pass::Blended, MeshShape::Box, Detail::High), 1u);
    EXPECT_EQ(Count(p, Pass::Opaque, MeshShape::Quad, Detail::High), 1u);
    EXPECT_EQ(Count(p, Pass::Shadow, MeshShape::Quad, Detail::High) + Count(p, Pass::Shadow, MeshShape::Quad, Detail::Low),
              0u);  // not a caster
    EXPECT_EQ(p.culled, 3u);

    // Draws are ordered shadow, opaque, blended, one per shape and detail, over one buffer.
    size_t next = 0;
    int lastPass = 0;
    for (auto& d : p.draws) {
        EXPECT_GE(static_cast<int>(d.pass), lastPass);
        lastPass = static_cast<int>(d.pass);
        EXPECT_EQ(d.first, next);
        next += d.count;
    }
    EXPECT_EQ(next, p.instances.size());

    PlanBatches(f, kView, kLight, false, p);
    EXPECT_EQ(Count(p, Pass::Shadow, MeshShape::Sphere, Detail::Low), 0u);
}

TEST(PlanBatches, MirroredInstancesGetTheirOwnDraw) {
    engine::VisualFrame f;
    engine::ShapeInstance flipped = At({0, 0, 0}, 1.f);
    flipped.model = glm::scale(flipped.model, glm::vec3(-1, 1, 1));
    f[MeshShape::Box].casters = {At({0, 0, 0}, 1.f), flipped, At({1, 0, 0}, 1.f)};
    BatchPlan p;
    PlanBatches(f, kView, kLight, false, p);
    ASSERT_EQ(p.draws.size(), 2u);
    EXPECT_FALSE(p.draws[0].mirrored);
    EXPECT_EQ(p.draws[0].count, 2u);
    EXPECT_TRUE(p.draws[1].mirrored);
    EXPECT_EQ(p.draws[1].count, 1u);
}

TEST(PlanBatches, OpaqueThingsAreDrawnSmallestFirstSoTheFloorIsShadedOnce) {
    // Tiles lie on the floor and the floor on the ground: drawn the other way round, each
    // pixel would be shaded three times.
    engine::VisualFrame f;
    auto flat = [](float w, float d) {
        return engine::ShapeInstance{glm::scale(glm::mat4(1.f), glm::vec3(w, 1.f, d)), {1, 1, 1, 1}};
    };
    f[MeshShape::Quad].others = {flat(15, 15), flat(2, 2), flat(8, 6)};
    BatchPlan p;
    PlanBatches(f, kView, kLight, false, p);
    ASSERT_EQ(p.instances.size(), 3u);
    EXPECT_FLOAT_EQ(p.instances[0].model[0][0], 2.f);
    EXPECT_FLOAT_EQ(p.instances[1].model[0][0], 8.f);
    EXPECT_FLOAT_EQ(p.instances[2].model[0][0], 15.f);
}

TEST(PlanBatches, ShapesWithOneMeshShareOneDrawWhateverTheirSize) {
    // A box is twelve triangles at any detail: big walls and small crates go in one draw,
    // smallest first; spheres still split by size.
    engine::VisualFrame f;
    f[MeshShape::Box].casters = {At({0, 0, 0}, 3.f), At({1, 0, 0}, 0.2f), At({2, 0, 0}, 0.5f)};
    f[MeshShape::Sphere].casters = {At({0, 0, 0}, 1.f), At({1, 0, 0}, 0.2f)};
    BatchPlan p;
    PlanBatches(f, kView, kLight, false, p);
    EXPECT_EQ(Count(p, Pass::Opaque, MeshShape::Box, Detail::High), 3u);
    ASSERT_EQ(p.draws.size(), 3u);  // one for the boxes, two for the spheres
    EXPECT_FLOAT_EQ(p.instances[0].model[0][0], 0.2f);
    EXPECT_FLOAT_EQ(p.instances[2].model[0][0], 3.f);

    // The next frame starts from nothing: last frame's instances are not drawn again.
    f[MeshShape::Box].casters.resize(1);
    f[MeshShape::Sphere].casters.clear();
    PlanBatches(f, kView, kLight, false, p);
    ASSERT_EQ(p.draws.size(), 1u);
    EXPECT_EQ(p.instances.size(), 1u);
}

TEST(ShadowMapSize, FollowsTheViewAndTheRenderer) {
    struct Case {
        int w, h;
        bool software;
        int maxTexture, expected;
    };
    const Case cases[] = {
        {540, 960, false, 16384, 1024},   // a phone-shaped window
        {1920, 1080, false, 16384, 2048}, // a full HD screen
        {3840, 2160, false, 16384, 2048}, // never more than 2048
        {1920, 1080, true, 16384, 1024},  // software: at most 1024
        {200, 300, false, 16384, 512},    // small windows keep a useful map
        {1920, 1080, false, 1024, 1024},  // the device's limit holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMapSize(c.w, c.h, c.software, c.maxTexture), c.expected)
            << c.w << "x" << c.h << (c.software ? " software" : "");
}

TEST(PlanBatches, VisibilityFollowsTheCameraMatrix) {
    // A perspective camera at the origin looking down -Z (eye space).
    glm::mat4 persp = glm::perspective(glm::radians(60.f), 1.f, 0.3f, 100.f);
    EXPECT_TRUE(SphereVisible(persp, {0, 0, -10}, 0.5f));
    EXPECT_FALSE(SphereVisible(persp, {0, 0, 10}, 0.5f));      // behind
    EXPECT_FALSE(SphereVisible(persp, {0, 0, -200}, 0.5f));    // past the far plane
    EXPECT_FALSE(SphereVisible(persp, {20, 0, -10}, 0.5f));    // off to the side
    EXPECT_TRUE(SphereVisible(persp, {6.2f, 0, -10}, 0.5f));   // touching the side plane
}

}  // namespace
