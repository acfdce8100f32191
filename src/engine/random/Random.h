#pragma once
// The game's one random generator. Seeded, it gives the same numbers on every machine and
// every build: the generator (xoshiro128**) and the ways numbers are drawn from it are our
// own, not the standard library's distributions, whose output differs between versions.
// Before any InitState the seed is 0, so an unseeded run is repeatable too; programs that
// want variety seed it from the clock.
#include <cstdint>

namespace engine {

struct Random {
    static void InitState(int seed);
    static void InitState64(uint64_t seed);

    // A whole number in [a, b): b itself never comes. b <= a gives a.
    static int Range(int a, int b);
    // A number in [a, b], both ends included (a > b draws from [b, a]).
    static float Range(float a, float b);
    // A number in [0, 1], both ends included.
    static float value();

    // Raw 32 random bits.
    static uint32_t NextUInt();

    // The whole generator state, for saving and restoring a sequence.
    struct State {
        uint32_t s[4];
    };
    static State GetState();
    static void SetState(const State& st);
};

}  // namespace engine
