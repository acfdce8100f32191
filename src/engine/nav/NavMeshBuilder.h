#pragma once
// Turns walkable floor quads and solid boxes into a single-tile Detour navigation mesh.
// Kept apart from the scene so the bake can be fed plain geometry (and tested that way).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace engine {

struct NavBakeSettings {
    float agentRadius = 0.35f;   // walkable area is pulled in by this much from walls and edges
    float agentHeight = 2.f;     // clearance needed under anything overhead
    float agentMaxClimb = 0.4f;  // steps up to this height are walked over
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.1f;       // grid resolution on the ground
    float cellHeight = 0.1f;
};

// The walkable top of a floor, four world-space corners in order around the quad.
struct NavFloorQuad {
    Vector3 corners[4];
};

// A solid box: the unit cube [-0.5, 0.5]^3 taken to world space by `toWorld`.
struct NavSolidBox {
    glm::mat4 toWorld{1.f};
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBakeResult {
    NavMeshPtr mesh;       // null when nothing walkable is left
    int polygonCount = 0;
    float cellSize = 0.f;  // the resolution actually used (coarser for very large floors)
    std::string message;   // why the mesh is empty, for the log
};

NavBakeResult BuildNavMesh(const std::vector<NavFloorQuad>& floors,
                           const std::vector<NavSolidBox>& solids, const NavBakeSettings& settings);

}  // namespace engine
