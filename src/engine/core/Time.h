#pragma once
// Frame timing. The values live in the world (World::time); Time:: reads the current world.

namespace engine {

struct TimeState {
    double time = 0;            // scaled seconds since the world started
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;        // scaled frame time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    int frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

struct Time {
    // Inside FixedUpdate and trigger callbacks this is the fixed step, as the game expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static double time();
    static double unscaledTime();
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
