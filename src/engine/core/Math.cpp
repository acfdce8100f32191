/*
 * Builds rotations from angles and directions, reads angles back, and moves values toward a
 * target. Angles are degrees at the interface and radians inside. QuatEuler and EulerAngles must
 * keep the same Y * X * Z order to stay inverses.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The axis may have any length but zero, since normalizing divides by its length.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion QuatEuler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion QuatEuler(const Vector3& d) { return QuatEuler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of QuatEuler (Y * X * Z order).
    glm::mat3 m = glm::mat3_cast(q);
    // glm indexes [column][row]; in this order the element is minus the sine of x.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so z is set to 0 and y takes the
        // whole turn: (90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        // fmod keeps the sign, so -90 becomes 270.
        if (deg < 0) deg += 360.f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return QuatIdentity();
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // Looking along `up` leaves no sideways direction; +X stands in.
    if (glm::length(r) < 1e-6f) r = Vec3::right;
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Returning the target itself avoids overshoot and a division by zero: from 0 to 10 in steps
    // of 3 gives 3, 6, 9, 10.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x and stays below 1 for positive x, so long frames don't blow the spring up.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    if (len > maxChange && len > 0.f) change = change / len * maxChange;
    Vector3 t = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = t + (change + temp) * exp;
    // Never overshoot the goal.
    if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : Vector3(0.f);
    }
    return output;
}

}  // namespace engine
