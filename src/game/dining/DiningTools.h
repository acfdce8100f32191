#pragma once
// Small helpers of the dining room: turning, finding a carrier's stack, and giving held
// items back to the pool.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/ItemStack.h"

namespace game {

// The straight blend from `from` to `to` by `t` (clamped to [0, 1]), the short way round,
// normalised.
inline engine::Quaternion LerpRotation(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    engine::Quaternion end = glm::dot(from, to) < 0.f ? -to : to;
    engine::Quaternion q(from.w + (end.w - from.w) * t, from.x + (end.x - from.x) * t,
                         from.y + (end.y - from.y) * t, from.z + (end.z - from.z) * t);
    return glm::normalize(q);
}

// Turns `self` to the seat's facing over `seconds` (the blend runs twice as fast, as the
// customers turn), then returns the seated pose the chair asks for: "SofaSit" on a sofa,
// "BarSit" at a bar table, "Sit" elsewhere.
engine::Routine TurnToSeat(engine::Ref<engine::Transform> self, engine::Ref<engine::Transform> seat, float seconds,
                           std::string& pose);

// The carry stack of whoever owns a collider (the collider may sit below the carrier).
inline CarryItemCtrl* CarrierOf(const engine::GameObject* go) {
    if (!go) return nullptr;
    if (CarryItemCtrl* c = go->GetComponentInParent<CarryItemCtrl>()) return c;
    return go->GetComponentInChildren<CarryItemCtrl>();
}

// Every item of `stack` back to the pool under its own name (its resource path), top first;
// the stack is left empty. For a walker that goes while it still holds food.
void ReturnItems(ItemStack& stack);

}  // namespace game
