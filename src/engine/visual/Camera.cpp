#include "engine/visual/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// Asked every frame: looked up among the cameras, not among all objects. Objects count in
// creation order (their ids rise with it), then a camera's place among its object's components.
Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* best = nullptr;
    auto componentIndex = [](const Camera* c) {
        const auto& list = c->gameObject()->components();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) return i;
        return list.size();
    };
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        const GameObject* go = c->gameObject();
        if (go->tag != "MainCamera" || !c->isActiveAndEnabled()) continue;
        if (best && (best->gameObject()->InstanceId() < go->InstanceId() ||
                     (best->gameObject() == go && componentIndex(best) < componentIndex(c))))
            continue;
        best = c;
    }
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's own frame without scale: a scaled camera object still sees the world
    // at its true size.
    glm::mat4 frame = glm::translate(glm::mat4(1.f), transform()->position()) *
                      glm::mat4_cast(glm::normalize(transform()->rotation()));
    // Our forward is +Z; the eye space of the projection looks down -Z.
    return glm::scale(glm::mat4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(frame);
}

float Camera::BottomInset() const { return std::isfinite(bottomInset) ? std::clamp(bottomInset, 0.f, 0.9f) : 0.f; }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!(aspect > 0.f)) aspect = 1.f;
    // The projection of the part above the inset, then moved up into it: y' = keep y + (1 - keep) w.
    const float keep = 1.f - BottomInset();
    aspect /= keep;
    glm::mat4 base;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        base = glm::ortho(-w, w, -h, h, nearClip, farClip);
    } else {
        base = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
    }
    glm::mat4 into(1.f);
    into[1][1] = keep;
    into[3][1] = 1.f - keep;
    return into * base;
}

Ray Camera::ScreenPointToRay(float x, float y, float width, float height) const {
    if (!(width > 0.f) || !(height > 0.f)) width = height = 1.f;
    const float keep = 1.f - BottomInset();
    float aspect = width / height / keep;
    float nx = x / width * 2.f - 1.f, ny = ((y / height * 2.f - 1.f) - (1.f - keep)) / keep;
    Quaternion rot = glm::normalize(transform()->rotation());
    Vector3 right = rot * Vec3::right, up = rot * Vec3::up, fwd = rot * Vec3::forward;
    Vector3 pos = transform()->position();
    Ray r;
    if (orthographic) {
        r.origin = pos + right * (nx * orthographicSize * aspect) + up * (ny * orthographicSize) + fwd * nearClip;
        r.direction = fwd;
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        Vector3 d = fwd + right * (nx * t * aspect) + up * (ny * t);
        r.direction = glm::normalize(d);
        r.origin = pos + r.direction * (nearClip / glm::dot(r.direction, fwd));
    }
    return r;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float width, float height) const {
    if (!(width > 0.f) || !(height > 0.f)) width = height = 1.f;
    glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = ProjectionMatrix(width / height) * eye;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, -eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, float width, float height) const {
    Ray r = ScreenPointToRay(screen.x, screen.y, width, height);
    Vector3 fwd = glm::normalize(transform()->rotation()) * Vec3::forward;
    Vector3 pos = transform()->position();
    // Walk along the ray to the plane `screen.z` in front of the camera.
    float along = glm::dot(r.direction, fwd);
    // The ray starts on the near plane, so that depth is taken off first. Depth 10 with a start of
    // 0.3 and along = 0.5 needs 9.7 / 0.5 = 19.4 units of ray.
    float start = glm::dot(r.origin - pos, fwd);
    return r.origin + r.direction * ((screen.z - start) / along);
}

}  // namespace engine
