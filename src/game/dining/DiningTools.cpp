/*
 * Turns a walker to its seat over several frames, then picks its pose, and empties item stacks
 * into the object pool.
 */
#include "game/dining/DiningTools.h"

#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/common/Tags.h"

namespace game {

engine::Routine TurnToSeat(engine::Ref<engine::Transform> self, engine::Ref<engine::Transform> seat, float seconds,
                           std::string& pose) {
    // `pose` is written only at the end, through a reference, so the caller's string must outlive
    // the routine.
    if (!self) co_return;
    const engine::Quaternion from = self->rotation();
    const engine::Quaternion to = seat ? seat->rotation() : from;
    float t = 0.f;
    while (t < seconds && self) {
        // Full at t = 0.5 whatever `seconds` is; with 0.4 the loop ends below 0.8 and the last
        // SetRotation closes the gap.
        self->SetRotation(LerpRotation(from, to, 2.f * t));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    if (self) self->SetRotation(to);
    const engine::GameObject* chair = seat ? seat->gameObject() : nullptr;
    if (chair && chair->CompareTag(Tags::SofaTable)) pose = "SofaSit";
    else if (chair && chair->CompareTag(Tags::FoodTable)) pose = "BarSit";
    else pose = "Sit";
}

void ReturnItems(ItemStack& stack) {
    while (!stack.Empty())
        if (engine::GameObject* item = stack.Pop()) engine::ObjectPool::Instance().PushObj(item->name, item);
}

}  // namespace game
