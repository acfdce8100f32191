#include "game/guide/ArrowBob.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiOptions.h"

namespace game {

namespace {
// Those who walk about: what they carry or where they stand is never the target.
bool IsWalker(engine::Transform* t) {
    for (; t; t = t->parent()) {
        engine::GameObject* go = t->gameObject();
        for (const char* tag : {"Player", "Worker", "Customer", "Robot"})
            if (go->CompareTag(tag)) return true;
    }
    return false;
}
}  // namespace

void ArrowBob::Start() { baseY = transform()->localPosition().y; }

float ArrowBob::RestY() const {
    engine::Transform* parent = transform()->parent();
    if (!anchorToTop || !parent) return baseY;
    const engine::Vector3 from = parent->position();
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, {0.f, -1.f, 0.f}, reach, /*hitTriggers=*/false)) {
        if (IsWalker(hit.transform())) continue;
        const float scale = parent->lossyScale().y;
        return scale != 0.f ? (hit.point.y + clearance - from.y) / scale : baseY;
    }
    return baseY;
}

void ArrowBob::Update() {
    if (period <= 0.f) return;
    t_ = std::fmod(t_ + engine::Time::unscaledDeltaTime(), period);
    const float phase = t_ / period * 3.14159265f;
    engine::Vector3 p = transform()->localPosition();
    // A bounce: up and back, then again; with reduced motion the arrow rests on its target.
    const float lift = engine::UiOptions::reducedMotion ? 0.f : height * std::sin(phase);
    p.y = RestY() + lift;
    transform()->SetLocalPosition(p);
}

}  // namespace game
