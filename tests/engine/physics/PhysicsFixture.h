#pragma once
// Shared set-up for the physics tests: a world, helpers to place shapes, and a component
// that writes every trigger call into a log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// Logs "<own object>:<Enter|Stay|Exit>:<other object>/<other tag>".
class TriggerLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onExit;

    void OnTriggerEnter(Collider& other) override {
        Write("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Write("Stay", other); }
    void OnTriggerExit(Collider& other) override {
        Write("Exit", other);
        if (onExit) onExit(other);
    }

private:
    void Write(const char* what, Collider& other) {
        if (log) log->push_back(name() + ":" + what + ":" + other.name() + "/" + other.tag());
    }
};

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override { RegisterPhysicsComponents(); }

    // One frame of exactly one fixed step.
    void FixedStep() { world.Step(0.02f); }
    // Runs one fixed step and returns what it logged.
    std::vector<std::string> StepLog() {
        log.clear();
        FixedStep();
        return log;
    }

    GameObject* Make(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        if (parent) go->transform()->SetLocalPosition(pos);
        else go->transform()->SetPosition(pos);
        return go;
    }
    TriggerLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<TriggerLog>();
        l->log = &log;
        return l;
    }
    BoxCollider* Box(GameObject* go, const Vector3& size, bool trigger) {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger) {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // A walker: object with a Rigidbody and a small solid sphere, tagged.
    GameObject* Walker(const std::string& name, const Vector3& pos, const std::string& tag = "Player") {
        GameObject* go = Make(name, pos);
        go->tag = tag;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        Sphere(go, 0.4f, false);
        return go;
    }

    // The log outlives the world: tearing the world down still reports exits to listeners.
    std::vector<std::string> log;
    World world;
    PhysicsSystem& physics() { return world.Get<PhysicsSystem>(); }
};

using Log = std::vector<std::string>;

}  // namespace physics_test
