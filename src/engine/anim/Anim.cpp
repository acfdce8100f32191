#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
    ++triggerCounts_[name];
}

bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    ++plays_;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() { playing_ = false; }

void ParticleEffect::Play() {
    // A hidden effect shows nothing; it starts again when shown, if it plays on awake.
    if (!gameObject()->activeInHierarchy()) return;
    playing_ = true;
    start_ = world().time.time;
    ++plays_;
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::isPlaying() const {
    if (!playing_) return false;
    return loop || world().time.time < start_ + duration;
}

void RegisterAnimComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Animator>("Animator");
    // Scenes may use either name; the second registration is the one the registry reports.
    r.Register<ParticleEffect>("ParticleSystem");
    r.Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
