// The guide's bobbing arrow: where it rests when it is anchored on the top of its target.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiOptions.h"
#include "game/guide/ArrowBob.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct ArrowScene {
    engine::World world;
    GameObject* arrow = nullptr;  // what the guide places 5 above its target
    game::ArrowBob* bob = nullptr;

    ArrowScene() {
        world.MakeCurrent();
        Solid("Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
        arrow = world.CreateGameObject("Waypoint Arrow");
        GameObject* model = world.CreateGameObject("Model", arrow->transform());
        bob = model->AddComponent<game::ArrowBob>();
        bob->anchorToTop = true;
        bob->height = 0.7f;
    }
    GameObject* Solid(const char* name, Vector3 at, Vector3 size, const char* tag = "Untagged") {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // The arrow's tip, in the world, a frame after the guide put it over `target`.
    float TipAfter(Vector3 target) {
        arrow->transform()->SetPosition(target + Vector3{0.f, 5.f, 0.f});
        world.Step(1.f / 60.f);
        return bob->transform()->position().y;
    }
};

TEST(ArrowBob, RestsOnTheTopOfWhatStandsUnderItsTarget) {
    struct Case {
        const char* what;
        Vector3 target;
        float top;  // of what is under it
    } cases[] = {
        {"a pad on the floor", {0.f, 0.f, 0.f}, 0.f},
        {"a table 0.8 high", {5.f, 0.f, 0.f}, 0.8f},
        {"an oven's marker in its middle", {-5.f, 0.6f, 0.f}, 1.4f},
    };
    ArrowScene s;
    s.Solid("Table", {5.f, 0.4f, 0.f}, {1.6f, 0.8f, 1.6f});
    s.Solid("Oven", {-5.f, 0.7f, 0.f}, {1.4f, 1.4f, 1.4f});
    for (const Case& c : cases) {
        const float tip = s.TipAfter(c.target);
        // At rest or on its way up, never more than its bounce above the top.
        EXPECT_GE(tip, c.top + s.bob->clearance - 1e-3f) << c.what;
        EXPECT_LE(tip, c.top + s.bob->clearance + s.bob->height + 1e-3f) << c.what;
    }
}

TEST(ArrowBob, PointsPastPeopleStandingOnTheTarget) {
    ArrowScene s;
    s.Solid("Table", {5.f, 0.4f, 0.f}, {1.6f, 0.8f, 1.6f});
    s.Solid("Customer", {5.f, 0.9f, 0.f}, {0.6f, 1.8f, 0.6f}, "Customer");
    s.Solid("Worker", {0.f, 0.9f, 0.f}, {0.6f, 1.8f, 0.6f}, "Worker");
    EXPECT_LE(s.TipAfter({5.f, 0.f, 0.f}), 0.8f + s.bob->clearance + s.bob->height + 1e-3f);
    EXPECT_LE(s.TipAfter({0.f, 0.f, 0.f}), s.bob->clearance + s.bob->height + 1e-3f);
}

TEST(ArrowBob, WithoutAnchorOrAnythingBelowItKeepsItsOwnHeight) {
    ArrowScene s;
    s.bob->anchorToTop = false;
    EXPECT_GE(s.TipAfter({0.f, 0.f, 0.f}), 5.f - 1e-3f);
    s.bob->anchorToTop = true;
    s.bob->reach = 2.f;  // the floor is out of reach
    EXPECT_GE(s.TipAfter({0.f, 0.f, 0.f}), 5.f - 1e-3f);
}

TEST(ArrowBob, StaysAtRestWithReducedMotion) {
    ArrowScene s;
    engine::UiOptions::reducedMotion = true;
    const float rest = s.TipAfter({0.f, 0.f, 0.f});
    float highest = rest;
    for (int i = 0; i < 90; ++i) highest = std::max(highest, s.TipAfter({0.f, 0.f, 0.f}));
    engine::UiOptions::Reset();
    EXPECT_FLOAT_EQ(highest, rest);
    float bobbing = rest;
    for (int i = 0; i < 90; ++i) bobbing = std::max(bobbing, s.TipAfter({0.f, 0.f, 0.f}));
    EXPECT_GT(bobbing, rest + 0.3f) << "the bounce is back once reduced motion is off";
}

}  // namespace
