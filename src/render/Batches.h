#pragma once
// Which instances each pass draws, with which mesh: off-screen instances are left out,
// smaller ones use coarser meshes, and only instances big enough to matter cast
// shadows (from low-detail meshes). The result is one instance buffer and at most one
// draw per shape, detail and pass. CPU only.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/visual/VisualFrame.h"
#include "render/Meshes.h"

namespace render {

// In drawing order. Silhouette: the characters, flat, where the world drawn so far stands in
// front of them; Figure: the characters themselves, over their own silhouettes.
enum class Pass { Shadow, Opaque, Silhouette, Figure, Blended };
inline constexpr int kPassCount = 5;

struct BatchDraw {
    Pass pass;
    engine::MeshShape shape;
    Detail detail;
    size_t first, count;     // range in BatchPlan::instances
    bool mirrored = false;   // negative scale: the faces wind the other way round
};

struct BatchPlan {
    std::vector<engine::ShapeInstance> instances;
    std::vector<BatchDraw> draws;  // in the order of the passes
    size_t culled = 0;             // left out of the opaque and blended passes
    // Per pass, shape, detail and winding while planning; kept so that the next frame's
    // planning reuses their memory.
    std::array<std::vector<engine::ShapeInstance>, kPassCount * engine::kMeshShapeCount * kDetailCount * 2> lists;
};

struct BatchLimits {
    float lowDetailBelow = 0.3f;     // longest side (world units) under which the low mesh will do
    float mediumDetailBelow = 0.8f;  // ... and the medium one
    float shadowFrom = 0.2f;      // smaller instances cast no shadow
};

// viewProj: the camera's; lightViewProj: the shadow map's (ignored when !shadows).
void PlanBatches(const engine::VisualFrame& frame, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                 bool shadows, BatchPlan& out, const BatchLimits& limits = {});

// True when a sphere may be inside the clip volume of `m`.
bool SphereVisible(const glm::mat4& m, const glm::vec3& centre, float radius);

}  // namespace render
