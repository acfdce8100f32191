#pragma once
// What the front end draws over the 3D view: world-space labels, the heads-up display
// and the on-screen joystick.
#include <functional>
#include <string>
#include <vector>

#include "engine/visual/VisualFrame.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/Renderer.h"

namespace render {

// Where a world point lands on the target, in pixels from the top-left; false behind the camera.
bool ProjectToCanvas(const View& view, const engine::Vector3& world, float width, float height, engine::Vector2& out);

// Labels facing the screen, sized by their world height at their distance, each at the
// depth of its place: drawn with the depth test, they hide behind a character or a wall
// that stands in front of them. Icons come before the text (see LabelVisual); the record
// of drawn text holds them as "<icon=NAME>" before the words. A label marked `overWorld`
// (a badge, a sign) is drawn after the others at the near plane: over the world and them.
// `minPx`: the least line height a label is drawn at, whatever its size in the world, so that
// a label stays as legible as the HUD's text in a small or wide window.
void DrawWorldLabels(Canvas& c, Font& font, const std::vector<engine::WorldLabel>& labels, const View& view,
                     float minPx = 0.f);
// The line of the HUD's smallest reading text (its caption: font size 44, laid out 1.2 times
// that), in screen-canvas units: world labels are drawn at least this tall at the view's UI
// scale.
inline constexpr float kMinLabelCanvasUnits = 44.f * 1.2f;

// One of the labels' icons, `r` its radius in pixels (see LabelVisual for the names).
void DrawIcon(Canvas& c, Font& font, const std::string& name, float cx, float cy, float r, const engine::Color& tint);
// True for the names DrawIcon knows.
bool KnownIcon(const std::string& name);

// The joystick where the finger went down, its knob where it is now (both in pixels).
void DrawJoystick(Canvas& c, engine::Vector2 origin, engine::Vector2 knob, float radius);

// A coin, drawn from shapes (no image files).
void DrawCoin(Canvas& c, Font& font, float cx, float cy, float radius);

}  // namespace render
