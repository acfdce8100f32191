/*
 * Holds a world's tweens in one list and plays them forward once a frame. Add puts a tween at the
 * end; AfterRoutines advances the top-level ones by the frame's deltaTime, and Kill and Active
 * pick from the same list. Nested tweens are passed over and leave the list at the next sweep.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

TweenSystem::~TweenSystem() {
    // Handles may outlive the world; make them inert so nothing touches its objects.
    for (auto& t : tweens_)
        if (t) t->Kill(false);
}

void TweenSystem::Add(const TweenHandle& t) {
    if (t) tweens_.push_back(t);
}

void TweenSystem::AfterRoutines() {
    const double dt = world_.time.deltaTime;
    const int frame = world_.time.frameCount;
    // Callbacks may make, kill or complete tweens: walk a copy.
    std::vector<TweenHandle> now = tweens_;
    // IsActive is asked at each tween's turn, so one killed by an earlier tween's callback in this
    // same walk no longer moves.
    for (auto& t : now) {
        if (!t->IsActive() || t->IsNested()) continue;
        if (t->bornInStep_ && t->bornFrame_ == frame) continue;  // made during this frame
        t->Advance(dt);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenHandle& t) { return !t->IsActive() || t->IsNested(); }),
                  tweens_.end());
}

int TweenSystem::Kill(const std::function<bool(const Tween&)>& match, bool complete) {
    // Picking ends before the first kill, because a completion callback may call Add and
    // invalidate a loop over tweens_.
    std::vector<TweenHandle> picked;
    for (auto& t : tweens_)
        if (t->IsActive() && !t->IsNested() && match(*t)) picked.push_back(t);
    for (auto& t : picked) t->Kill(complete);
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenHandle& t) { return !t->IsActive() || t->IsNested(); }),
                  tweens_.end());
    return static_cast<int>(picked.size());
}

std::vector<TweenHandle> TweenSystem::Active() const {
    std::vector<TweenHandle> out;
    for (auto& t : tweens_)
        if (t->IsActive() && !t->IsNested()) out.push_back(t);
    return out;
}

}  // namespace engine
