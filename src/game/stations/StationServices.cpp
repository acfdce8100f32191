/*
 * Forwards progression names to the current analytics service as Start events; the remaining
 * functions hold no state and have no effect, so a caller gets the same answer for the same
 * arguments.
 */
#include "game/stations/StationServices.h"

#include "sdk/analytics/Analytics.h"

namespace game::stations {

float JoystickSqrMagnitude() { return 0.f; }
void ScaleTween(engine::Transform*, float, float) {}
int RandomRange(int a, int) { return a; }
std::string SceneName(const engine::GameObject&) { return ""; }
void ReportProgressionStart(const std::string& name) {
    sdk::Analytics::Current().AddProgressionEvent(sdk::ProgressionStatus::Start, name);
}
void SetPadTonePitch(float) {}
void RaisePadTonePitch(float) {}
void PlayPadTone() {}
void PlaySourceOn(engine::GameObject&) {}
void StopEffects() {}

}  // namespace game::stations
