/*
 * Turns scene markers into the world-space shapes the mesh builder takes, and registers the
 * navigation components by name.
 */
#include "engine/nav/NavMarkers.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

NavFloorQuad NavFloor::WorldQuad() const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    const float hx = size.x * 0.5f, top = size.y * 0.5f, hz = size.z * 0.5f;
    // Listed around the rim, so 0-1-2 and 0-2-3 split the quad into two triangles.
    const Vector3 local[4] = {{-hx, top, -hz}, {-hx, top, hz}, {hx, top, hz}, {hx, top, -hz}};
    NavFloorQuad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = Vector3(m * Vector4(local[i], 1.f));
    return q;
}

NavSolidBox NavObstacle::WorldBox() const {
    // Scaled before it is moved, so size does not stretch center: size.x 2 with center.x 3 spans 2
    // to 4.
    glm::mat4 local = glm::translate(glm::mat4(1.f), center) * glm::scale(glm::mat4(1.f), size);
    return NavSolidBox{transform()->localToWorldMatrix() * local};
}

void RegisterNavComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<NavFloor>("NavFloor");
    r.Register<NavObstacle>("NavObstacle");
    r.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
