#pragma once
// The arrow at the screen's edge that points to where the beginner's guide wants the player
// to go while that place is out of view: where it stands and which way it points, and how
// it is drawn.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "render/Canvas.h"

namespace desktop {

struct EdgeArrowPlace {
    engine::Vector2 tip;        // pixels from the top-left, `margin` inside the view's edge
    engine::Vector2 direction;  // unit, from the view's centre toward the point
};

// For a point in pixels of a view of viewW x viewH: none while the point is on the view
// (its edges included); otherwise the place where the line from the view's centre to the
// point meets the view's rectangle brought in by `margin` on every side.
std::optional<EdgeArrowPlace> EdgeArrow(engine::Vector2 screenPoint, float viewW, float viewH, float margin);

// The pixels the arrow may cover at this place and UI scale, its bounce included.
render::Rect EdgeArrowBounds(const EdgeArrowPlace& place, float scale);

// The place moved along the edge, the nearest way first, until the arrow stays clear of
// every rectangle of `keepClear` (the HUD's buttons and panels, in pixels); it still points
// at `screenPoint`. None when no place on the edge is clear.
std::optional<EdgeArrowPlace> EdgeArrowClearOf(const EdgeArrowPlace& place, engine::Vector2 screenPoint,
                                               const std::vector<render::Rect>& keepClear, float viewW,
                                               float viewH, float margin, float scale);

// A point in clip space as pixels of the view. A point behind the camera has no place on
// the view; it is given one far outside it, on the side it lies toward.
engine::Vector2 ClipToScreen(const engine::Vector4& clip, float viewW, float viewH);

// The margin the arrow needs from the edge at this UI scale (its head and its bounce).
float EdgeArrowMargin(float scale);

// Bright, outlined, bouncing toward the edge; `seconds` drives the bounce. The record of
// drawn text holds it as "<icon=edge-arrow>" over EdgeArrowBounds.
void DrawEdgeArrow(render::Canvas& canvas, const EdgeArrowPlace& place, float scale, float seconds);

}  // namespace desktop
