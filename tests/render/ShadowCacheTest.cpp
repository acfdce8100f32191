/*
 * Checks which shadow casters are kept in a cached map, when that map is drawn again, and how
 * steady the light's window is. The cache tests build small batch plans and feed them to one
 * ShadowCache frame after frame, because its answer depends on what earlier frames held. Planning
 * also reorders the plan's instances in place, so the tests inspect the plan as well as the
 * returned frame. The light test needs no cache: it slides a camera in small steps and compares
 * the matrices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "render/Batches.h"
#include "render/Renderer.h"
#include "render/ShadowCache.h"

using namespace render;
using engine::MeshShape;

namespace {

engine::ShapeInstance At(float x, float z = 0.f) {
    return {glm::translate(glm::mat4(1.f), glm::vec3(x, 0.f, z)), {1, 1, 1, 1}};
}

// One shadow draw of boxes and one opaque draw of the same, as the planner lays them out.
BatchPlan Plan(const std::vector<engine::ShapeInstance>& casters) {
    // The instances hold the casters twice: with n casters the shadow draw covers 0 to n - 1 and
    // the opaque draw n to 2n - 1. Tests that insert a caster by hand must move these ranges too.
    BatchPlan p;
    p.instances = casters;
    p.draws.push_back({Pass::Shadow, MeshShape::Box, Detail::Low, 0, casters.size(), false});
    p.instances.insert(p.instances.end(), casters.begin(), casters.end());
    p.draws.push_back({Pass::Opaque, MeshShape::Box, Detail::High, casters.size(), casters.size(), false});
    return p;
}

bool Same(const engine::ShapeInstance& a, const engine::ShapeInstance& b) {
    // Compares bits, not nearness, and ignores colour. It works because both sides get their
    // matrix from the same At call with the same numbers.
    return std::memcmp(&a.model, &b.model, sizeof(a.model)) == 0;
}

// Whether `x` is among the first `n` instances of the shadow draw.
bool InKept(const BatchPlan& p, size_t n, float x) {
    for (size_t i = 0; i < n; ++i)
        if (Same(p.instances[i], At(x))) return true;
    return false;
}

const glm::mat4 kLight = glm::ortho(-20.f, 20.f, -20.f, 20.f, -20.f, 20.f);

TEST(ShadowCache, KeepsWhatStandsStillAndDrawsTheRestOverIt) {
    ShadowCache cache;
    const uint64_t still = ShadowCache::kStillFrames;
    // Three fixtures and a walker that moves every frame.
    auto frame = [](int f) { return Plan({At(1), At(2), At(0.1f * static_cast<float>(f), 5), At(3)}); };
    for (int f = 1; f <= static_cast<int>(still); ++f) {
        BatchPlan p = frame(f);
        const ShadowCache::Frame& k = cache.Plan(p, kLight);
        EXPECT_FALSE(k.use) << "frame " << f << ": nothing has stood still long enough yet";
    }
    BatchPlan p = frame(static_cast<int>(still) + 1);
    const ShadowCache::Frame& first = cache.Plan(p, kLight);
    EXPECT_TRUE(first.rebuild && first.use);
    // There is one kept count per draw, in draw order: three of the four shadow instances, and
    // none of the opaque ones.
    ASSERT_EQ(first.kept.size(), 2u);
    EXPECT_EQ(first.kept[0], 3u);
    EXPECT_EQ(first.kept[1], 0u) << "the opaque pass is not the cache's";
    EXPECT_TRUE(InKept(p, 3, 1) && InKept(p, 3, 2) && InKept(p, 3, 3));
    EXPECT_TRUE(Same(p.instances[3], At(0.1f * static_cast<float>(still + 1), 5))) << "the walker is drawn over the copy";
    const BatchPlan asPlanned = frame(static_cast<int>(still) + 1);
    // The opaque instances start at 4, after the four shadow ones, and must be untouched by the
    // reordering.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Same(p.instances[4 + i], asPlanned.instances[i])) << "opaque order kept";

    // The walker keeps walking, and a new caster turns up: the kept map stays good.
    BatchPlan q = frame(static_cast<int>(still) + 2);
    // Index 4 is the end of the shadow range, so that draw grows to 5 and the opaque draw starts
    // one later. The opaque draw still counts 4, as the newcomer only casts a shadow here.
    q.instances.insert(q.instances.begin() + 4, At(9));
    q.draws[0].count = 5;
    q.draws[1].first = 5;
    const ShadowCache::Frame& next = cache.Plan(q, kLight);
    EXPECT_TRUE(next.use);
    EXPECT_FALSE(next.rebuild);
    EXPECT_EQ(next.kept[0], 3u);
    EXPECT_EQ(next.keptInstances, 3u);
}

TEST(ShadowCache, DrawsTheKeptMapAgainWhenWhatItHoldsMovesOrTheLightChanges) {
    struct Case {
        const char* what;
        std::vector<engine::ShapeInstance> casters;
        glm::mat4 light;
        bool rebuild;
        size_t kept;
    };
    const glm::mat4 moved = glm::translate(kLight, glm::vec3(0.5f, 0.f, 0.f));
    const Case cases[] = {
        {"nothing changed", {At(1), At(2), At(3)}, kLight, false, 3},
        {"a kept caster moved: the others are kept", {At(1), At(2.5f), At(3)}, kLight, true, 2},
        {"a kept caster went away", {At(1), At(3)}, kLight, true, 2},
        {"the light moved", {At(1), At(2), At(3)}, moved, true, 3},
    };
    for (const Case& c : cases) {
        ShadowCache cache;
        // Runs kStillFrames + 1 plans, the last of which builds the map. The plan after the loop
        // is therefore the first that could reuse it, and each case needs a fresh cache to start
        // from there.
        for (uint64_t f = 0; f <= ShadowCache::kStillFrames; ++f) {
            BatchPlan p = Plan({At(1), At(2), At(3)});
            cache.Plan(p, kLight);
        }
        BatchPlan p = Plan(c.casters);
        const ShadowCache::Frame& k = cache.Plan(p, c.light);
        EXPECT_EQ(k.rebuild, c.rebuild) << c.what;
        EXPECT_TRUE(k.use) << c.what;
        EXPECT_EQ(k.keptInstances, c.kept) << c.what;
    }
}

TEST(ShadowCache, ForgetsItsMapWhenTheDeviceLosesIt) {
    ShadowCache cache;
    for (uint64_t f = 0; f <= ShadowCache::kStillFrames; ++f) {
        BatchPlan p = Plan({At(1), At(2)});
        cache.Plan(p, kLight);
    }
    // Drops the map but not the record of how long casters have stood, so the very next plan
    // rebuilds at once instead of waiting out kStillFrames again.
    cache.Forget();
    BatchPlan p = Plan({At(1), At(2)});
    const ShadowCache::Frame& k = cache.Plan(p, kLight);
    EXPECT_TRUE(k.rebuild) << "the casters have still stood long enough; only the map is new";
    EXPECT_EQ(k.keptInstances, 2u);
}

// A camera looking down at the floor from above and behind, like the game's.
View CameraAt(glm::vec3 target) {
    View v;
    v.view = glm::lookAt(target + glm::vec3(0.f, 14.f, -10.f), target, glm::vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(40.f), 540.f / 960.f, 0.3f, 200.f);
    return v;
}

TEST(FitLight, HoldsStillForSmallMovesAndAlwaysCoversTheView) {
    const Lighting light;
    const int size = 1024;
    glm::mat4 last = FitLight(CameraAt({0, 0, 0}), light, size);
    int changes = 0;
    for (int i = 1; i <= 200; ++i) {
        const View v = CameraAt({0.013f * static_cast<float>(i), 0.f, 0.007f * static_cast<float>(i)});
        const glm::mat4 m = FitLight(v, light, size);
        // Adds 1 when any bit of the matrix differs, so a window that holds still has to come out
        // identical, not merely close.
        changes += std::memcmp(&m, &last, sizeof(m)) != 0;
        last = m;
        // Where the view meets the floor and the top of the band lies inside the light's window.
        const glm::mat4 inv = glm::inverse(v.projection * v.view);
        for (float x : {-1.f, 1.f})
            for (float y : {-1.f, 1.f}) {
                // Unprojects one screen corner at the near and far planes; dividing by w gives two
                // world points, and d is the ray between them.
                glm::vec4 n = inv * glm::vec4(x, y, -1.f, 1.f), f = inv * glm::vec4(x, y, 1.f, 1.f);
                glm::vec3 a = glm::vec3(n) / n.w, d = glm::vec3(f) / f.w - a;
                for (float h : {light.floorY, light.topY}) {
                    // Finds where the corner's ray crosses height h. The division needs a ray that
                    // is not level: the camera looks about 54 degrees down and half its field of
                    // view is 20, so even the top edge points down.
                    glm::vec4 c = m * glm::vec4(a + d * ((h - a.y) / d.y), 1.f);
                    EXPECT_TRUE(std::abs(c.x) <= 1.f && std::abs(c.y) <= 1.f && std::abs(c.z) <= 1.f)
                        << "step " << i << ": " << c.x << ", " << c.y << ", " << c.z;
                }
            }
    }
    // 200 moves of 1.5 cm: the window follows in a few whole steps, not at every move.
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 12);
}

}  // namespace
