#pragma once
// The unit shapes that every MeshVisual is an instance of. Each fills [-0.5, 0.5] on
// every axis (flat ones lie at y = 0 facing up). Triangles wind counter-clockwise seen
// from outside, in world coordinates.
#include <cstdint>
#include <vector>

#include "engine/visual/MeshVisual.h"

namespace render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

enum class Detail { High, Medium, Low };
inline constexpr int kDetailCount = 3;

// Fewer sides for round shapes: Medium for middling things, Low for small ones and the
// shadow pass.
MeshData BuildUnitMesh(engine::MeshShape shape, Detail detail = Detail::High);

// False for the shapes that are the same mesh at every detail (boxes and quads), so one
// draw can hold them all whatever their size.
bool HasDetails(engine::MeshShape shape);

}  // namespace render
