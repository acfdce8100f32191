#include "engine/visual/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/visual/Camera.h"

namespace engine {

void FaceCamera::LateUpdate() {
    // The camera looks along its forward: an object turned as the camera is shows it its face.
    if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace engine
