#pragma once
// A pile of `count` identical items (bills on a money pile) drawn as a few shapes, however
// many there are: the items lie in a grid of `columns` x `rows` per layer, layer on layer,
// from the object's origin plus `offset` (columns along +X by `spacing.x`, rows along +Z by
// `spacing.z`, layers up by `spacing.y`). Each grid cell's full layers are one box; only the
// top layer's loose items are drawn one by one, so a pile costs at most two boxes per cell
// and per loose item (the item and its band). At `maxLayers` the pile stops growing.
//
// The game keeps the count (no object per item); the front end draws it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct VisualFrame;

class PileVisual : public Component {
public:
    int count = 0;
    int columns = 2;
    int rows = 4;
    int maxLayers = 40;
    Vector3 spacing{0.36f, 0.1f, 0.66f};
    Vector3 itemSize{0.3f, 0.08f, 0.6f};
    Vector3 offset{0.f};
    Color color{0.373f, 0.796f, 0.42f, 1.f};
    Color bandColor{0.902f, 0.969f, 0.851f, 1.f};  // alpha 0: no band
    float bandWidth = 0.2f;                          // along Z, across the item's middle

    void Describe(Describer& d) override {
        d("count", count)("columns", columns)("rows", rows)("maxLayers", maxLayers)("spacing", spacing)(
            "itemSize", itemSize)("offset", offset)("color", color)("bandColor", bandColor)("bandWidth", bandWidth);
    }

    // Items drawn (the count, up to maxLayers full layers).
    int ShownCount() const;
    // Adds the pile's boxes to the frame, placed by `toWorld` (the object's matrix).
    void AddTo(VisualFrame& frame, const glm::mat4& toWorld) const;
};

}  // namespace engine
