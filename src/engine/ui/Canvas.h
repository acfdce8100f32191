#pragma once
// The root of a tree of UI widgets. A screen canvas covers the screen with a fixed
// reference canvas; a world canvas places its widgets in the 3D world at their transforms.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders are drawn over lower ones (screen canvases).
    int sortingOrder = 0;

    void Describe(Describer& d) override { d("renderMode", renderMode)("sortingOrder", sortingOrder); }

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

    // Size of every screen canvas, in canvas units.
    static Vector2 ReferenceSize() { return {1080.f, 1920.f}; }
};

}  // namespace engine
