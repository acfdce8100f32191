#pragma once
// A primitive shape drawn on an object. The front end batches every MeshVisual of the same
// shape into one draw call; the headless build keeps the fields and draws nothing.
//
// Shapes fill the box `size` centred on the object (plus `offset`):
//   "box", "sphere", "cylinder" (axis up), "cone" (tip up), "capsule" (axis up; the radius
//   is half of size.x), "quad" and "disc" (flat on the floor, facing up; size.y unused).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Cone, Quad, Disc };
inline constexpr int kMeshShapeCount = 7;

// False for a name that is not one of the shapes above.
bool ParseMeshShape(const std::string& name, MeshShape& out);
const char* MeshShapeName(MeshShape s);

class MeshVisual : public Component {
public:
    std::string shape = "box";
    Vector3 size{1.f};
    Color color{0.8f, 0.8f, 0.8f, 1.f};
    Vector3 offset{0.f};
    Vector3 rotation{0.f};  // euler degrees, applied after the object's own rotation
    bool castShadow = true;

    void Describe(Describer& d) override {
        d("shape", shape)("size", size)("color", color)("offset", offset)("rotation", rotation)(
            "castShadow", castShadow);
    }

    // Object space -> world, for the unit shape (fills [-0.5, 0.5] on each axis).
    glm::mat4 ShapeMatrix() const;
};

}  // namespace engine
