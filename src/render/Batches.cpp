#include "render/Batches.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render {

using engine::MeshShape;
using engine::ShapeInstance;

bool SphereVisible(const glm::mat4& m, const glm::vec3& c, float r) {
    // The six clip planes from the matrix rows (w +- x, w +- y, w +- z).
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    const glm::vec4 planes[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                 row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (const glm::vec4& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len < 1e-12f) continue;
        if ((glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
    }
    return true;
}

namespace {

struct Bound {
    glm::vec3 centre;
    float radius;   // of the sphere around the unit box
    float extent;   // longest side
};

Bound Measure(const ShapeInstance& s) {
    float a = glm::length(glm::vec3(s.model[0])), b = glm::length(glm::vec3(s.model[1])),
          c = glm::length(glm::vec3(s.model[2]));
    return {glm::vec3(s.model[3]), 0.5f * std::sqrt(a * a + b * b + c * c), std::max({a, b, c})};
}

// How much of the world an instance covers, roughly: the two longest sides' product.
float Area(const ShapeInstance& s) {
    const glm::vec3 x(s.model[0]), y(s.model[1]), z(s.model[2]);
    const float a = glm::dot(x, x), b = glm::dot(y, y), c = glm::dot(z, z);
    return a * b + b * c + a * c;
}

}  // namespace

void PlanBatches(const engine::VisualFrame& frame, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                 bool shadows, BatchPlan& out, const BatchLimits& limits) {
    out.instances.clear();
    out.draws.clear();
    out.culled = 0;
    constexpr int kDetails = kDetailCount;
    // Gather per pass, shape and detail, then lay the lists out one after another.
    auto list = [&out](int pass, int shape, Detail detail, int mirrored) -> std::vector<ShapeInstance>& {
        return out.lists[((pass * engine::kMeshShapeCount + shape) * kDetails + static_cast<int>(detail)) * 2 + mirrored];
    };
    for (auto& l : out.lists) l.clear();
    for (int s = 0; s < engine::kMeshShapeCount; ++s) {
        const engine::ShapeBatch& b = frame.shapes[s];
        const bool details = HasDetails(static_cast<MeshShape>(s));
        auto place = [&](const ShapeInstance& inst, bool caster, Pass pass) {
            Bound bd = Measure(inst);
            const int m = glm::determinant(glm::mat3(inst.model)) < 0.f ? 1 : 0;
            if (caster && shadows && bd.extent >= limits.shadowFrom &&
                SphereVisible(lightViewProj, bd.centre, bd.radius))
                list(0, s, Detail::Low, m).push_back(inst);
            if (!SphereVisible(viewProj, bd.centre, bd.radius)) {
                if (pass != Pass::Silhouette) ++out.culled;  // counted once, with its opaque self
                return;
            }
            const Detail detail = !details                               ? Detail::High
                                  : bd.extent < limits.lowDetailBelow    ? Detail::Low
                                  : bd.extent < limits.mediumDetailBelow ? Detail::Medium
                                                                         : Detail::High;
            list(static_cast<int>(pass), s, detail, m).push_back(inst);
        };
        for (auto& i : b.casters) place(i, true, Pass::Opaque);
        for (auto& i : b.others) place(i, false, Pass::Opaque);
        for (auto& i : b.blended) place(i, false, Pass::Blended);
        for (auto& i : frame.figureParts[s]) {
            place(i, true, Pass::Figure);
            place(i, false, Pass::Silhouette);
        }
    }
    for (int p = 0; p < kPassCount; ++p)
        for (int s = 0; s < engine::kMeshShapeCount; ++s)
            for (int d = 0; d < kDetails; ++d)
                for (int m = 0; m < 2; ++m) {
                    auto& l = list(p, s, static_cast<Detail>(d), m);
                    if (l.empty()) continue;
                    // Small things first: they stand on the big ones (tiles on the floor, the
                    // floor on the ground), so the depth test spares the big ones' covered pixels.
                    if (p == static_cast<int>(Pass::Opaque) || p == static_cast<int>(Pass::Figure))
                        std::stable_sort(l.begin(), l.end(), [](const ShapeInstance& a, const ShapeInstance& b) {
                            return Area(a) < Area(b);
                        });
                    out.draws.push_back({static_cast<Pass>(p), static_cast<MeshShape>(s), static_cast<Detail>(d),
                                         out.instances.size(), l.size(), m == 1});
                    out.instances.insert(out.instances.end(), l.begin(), l.end());
                }
}

}  // namespace render
