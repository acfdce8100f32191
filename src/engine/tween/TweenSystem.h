#pragma once
// Runs the world's tweens once a frame, after the timers and routines, in scaled time.
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& w) : WorldSystem(w) {}
    ~TweenSystem() override;

    void Add(const TweenHandle& t);
    void AfterRoutines() override;

    // Kills (or completes, then kills) every running top-level tween that `match` picks.
    // Returns how many. Tweens started by a completion callback meanwhile are left alone.
    int Kill(const std::function<bool(const Tween&)>& match, bool complete);
    // Running top-level tweens, in the order they were made.
    std::vector<TweenHandle> Active() const;

private:
    std::vector<TweenHandle> tweens_;
};

}  // namespace engine
