/*
 * Draws a counted pile with few boxes. AddTo splits the shown count into full layers, merged into
 * one tall block per cell, and loose items drawn singly on top. Each block or item also gets a
 * band box around it.
 */
#include "engine/visual/PileVisual.h"

#include <algorithm>

#include "engine/visual/VisualFrame.h"

namespace engine {

int PileVisual::ShownCount() const {
    // Columns and rows below 1 count as 1, which also keeps the divisor in AddTo above zero, but
    // maxLayers of 0 or less shows nothing.
    const int perLayer = std::max(columns, 1) * std::max(rows, 1);
    return std::clamp(count, 0, perLayer * std::max(maxLayers, 0));
}

void PileVisual::AddTo(VisualFrame& frame, const glm::mat4& toWorld) const {
    const int cols = std::max(columns, 1), rws = std::max(rows, 1), perLayer = cols * rws;
    const int shown = ShownCount();
    if (shown <= 0) return;
    // With 2 columns and 3 rows, 14 items make 2 full layers and 2 loose ones.
    const int full = shown / perLayer, loose = shown % perLayer;
    // Slightly larger than the item, so the band's faces do not coincide with the item's and
    // flicker.
    const Vector3 band{itemSize.x + 0.005f, itemSize.y + 0.005f, std::min(bandWidth, itemSize.z)};
    auto cellBase = [&](int column, int row) {
        return offset + Vector3(column * spacing.x, 0.f, row * spacing.z);
    };
    // One block per cell for the full layers: from the bottom item's underside to the top
    // one's top.
    if (full > 0) {
        const float height = (full - 1) * spacing.y + itemSize.y;
        for (int r = 0; r < rws; ++r)
            for (int c = 0; c < cols; ++c) {
                // The cell base is the bottom item's centre, so the block rises by half its extra
                // height. Three items 0.18 tall at spacing 0.2 make 0.58, centred 0.2 up.
                const Vector3 centre = cellBase(c, r) + Vector3(0.f, height * 0.5f - itemSize.y * 0.5f, 0.f);
                const glm::mat4 at = glm::translate(toWorld, centre);
                frame.AddShape(MeshShape::Box, at, {itemSize.x, height, itemSize.z}, color, true);
                frame.AddShape(MeshShape::Box, at, {band.x, height + 0.005f, band.z}, bandColor, false);
            }
    }
    // The top layer's loose items, in the order they were laid.
    for (int i = 0; i < loose; ++i) {
        // Fills along the columns first, then the next row, one spacing above the last full layer.
        const Vector3 p = cellBase(i % cols, i / cols) + Vector3(0.f, full * spacing.y, 0.f);
        const glm::mat4 at = glm::translate(toWorld, p);
        frame.AddShape(MeshShape::Box, at, itemSize, color, true);
        frame.AddShape(MeshShape::Box, at, band, bandColor, false);
    }
}

}  // namespace engine
