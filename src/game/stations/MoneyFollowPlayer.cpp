#include "game/stations/MoneyFollowPlayer.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

void MoneyFollowPlayer::Describe(engine::Describer& d) {
    d.State("target", target)("speed", speed)("waitTime", waitTime)("height", height).State("timer", timer);
}

void MoneyFollowPlayer::Update() {
    float dt = engine::Time::deltaTime();
    timer += dt;
    float t = std::clamp(speed * dt, 0.f, 1.f);
    engine::Transform* self = transform();
    engine::Vector3 pos = self->position();
    if (timer < waitTime) {
        // Towards a point that moves up with the bill: quick at first, then slowing.
        engine::Vector3 above = pos + engine::Vector3(0.f, height, 0.f);
        self->SetPosition(pos + (above - pos) * t);
        return;
    }
    if (timer <= waitTime) return;
    if (engine::Transform* to = target.get()) self->SetPosition(pos + (to->position() - pos) * t);
    // Also a bill whose target has gone is removed, rather than left hanging in the air.
    if (!removing_) {
        removing_ = true;
        world().Destroy(gameObject(), kRemoveDelay);
    }
}

}  // namespace game
