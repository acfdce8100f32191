#pragma once
// A small stand-alone queue: a spawner puts walkers at a fixed interval into a straight
// line between two end points, and a picker drops the head of the list now and then.
// Nothing else in the game uses it; the restaurant's real line is the counter's.
//
// Note the names: CustomerController here is not CostumerController, the counter's customer.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

// The list of walkers and the two end points that give the line's direction.
class CustomerController : public engine::Component {
public:
    std::deque<engine::Ref<engine::GameObject>> avaters;  // first in, first out
    engine::Ref<engine::Transform> firstTrans;
    engine::Ref<engine::Transform> lastTrans;
    float stance = 0.5f;  // spacing factor

    void Describe(engine::Describer& d) override {
        d("firstTrans", firstTrans)("lastTrans", lastTrans)("stance", stance);
    }
};

// Spawns a copy of `customer` every `interval` seconds, `maxSize` in all.
class CustomerCreater : public engine::Component {
public:
    float interval = 2.f;
    float delayed = 0.f;  // before the first one
    engine::Ref<engine::Transform> father;   // parent of the spawned walkers
    engine::Ref<engine::GameObject> customer;  // the walker template (with a CustomerMovement)
    engine::Ref<engine::Transform> start;    // spawn point
    int maxSize = 15;
    int count = 0;
    engine::Ref<CustomerController> addAvater;

    void Start() override;
    void Creater();
    void Describe(engine::Describer& d) override {
        d("interval", interval)("delayed", delayed)("father", father)("customer", customer)("start", start)(
            "maxSize", maxSize)("count", count);
    }
};

// One walker of the queue: lines up behind the ones before it.
class CustomerMovement : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> agent;  // on its own object when not set
    engine::Ref<CustomerController> controller;
    engine::Ref<engine::Transform> firstPosition;
    engine::Ref<engine::Transform> lastPosition;

    void UpdateCustomersPos();
    void LineUp(const engine::Vector3& direction);

    void Update() override;
    void Describe(engine::Describer& d) override { d("agent", agent); }

private:
    engine::NavMeshAgent* Agent();
    void SetRun(bool on);
};

// Drops the head of `removeAvater`'s list every `b` seconds.
class CustomerPickUpMeals : public engine::Component {
public:
    engine::Ref<CustomerController> removeAvater;
    float a = 0.f;  // seconds since the last drop
    float b = 0.f;  // the interval

    void Update() override;
    void Describe(engine::Describer& d) override { d("removeAvater", removeAvater)("a", a)("b", b); }
};

}  // namespace game
