#pragma once
// Engine services the stations use, in one place.
#include <string>

#include "engine/core/GameObject.h"

namespace game::stations {

// Squared length of the joystick's direction (0 while the stick is released).
float JoystickSqrMagnitude();
// Scales `t` to `s` on all three axes over `duration` seconds.
void ScaleTween(engine::Transform* t, float s, float duration);
// Uniform whole number in [a, b).
int RandomRange(int a, int b);
// Name of the scene that `go` belongs to.
std::string SceneName(const engine::GameObject& go);
// Analytics progression event with the status Start.
void ReportProgressionStart(const std::string& name);

// The unlock pads' rising tone (the level-up source of the audio manager).
void SetPadTonePitch(float pitch);
void RaisePadTonePitch(float by);
void PlayPadTone();
// The pile's own coin sound (the source on the pile's object), and the shared effects source.
void PlaySourceOn(engine::GameObject& go);
void StopEffects();

}  // namespace game::stations
