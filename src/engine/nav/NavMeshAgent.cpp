#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // The same target again while the route is being found or walked changes nothing;
    // replanning it every frame would keep a long search from ever finishing.
    if ((state_ == State::Planning || state_ == State::Moving) && glm::distance(target, destination_) < 1e-4f)
        return true;
    destination_ = target;
    state_ = State::Requested;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    switch (state_) {
        case State::None: return 0.f;
        case State::Requested:
        case State::Planning: return GroundDistance(transform()->position(), destination_);
        default: return remaining_;
    }
}

void NavMeshAgent::SetIsStopped(bool on) {
    if (on == stopped_) return;
    stopped_ = on;
    // The crowd forgot the route while holding still; ask for it again.
    if (!on && (state_ == State::Planning || state_ == State::Moving)) state_ = State::Requested;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    transform()->SetPosition(position);
    replace_ = true;
    if (state_ != State::None) state_ = State::Requested;
    NavSystem* nav = world().Find<NavSystem>();
    if (!nav || !nav->HasNavMesh()) return true;
    Vector3 onMesh;
    return nav->SamplePosition(position, 1.f, onMesh);
}

void NavMeshAgent::ResetPath() {
    state_ = State::None;
    remaining_ = 0.f;
}

void NavMeshAgent::OnEnable() { world().Get<NavSystem>().Register(this); }

void NavMeshAgent::OnDisable() {
    if (NavSystem* nav = world().Find<NavSystem>()) nav->Unregister(this);
    state_ = State::None;
    remaining_ = 0.f;
    velocity_ = Vector3(0.f);
    crowdIndex_ = -1;
}

}  // namespace engine
