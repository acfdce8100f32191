/*
 * Swings a door by the direction of whoever enters its trigger and closes it once the volume is
 * empty. Entering raises `count` and, by the sign of SwingAngle, one of two animator flags, noted
 * in `enterIn` or `enterOut`. Leaving lowers `count`, and at zero the noted flags are cleared.
 */
#include "game/dining/DoorOpen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace game {

void DoorOpen::Describe(engine::Describer& d) {
    d("count", count)("enterIn", enterIn)("enterOut", enterOut)("animator", animator);
}

void DoorOpen::Awake() {
    if (!animator) animator.Reset(gameObject()->GetComponentInChildren<engine::Animator>(true));
}

float DoorOpen::SwingAngle(const engine::Vector3& doorRight, const engine::Vector3& walkerUp,
                           const engine::Vector3& walkerForward) {
    // A zero-length vector gives no angle, so such a walker is counted but opens nothing.
    float lengths = glm::length(doorRight) * glm::length(walkerUp);
    if (lengths <= 0.f) return 0.f;
    float cosine = std::clamp(glm::dot(doorRight, walkerUp) / lengths, -1.f, 1.f);
    float angle = glm::degrees(std::acos(cosine));
    // With right (1,0,0) and up (0,1,0) the cross product is (0,0,1): forward (0,0,1) gives +90,
    // (0,0,-1) gives -90. A walker moving across has a dot product of 0 and counts as positive.
    float sign = glm::dot(glm::cross(doorRight, walkerUp), walkerForward) < 0.f ? -1.f : 1.f;
    return angle * sign;
}

bool DoorOpen::Opens(const engine::Collider& other) {
    return other.CompareTag(Tags::Player) || other.CompareTag(Tags::Customer) || other.CompareTag(Tags::Worker);
}

void DoorOpen::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void DoorOpen::OnTriggerEnter(engine::Collider& other) {
    if (!Opens(other)) return;
    count += 1;
    const engine::Transform* walker = other.transform();
    float angle = SwingAngle(transform()->right(), walker->up(), walker->forward());
    if (angle > 0.f) {
        SetBool("Open", true);
        enterIn = true;
    } else if (angle < 0.f) {
        SetBool("OutOpen", true);
        enterOut = true;
    }
}

void DoorOpen::OnTriggerExit(engine::Collider& other) {
    if (!Opens(other) || count <= 0) return;
    count -= 1;
    if (count != 0) return;
    // Walkers from both sides can have raised both flags, so each is checked.
    if (enterIn) SetBool("Open", false);
    if (enterOut) SetBool("OutOpen", false);
    enterIn = enterOut = false;
}

}  // namespace game
