#pragma once

namespace engine {

// Registers Animator and ParticleEffect (also under the name "ParticleSystem"). Safe to
// call more than once.
void RegisterAnimComponents();

}  // namespace engine
