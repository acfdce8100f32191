/*
 * Converts shape names to enum values and back, and builds a unit shape's world matrix.
 */
#include "engine/visual/MeshVisual.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Must keep the order of MeshShape, as the index is cast both ways.
constexpr const char* kNames[kMeshShapeCount] = {"box", "cylinder", "sphere", "capsule", "cone", "quad", "disc"};
}

bool ParseMeshShape(const std::string& name, MeshShape& out) {
    for (int i = 0; i < kMeshShapeCount; ++i) {
        if (name == kNames[i]) {
            out = static_cast<MeshShape>(i);
            return true;
        }
    }
    // On failure `out` is left untouched.
    return false;
}

const char* MeshShapeName(MeshShape s) { return kNames[static_cast<int>(s)]; }

glm::mat4 MeshVisual::ShapeMatrix() const {
    glm::mat4 m = transform()->localToWorldMatrix();
    m = glm::translate(m, offset) * glm::mat4_cast(QuatEuler(rotation));
    // Size is applied innermost, so it stretches neither the offset nor the rotation.
    return glm::scale(m, size);
}

}  // namespace engine
