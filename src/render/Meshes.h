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

MeshData BuildUnitMesh(engine::MeshShape shape);

}  // namespace render
