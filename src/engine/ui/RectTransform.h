#pragma once
// Layout of a UI widget. The object's Transform stays the one truth about where it is (so
// tweens and parenting work as for any object); RectTransform adds its size and how it
// hangs in its parent's rectangle:
//
// - the parent's rectangle is the screen canvas (Canvas::ReferenceSize(), centred on the
//   canvas object) or the parent's own RectTransform, spanning -pivot*size .. (1-pivot)*size
//   around the parent's origin;
// - anchorMin/anchorMax are points of that rectangle (0..1); equal anchors pin the widget to
//   one point, different ones stretch it, and the widget's size is sizeDelta plus the
//   stretch;
// - anchoredPosition is the widget's pivot relative to its anchor point; it is derived from
//   the transform's local position and setting it moves the transform.
//
// Screen canvases use a fixed reference canvas of 1080 x 1920 units; the front end scales
// it to the window. Canvas coordinates have their origin at the canvas's lower left corner.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // lower left corner and size
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};

    // Loading "anchoredPosition" moves the transform (see above); anchors or pivot loaded
    // without it keep the anchored position the object had.
    void Describe(Describer& d) override;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    // Width and height in the parent's units (stretch included).
    Vector2 size() const;

    // The screen canvas this widget is drawn on (nearest one above it), or nullptr.
    Canvas* canvas() const;
    // The pivot in canvas coordinates.
    Vector2 CanvasPosition() const;
    // The widget's rectangle in canvas coordinates (rotation ignored).
    UiRect CanvasRect() const;

private:
    struct Frame {
        Vector2 size{0.f};
        Vector2 pivot{0.5f};
    };
    Frame ParentFrame() const;
    Vector2 AnchorReference() const;
    Vector2 loose_{0.f};  // anchored position while not on an object
};

}  // namespace engine
