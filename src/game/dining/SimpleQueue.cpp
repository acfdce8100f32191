/*
 * Spawns walkers on a timer, sends each to a slot on a straight line, and removes list heads on a
 * second timer. The spawner adds a walker to the shared list before asking it to line up, so the
 * list's length serves as its slot number. The slot is worked out at spawn; dropping a head
 * shortens the list but neither moves nor destroys a walker.
 */
#include "game/dining/SimpleQueue.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void CustomerCreater::Start() {
    addAvater.Reset(GetComponent<CustomerController>());
    InvokeRepeating("Creater", delayed, interval, [this] { Creater(); });
}

void CustomerCreater::Creater() {
    if (!customer) return;
    engine::Vector3 at = start ? start->position() : transform()->position();
    engine::GameObject* walker = world().Instantiate(customer.get(), at, engine::QuatIdentity(), father.get());
    // A template kept hidden in the scene still spawns visible walkers.
    walker->SetActive(true);
    // Must come before UpdateCustomersPos, because LineUp counts the walker itself: the first one
    // then sees a size of 1, not 0.
    if (addAvater) addAvater->avaters.emplace_back(walker);
    if (auto* movement = walker->GetComponent<CustomerMovement>()) movement->UpdateCustomersPos();
    count += 1;
    if (count >= maxSize) CancelInvoke("Creater");
}

engine::NavMeshAgent* CustomerMovement::Agent() {
    if (!agent) agent.Reset(GetComponent<engine::NavMeshAgent>());
    return agent.get();
}

void CustomerMovement::UpdateCustomersPos() {
    engine::Transform* parent = transform()->parent();
    controller.Reset(parent ? parent->gameObject()->GetComponentInParent<CustomerController>() : nullptr);
    firstPosition = controller ? controller->firstTrans : engine::Ref<engine::Transform>();
    lastPosition = controller ? controller->lastTrans : engine::Ref<engine::Transform>();
    engine::Vector3 v{1.f, 1.f, 1.f};
    if (firstPosition && lastPosition) {
        engine::Vector3 d = lastPosition->position() - firstPosition->position();
        float length = glm::length(d);
        // The direction has length 2, so with a stance of 0.5 neighbours stand one unit apart. End
        // points that coincide give a zero vector instead of a division by zero.
        v = length <= 0.00001f ? engine::Vector3(0.f) : 2.f * d / length;
    }
    LineUp(v);
}

void CustomerMovement::LineUp(const engine::Vector3& direction) {
    float n = controller ? static_cast<float>(controller->avaters.size()) : 1.f;
    float stance = controller ? controller->stance : 0.5f;
    // Without a first end point the line starts at the world's origin.
    engine::Vector3 base = firstPosition ? firstPosition->position() : engine::Vector3(0.f);
    if (engine::NavMeshAgent* a = Agent()) {
        a->stoppingDistance = 0.f;
        // Third in the list with a stance of 0.5: 2 * 3 * 0.5 = 3 units from the first end point.
        a->SetDestination(base + direction * n * stance);
    }
    SetRun(true);
}

void CustomerMovement::SetRun(bool on) {
    engine::Transform* t = transform();
    if (t->childCount() == 0 || t->GetChild(0)->childCount() == 0) return;
    if (auto* anim = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Animator>())
        anim->SetBool("Run", on);
}

void CustomerMovement::Update() {
    engine::NavMeshAgent* a = Agent();
    if (a && a->remainingDistance() == 0.f) SetRun(false);
}

void CustomerPickUpMeals::Update() {
    a += engine::Time::deltaTime();
    if (a <= b) return;
    if (removeAvater && !removeAvater->avaters.empty()) removeAvater->avaters.pop_front();
    a = 0.f;
}

}  // namespace game
