#include "engine/random/Random.h"

namespace engine {

namespace {

Random::State g_state;
bool g_seeded = false;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    g_state.s[0] = static_cast<uint32_t>(a);
    g_state.s[1] = static_cast<uint32_t>(a >> 32);
    g_state.s[2] = static_cast<uint32_t>(b);
    g_state.s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would only ever give zeros; splitmix never yields it, but be sure.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
    g_seeded = true;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(int seed) { Seed(static_cast<uint64_t>(static_cast<int64_t>(seed))); }
void Random::InitState64(uint64_t seed) { Seed(seed); }

uint32_t Random::NextUInt() {
    if (!g_seeded) Seed(0);
    uint32_t* s = g_state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Rejection keeps every value equally likely (no modulo bias).
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits over (2^24 - 1): 0 and 1 are both reachable and every step is exact in a float.
    const uint32_t bits = NextUInt() >> 8;
    return static_cast<float>(bits) / 16777215.f;
}

float Random::Range(float a, float b) {
    const float u = value();
    if (u >= 1.f) return b;
    const float r = a + (b - a) * u;
    // Rounding must not step past either end.
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

Random::State Random::GetState() {
    if (!g_seeded) Seed(0);
    return g_state;
}

void Random::SetState(const State& st) {
    g_state = st;
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
    g_seeded = true;
}

}  // namespace engine
