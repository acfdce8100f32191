#pragma once
// The scene's camera. It looks along its object's forward (+Z) with +X to the right of
// the screen and +Y up. The math works headless, so game code may cast rays from
// screen points in tests.
//
// Screen points are in pixels with the origin at the bottom-left corner of the view and
// y growing upwards; WorldToScreenPoint's z is the distance in front of the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"  // Ray, shared with the ray tests

namespace engine {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 10.f;  // half the view height in world units
    float fieldOfView = 60.f;       // vertical, degrees, when not orthographic
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Color backgroundColor{0.55f, 0.8f, 0.92f, 1.f};
    // Share of the view's height at the bottom that the world keeps clear of (a strip for a
    // banner): the view is framed, centred and shaped for the part above it, as though the
    // screen ended there; what lies beyond falls into the strip, which the front end covers.
    float bottomInset = 0.f;

    void Describe(Describer& d) override {
        d("orthographic", orthographic)("orthographicSize", orthographicSize)("fieldOfView", fieldOfView)(
            "nearClip", nearClip)("farClip", farClip)("backgroundColor", backgroundColor)("bottomInset", bottomInset);
    }

    // `bottomInset` as used: from 0 up to 0.9.
    float BottomInset() const;

    // The enabled camera on the first active object tagged "MainCamera", or nullptr.
    static Camera* main();

    // World -> eye space (OpenGL convention: the camera looks down -Z).
    glm::mat4 ViewMatrix() const;
    // Eye -> clip space for a view of the given width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    Ray ScreenPointToRay(float x, float y, float width, float height) const;
    Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;
    // Inverse of WorldToScreenPoint: (x, y) in pixels, z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen, float width, float height) const;
};

}  // namespace engine
