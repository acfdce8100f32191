/*
 * Builds every shape at every detail level and checks its index list, normals, extents and
 * winding, using two helpers that turn a vertex's separate floats into vectors.
 */
#include <gtest/gtest.h>

#include "render/Meshes.h"

using namespace render;

namespace {

glm::vec3 P(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
glm::vec3 N(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

// Every shape fits the unit box, its normals are unit length, and every triangle winds
// counter-clockwise seen from outside (the renderer culls on that).
TEST(Meshes, UnitShapesWindOutwardAndFitTheBox) {
    // One counter covers every pair: k / kDetailCount picks the shape and k % kDetailCount the
    // detail.
    for (int k = 0; k < engine::kMeshShapeCount * kDetailCount; ++k) {
        auto shape = static_cast<engine::MeshShape>(k / kDetailCount);
        MeshData m = BuildUnitMesh(shape, static_cast<Detail>(k % kDetailCount));
        std::string name = std::string(engine::MeshShapeName(shape)) + " detail " + std::to_string(k % kDetailCount);
        ASSERT_FALSE(m.indices.empty()) << name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, P(v));
            hi = glm::max(hi, P(v));
            EXPECT_NEAR(glm::length(N(v)), 1.f, 1e-4f) << name;
        }
        const bool flat = shape == engine::MeshShape::Quad || shape == engine::MeshShape::Disc;
        EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-4f) << name;
        EXPECT_NEAR(hi.z - lo.z, 1.f, 1e-4f) << name;
        EXPECT_NEAR(hi.y - lo.y, flat ? 0.f : 1.f, 1e-4f) << name;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                             &c = m.vertices[m.indices[t + 2]];
            glm::vec3 face = glm::cross(P(b) - P(a), P(c) - P(a));
            // A triangle with no area, as when two corners coincide, has no facing; its near-zero
            // cross product could fail the strict test below.
            if (glm::length(face) < 1e-9f) continue;
            // Outward: along the vertex normals (flat shapes face up).
            glm::vec3 n = N(a) + N(b) + N(c);
            // A positive dot product means the winding's face normal lies within 90 degrees of the
            // summed vertex normals; swapping two indices would flip its sign.
            EXPECT_GT(glm::dot(face, n), 0.f) << name << " triangle " << t / 3;
        }
    }
}

}  // namespace
