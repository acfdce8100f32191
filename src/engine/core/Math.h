#pragma once
// Vector types used everywhere in the game, with the few helpers the game needs.
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;

namespace Vec3 {
inline constexpr Vector3 zero{0.f, 0.f, 0.f};
inline constexpr Vector3 one{1.f, 1.f, 1.f};
inline constexpr Vector3 up{0.f, 1.f, 0.f};
inline constexpr Vector3 forward{0.f, 0.f, 1.f};
inline constexpr Vector3 right{1.f, 0.f, 0.f};
}  // namespace Vec3

// Distance on the ground (x and z), heights left out: how far a walker is from where it goes.
inline float GroundDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

inline Quaternion QuatIdentity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

// Euler angles in degrees, applied Z, then X, then Y (the usual game-engine convention).
Quaternion QuatEuler(const Vector3& degrees);
Quaternion QuatEuler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+Z) looks along `forward`, keeping `up` up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Spherical blend from `a` toward `b` by the fraction `t` (0..1).
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, t); }

float Distance(const Vector3& a, const Vector3& b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Critically damped spring toward `target`; `velocity` carries over between calls.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime,
                   float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
