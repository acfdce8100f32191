#pragma once
// How a playing ParticleEffect looks: a handful of small shapes whose places follow from
// the time since it started, so nothing needs simulating frame by frame. The effect's name
// picks the look: "smoke"/"steam" puffs rise and fade, "money"/"coin"/"cash" bills pop up,
// "confetti"/"ribbon"/"firework"/"unlock"/"level"/"burst" throws coloured flakes, anything
// else twinkles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/visual/MeshVisual.h"

namespace engine {

struct Particle {
    MeshShape shape;
    Vector3 position;  // relative to the effect's object
    Quaternion rotation;
    Vector3 size;
    Color color;  // alpha below 1 is drawn blended
};

enum class ParticleKind { Sparkle, Smoke, Money, Confetti };
ParticleKind ParticleKindFor(const std::string& effect);

// The particles `t` seconds after the effect started. A burst (loop false) is over after
// `duration`; a looping effect keeps emitting. `seed` varies the pattern between effects.
void BuildParticles(ParticleKind kind, float t, float duration, bool loop, uint32_t seed, std::vector<Particle>& out);

}  // namespace engine
