/*
 * Works out an effect's particles directly from the time since it began. ParticleKindFor turns the
 * effect's name into a look, and BuildParticles appends that look's shapes to the caller's list.
 * Variation comes from hashing the seed, a particle key and a salt, so no particle state is
 * stored. Smoke is a stream of overlapping puffs; the other kinds share one ballistic burst and
 * differ in numbers, speeds and shape.
 */
#include "engine/visual/ParticleLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Same numbers for the same particle every frame.
float Hash(uint32_t seed, uint32_t i, uint32_t salt) {
    // Each property uses its own salt to get a separate number for the same particle. The + 1
    // keeps index 0 and salt 0 from cancelling their terms, and unsigned overflow simply wraps.
    uint32_t h = seed * 0x9E3779B1u ^ (i + 1) * 0x85EBCA77u ^ (salt + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the low 24 bits and divides by their largest value, so the result runs from 0 to 1
    // inclusive.
    return (h & 0xFFFFFF) / 16777215.f;
}

// Eased step from 0 at a to 1 at b, flat at both ends and 0.5 halfway. The edges must differ, as
// their distance is the divisor.
float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

const Color kConfetti[] = {{1.f, 0.35f, 0.35f, 1}, {1.f, 0.8f, 0.2f, 1}, {0.35f, 0.8f, 0.4f, 1},
                           {0.3f, 0.6f, 1.f, 1},   {0.85f, 0.45f, 1.f, 1}};

}  // namespace

ParticleKind ParticleKindFor(const std::string& effect) {
    std::string n;
    for (char c : effect) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    // The first match wins, so the order matters: "CoinBurst" is Money, not Confetti.
    if (has("smoke") || has("steam") || has("dust")) return ParticleKind::Smoke;
    if (has("money") || has("coin") || has("cash")) return ParticleKind::Money;
    if (has("confetti") || has("ribbon") || has("firework") || has("unlock") || has("level") || has("burst") ||
        has("celebrat"))
        return ParticleKind::Confetti;
    return ParticleKind::Sparkle;
}

void BuildParticles(ParticleKind kind, float t, float duration, bool loop, uint32_t seed, std::vector<Particle>& out) {
    if (t < 0.f) return;
    // The lower limit keeps the divisions and fmod below away from zero.
    duration = std::max(duration, 0.05f);
    // Applies to smoke too: puffs still rising when a single effect ends go with it.
    if (!loop && t > duration) return;
    const Quaternion none = QuatIdentity();

    if (kind == ParticleKind::Smoke) {
        // A puff every `period`, each living `life` seconds.
        const int n = 8;
        // Eight puffs over 2.4 seconds means a new one every 0.3 seconds.
        const float life = 2.4f, period = life / n;
        for (int i = 0; i < n; ++i) {
            // Puff i was born at the latest time <= t with phase i.
            float age = std::fmod(t - i * period + life * 4.f, life);
            float born = t - age;
            // A negative birth time belongs to a puff whose first turn has not come: at t = 1,
            // puff 5 gives -0.9.
            if (born < 0.f || (!loop && born > duration)) continue;
            uint32_t k = static_cast<uint32_t>(std::floor(born / life + 0.5f)) * 31u + static_cast<uint32_t>(i);
            float a = age / life;
            float drift = (Hash(seed, k, 1) - 0.5f) * 0.6f;
            Vector3 p{drift * a * 2.f, 0.15f + a * 1.6f, (Hash(seed, k, 2) - 0.5f) * 0.6f * a};
            float s = 0.22f + 0.45f * a;
            // Fades in over the first tenth of its life, then out in a straight line: half way
            // through, alpha is 0.275.
            float alpha = 0.55f * Smooth(0.f, 0.1f, a) * (1.f - a);
            out.push_back({MeshShape::Sphere, p, none, Vector3(s), Color(0.93f, 0.93f, 0.95f, alpha)});
        }
        return;
    }

    // Bursts thrown up from the object, falling back under gravity and shrinking away at the
    // end; a looping one throws again every `duration`.
    const float cycle = loop ? std::fmod(t, duration) : t;
    // At t = 5 with a duration of 2 this is round 2, one second in. The round feeds the hash key,
    // so repeated throws differ.
    const uint32_t round = loop ? static_cast<uint32_t>(t / duration) : 0u;
    // Stays 1 for the first 70 percent of the cycle, then eases to 0. It multiplies the sizes, so
    // pieces shrink instead of turning transparent.
    const float fade = 1.f - Smooth(0.7f, 1.f, cycle / duration);
    if (fade <= 0.f) return;
    const int n = kind == ParticleKind::Confetti ? 26 : kind == ParticleKind::Money ? 10 : 14;
    const float g = kind == ParticleKind::Sparkle ? -1.5f : -9.f;
    for (int i = 0; i < n; ++i) {
        // The factor exceeds the 26 pieces of the largest burst, so neighbouring rounds share no
        // keys.
        const uint32_t k = round * 97u + static_cast<uint32_t>(i);
        const float ang = Hash(seed, k, 3) * 6.2831853f;
        const float out_ = kind == ParticleKind::Sparkle ? 0.4f + 0.8f * Hash(seed, k, 4) : 1.2f + 2.f * Hash(seed, k, 4);
        const float up = kind == ParticleKind::Sparkle ? 0.4f + 0.6f * Hash(seed, k, 5) : 4.f + 3.f * Hash(seed, k, 5);
        Vector3 v{std::cos(ang) * out_, up, std::sin(ang) * out_};
        // Start speed times time plus half gravity times time squared, from 0.3 above the origin.
        // With up = 4 and g = -9, the height at 0.5 seconds is 2 - 1.125 + 0.3 = 1.175.
        Vector3 p = v * cycle + Vector3(0.f, 0.5f * g * cycle * cycle + 0.3f, 0.f);
        // Only the height is held, so a landed piece keeps sliding outwards.
        if (p.y < 0.02f) p.y = 0.02f;  // lands on the floor
        switch (kind) {
            case ParticleKind::Confetti: {
                // The hash varies the spin from one to three turns per second.
                Quaternion spin = AngleAxis(cycle * 720.f * (0.5f + Hash(seed, k, 6)), Vector3(1.f, Hash(seed, k, 7), 0.3f));
                out.push_back({MeshShape::Box, p, spin, Vector3(0.16f, 0.02f, 0.1f) * fade,
                               kConfetti[i % (sizeof kConfetti / sizeof kConfetti[0])]});
                break;
            }
            case ParticleKind::Money: {
                Quaternion spin = AngleAxis(cycle * 360.f * (0.5f + Hash(seed, k, 6)), Vector3(0.2f, 1.f, 0.4f));
                out.push_back({MeshShape::Box, p, spin, Vector3(0.3f, 0.04f, 0.18f) * fade, Color(0.4f, 0.8f, 0.42f, 1.f)});
                break;
            }
            default: {
                // Ranges from 0.2 to 1; adding i shifts the phase so the sparkles do not pulse
                // together.
                float twinkle = 0.6f + 0.4f * std::sin(cycle * 18.f + i);
                out.push_back({MeshShape::Sphere, p, none, Vector3(0.12f * twinkle * fade),
                               Color(1.f, 0.95f, 0.55f, 0.9f)});
                break;
            }
        }
    }
}

}  // namespace engine
