#pragma once
// A particle effect's play state (smoke, sparkles, the level-up burst). The front end draws
// it while it plays. A burst plays for `duration` seconds of game time; a looping effect
// plays until stopped. Hiding the object stops it, and Play on a hidden object does
// nothing; with playOnAwake it starts whenever its object is shown.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class ParticleEffect : public Component {
public:
    // Which look the front end gives it.
    std::string effect;
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void Describe(Describer& d) override {
        d("effect", effect)("duration", duration)("loop", loop)("playOnAwake", playOnAwake);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Starts (again) from the beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Times Play was called, and the game time of the last one.
    int playCount() const { return plays_; }
    double playStartTime() const { return start_; }

private:
    bool playing_ = false;
    double start_ = 0;
    int plays_ = 0;
};

// The name the rest of the engine's callers know it by.
using ParticleSystem = ParticleEffect;

}  // namespace engine
