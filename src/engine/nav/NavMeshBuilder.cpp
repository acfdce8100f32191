/*
 * Bakes floor quads and solid boxes into one Detour tile by running Recast's stages in turn.
 * Floors and box faces are rasterized into a height field, which is compacted; the boxes are then
 * carved out and the rest is shrunk by the agent radius. Regions, contours, polygons and height
 * detail follow, each built from the results before it, so the order is fixed. A stage that fails
 * returns early with a null mesh and a message, while the owning pointers free what was built so
 * far.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

namespace {

// Recast objects come from its own allocator and must go back through the matching free function,
// not delete.
struct HfFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct ChfFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct CsetFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PmeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DmeshFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Very large floors get a coarser grid so one tile stays within Detour's limits.
constexpr int kMaxGridCells = 2000;

Vector3 BoxCorner(const NavSolidBox& b, int i) {
    // Bits 0, 1 and 2 of i pick the side in x, y and z: corner 5 is (0.5, -0.5, 0.5). The face
    // table in BuildNavMesh relies on this numbering.
    Vector4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f);
    return Vector3(b.toWorld * local);
}

// Twice the signed area of the triangle o, a, b: positive for a left turn in the x-y plane, zero
// when the points are in line.
float Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Outline of the box seen from above (convex hull of its corners on the ground plane).
std::vector<Vector2> Footprint(const NavSolidBox& b) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 8; ++i) {
        Vector3 c = BoxCorner(b, i);
        pts.emplace_back(c.x, c.z);
    }
    std::sort(pts.begin(), pts.end(),
              [](const Vector2& a, const Vector2& c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
    // Monotone chain: one pass over the sorted points builds the lower side, a second pass
    // backwards the upper. Popping on zero as well drops duplicates and points in line, so an
    // upright cube, whose corners coincide in pairs from above, leaves 4 points.
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The limit t keeps this pass from popping points of the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper side ends on the starting point again; that repeat is cut.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// Vertices are not shared between triangles. Each call adds nine floats and one area, so
// areas.size() is the triangle count handed to Recast.
void AddTriangle(std::vector<float>& verts, std::vector<unsigned char>& areas, const Vector3& a,
                 const Vector3& b, const Vector3& c, unsigned char area) {
    for (const Vector3* v : {&a, &b, &c}) {
        verts.push_back(v->x);
        verts.push_back(v->y);
        verts.push_back(v->z);
    }
    areas.push_back(area);
}

}  // namespace

NavBakeResult BuildNavMesh(const std::vector<NavFloorQuad>& floors,
                           const std::vector<NavSolidBox>& solids, const NavBakeSettings& s) {
    NavBakeResult out;
    if (floors.empty()) {
        out.message = "no walkable floor in the scene";
        return out;
    }

    // Bounds: the floors on the ground plane; height from the lowest floor to head room above
    // the highest one (anything higher cannot block an agent).
    Vector3 bmin(1e30f), bmax(-1e30f);
    for (const auto& f : floors)
        for (const auto& c : f.corners) {
            bmin = glm::min(bmin, c);
            bmax = glm::max(bmax, c);
        }
    // The lower limit keeps a zero or negative setting from reaching the divisions below.
    float cs = std::max(s.cellSize, 0.01f);
    const float ch = std::max(s.cellHeight, 0.01f);
    float extent = std::max(bmax.x - bmin.x, bmax.z - bmin.z);
    // A floor 300 long at 0.1 would need 3000 cells, so the cell grows to 300 / 2000 = 0.15.
    if (extent / cs > kMaxGridCells) cs = extent / kMaxGridCells;
    bmin -= Vector3(2 * cs, 0.5f, 2 * cs);
    bmax += Vector3(2 * cs, s.agentHeight + 0.5f, 2 * cs);
    out.cellSize = cs;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // than its settings allow. With the defaults that gives 20, 4 and 4 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, not square units: 64 cells at 0.1 are 0.64 square units, and a
    // coarser grid raises that.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cs;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HfFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.message = "out of memory for the height field";
        return out;
    }

    // Floors are walkable where flat enough; every face of a solid box is not, and the
    // box's sides are what keep thin walls from slipping between grid cells.
    std::vector<float> verts;
    std::vector<unsigned char> areas;
    // The y part of a unit normal is the cosine of the tilt, so a steeper face has a smaller
    // value; 45 degrees gives about 0.707.
    const float minUp = std::cos(glm::radians(s.agentMaxSlope));
    for (const auto& f : floors) {
        const Vector3* c = f.corners;
        // Fans out from corner 0: triangles 0-1-2 and 0-2-3.
        for (int t = 0; t < 2; ++t) {
            const Vector3& a = c[0];
            const Vector3& b = c[t + 1];
            const Vector3& d = c[t + 2];
            Vector3 n = glm::cross(b - a, d - a);
            float len = glm::length(n);
            // A triangle without area has no normal, and dividing by its length would give no
            // usable slope.
            if (len < 1e-8f) continue;
            // The absolute value makes the winding of the quad irrelevant.
            unsigned char area = std::abs(n.y / len) >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
            AddTriangle(verts, areas, a, b, d, area);
        }
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *hf,
                              cfg.walkableClimb)) {
        out.message = "could not rasterize the floor";
        return out;
    }
    // Boxes go in with no merge slack, so that even a box lower than a step is not stood on.
    verts.clear();
    areas.clear();
    // Each row walks round one face by BoxCorner numbers, the first being the side at z -0.5.
    // Winding differs between rows, which does no harm as the area is given outright.
    static const int kBoxFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& box : solids) {
        Vector3 k[8];
        for (int i = 0; i < 8; ++i) k[i] = BoxCorner(box, i);
        for (const auto& face : kBoxFaces) {
            AddTriangle(verts, areas, k[face[0]], k[face[1]], k[face[2]], RC_NULL_AREA);
            AddTriangle(verts, areas, k[face[0]], k[face[2]], k[face[3]], RC_NULL_AREA);
        }
    }
    if (!areas.empty() &&
        !rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *hf, 0)) {
        out.message = "could not rasterize the obstacles";
        return out;
    }
    // Takes the walkable mark from spans with too little clearance above them, before compacting.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, ChfFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        out.message = "could not build the compact height field";
        return out;
    }
    hf.reset();

    // A box carves the ground under it, also where it is lower than a step (a box is never
    // stood on) and where it floats less than a head's height above the floor.
    for (const auto& box : solids) {
        std::vector<Vector2> hull = Footprint(box);
        // A box with no extent seen from above has no polygon to mark.
        if (hull.size() < 3) continue;
        float ymin = 1e30f, ymax = -1e30f;
        for (int i = 0; i < 8; ++i) {
            float y = BoxCorner(box, i).y;
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        std::vector<float> poly;
        for (const auto& p : hull) {
            poly.push_back(p.x);
            poly.push_back(0.f);
            poly.push_back(p.y);
        }
        // Starting an agent's height below the box catches ground under a floating one. With
        // height 2 and cell height 0.1, a box from 1.5 to 2.5 clears heights from -0.4 to 2.5, so
        // a floor at 0 goes; with its bottom at 3 the range starts at 1.1 and that floor stays.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(hull.size()), ymin - s.agentHeight + ch,
                             ymax, RC_NULL_AREA, *chf);
    }

    // Eroding after the carving keeps the radius clear of boxes as well as floor edges. The
    // regions grow from the distance field, so that must come first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.message = "could not build walkable regions";
        return out;
    }
    std::unique_ptr<rcContourSet, CsetFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        out.message = "could not trace the walkable outlines";
        return out;
    }
    std::unique_ptr<rcPolyMesh, PmeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        out.message = "could not build the polygon mesh";
        return out;
    }
    std::unique_ptr<rcPolyMeshDetail, DmeshFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        out.message = "could not build the height detail";
        return out;
    }
    if (pmesh->npolys == 0) {
        out.message = "the floor is fully covered by obstacles";
        return out;
    }
    // Detour indexes vertices with 16 bits and keeps 0xffff out of use.
    if (pmesh->nverts >= 0xffff) {
        out.message = "the floor is too detailed for one navigation tile";
        return out;
    }
    // Detour's default query filter skips polygons whose flags are zero, so walkable ones need a
    // bit set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        out.message = "could not pack the navigation mesh";
        return out;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh only owns the data once the tile is in
        out.message = "could not load the navigation mesh";
        return out;
    }
    out.mesh = std::move(mesh);
    out.polygonCount = pmesh->npolys;
    return out;
}

}  // namespace engine
