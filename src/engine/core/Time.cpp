/*
 * Reads and writes the timing values of the current world, so a world must be current before a
 * call; during a fixed step, deltaTime and time give the fixed values instead.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

static TimeState& T() { return World::Current()->time; }

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0.
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
double Time::time() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
int Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

}  // namespace engine
