#pragma once
// A small dining-room-like world for the navigation tests: floors, boxes and walkers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMarkers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"

namespace navtest {

using namespace engine;

inline constexpr float kDt = 1.f / 60.f;

inline float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

class NavWorld : public ::testing::Test {
protected:
    void SetUp() override { RegisterNavComponents(); }

    NavSystem& nav() { return w.Get<NavSystem>(); }

    NavFloor* Floor(const Vector3& pos, const Vector3& size, float yaw = 0.f) {
        auto* go = w.CreateGameObject("Floor");
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalRotation(QuatEuler(0.f, yaw, 0.f));
        auto* f = go->AddComponent<NavFloor>();
        f->size = size;
        return f;
    }
    // A box standing on the ground at y = 0 (pos is the middle of its footprint).
    NavObstacle* Box(const Vector3& pos, const Vector3& size, float yaw = 0.f) {
        auto* go = w.CreateGameObject("Box");
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalRotation(QuatEuler(0.f, yaw, 0.f));
        auto* o = go->AddComponent<NavObstacle>();
        o->size = size;
        o->center = Vector3(0.f, size.y * 0.5f, 0.f);
        return o;
    }
    NavMeshAgent* Agent(const Vector3& pos, const char* name = "Walker") {
        auto* go = w.CreateGameObject(name);
        go->transform()->SetLocalPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }
    static Vector3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }

    // Steps frames until `done` holds or `seconds` of game time pass.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = kDt) {
        for (float t = 0.f; t < seconds; t += dt) {
            w.Step(dt);
            if (done()) return true;
        }
        return false;
    }
    // The game's own arrival check.
    static bool Arrived(const NavMeshAgent* a) {
        return !a->pathPending() && (!a->hasPath() || a->remainingDistance() <= a->stoppingDistance + 0.2f);
    }
    // Stopped on its spot.
    static bool Reached(const NavMeshAgent* a) {
        return a->hasPath() && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.05f &&
               glm::length(a->velocity()) < 0.01f;
    }

    World w;
};

}  // namespace navtest
