#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPushSlack = 1e-5f;  // push a little past touching so the next test is clean

struct Mover {
    float r;
    float halfSeg;
    float cosSlope;
    float step;
    const std::vector<PhysicsSystem::Solid>* solids;

    Vector3 Bottom(const Vector3& c) const { return c - Vec3::up * halfSeg; }
    Vector3 Top(const Vector3& c) const { return c + Vec3::up * halfSeg; }
    float Foot(const Vector3& c) const { return c.y - halfSeg - r; }

    bool Touches(const Vector3& c, const shapes::Shape& shape, shapes::Contact& k) const {
        return shapes::Penetration(Bottom(c), Top(c), r, shape, k) && k.depth > 1e-6f;
    }

    // The contact normal at the moment the capsule, moving from `from` to `c`, first touched
    // `shape`. Where a box's edge or a round shape is hit, the normal of the overlap keeps
    // turning as the capsule sinks in; judging ground from it would misread low ledges.
    Vector3 FirstTouchNormal(const Vector3& from, const Vector3& c, const shapes::Shape& shape,
                             const shapes::Contact& now) const {
        shapes::Contact k;
        if (Touches(from, shape, k)) return now.normal;
        float lo = 0.f, hi = 1.f;
        for (int i = 0; i < 12; ++i) {
            float mid = 0.5f * (lo + hi);
            if (Touches(from + (c - from) * mid, shape, k)) hi = mid;
            else lo = mid;
        }
        return Touches(from + (c - from) * hi, shape, k) ? k.normal : now.normal;
    }

    // Pushes the capsule, moved from `from` to `c`, out of every solid it overlaps; returns
    // what it hit.
    int Resolve(Vector3& c, const Vector3& from) const {
        int flags = CollisionFlags::None;
        for (int iter = 0; iter < 8; ++iter) {
            bool any = false;
            for (const auto& s : *solids) {
                shapes::Contact k;
                if (!Touches(c, s.shape, k)) continue;
                any = true;
                const Vector3 n = (k.edge || s.shape.kind == shapes::Kind::Round)
                                      ? FirstTouchNormal(from, c, s.shape, k)
                                      : k.normal;
                if (n.y >= cosSlope && n.y > 0.f) {
                    // Ground: lift straight up, so standing on a gentle slope does not slide.
                    flags |= CollisionFlags::Below;
                    const Vector3& kn = k.normal;
                    c += kn.y > 0.2f ? Vec3::up * (k.depth / kn.y + kPushSlack) : kn * (k.depth + kPushSlack);
                } else if (n.y <= -cosSlope && n.y < 0.f) {
                    flags |= CollisionFlags::Above;
                    c += k.normal * (k.depth + kPushSlack);
                } else if (n.y > 0.f && k.edge && step > 0.f && k.point.y <= Foot(c) + step + 1e-4f &&
                           k.point.y < k.onSegment.y - 1e-4f) {
                    // The edge of a ledge no higher than stepOffset: rise until resting on it.
                    Vector3 h = k.onSegment - k.point;
                    h.y = 0.f;
                    float hd = glm::length(h);
                    float lift = k.point.y + std::sqrt(std::max(0.f, r * r - hd * hd)) - k.onSegment.y;
                    c.y += std::max(lift, 0.f) + kPushSlack;
                    flags |= CollisionFlags::Below;
                } else {
                    flags |= CollisionFlags::Sides;
                    const Vector3& kn = k.normal;
                    Vector3 h(kn.x, 0.f, kn.z);
                    float hl = glm::length(h);
                    if (kn.y > 0.f && hl > 1e-3f) {
                        // Too steep to stand on: push sideways only, so it cannot be climbed.
                        c += (h / hl) * (std::min(k.depth / hl, k.depth * 4.f) + kPushSlack);
                    } else {
                        c += kn * (k.depth + kPushSlack);
                    }
                }
            }
            if (!any) break;
        }
        return flags;
    }
};
}  // namespace

float CharacterController::FrameTime() const {
    const TimeState& t = world().time;  // the fixed step when called from FixedUpdate
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}

Vector3 CharacterController::WorldCenter() const { return transform()->TransformPoint(center); }

float CharacterController::WorldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    return std::fabs(radius) * std::max(s.x, s.z);
}

float CharacterController::WorldHeight() const {
    return std::fabs(height) * std::fabs(transform()->lossyScale().y);
}

shapes::Shape CharacterController::WorldShape() const {
    Vector3 c = WorldCenter();
    float r = WorldRadius();
    float halfSeg = std::max(0.f, WorldHeight() * 0.5f - r);
    return shapes::Shape::Capsule(c - Vec3::up * halfSeg, c + Vec3::up * halfSeg, r);
}

void CharacterController::ShapeFields(float* f) const {
    f[0] = center.x;
    f[1] = center.y;
    f[2] = center.z;
    f[3] = radius;
    f[4] = height;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    world().Get<PhysicsSystem>().AddBody(gameObject());
}

void CharacterController::OnDisable() {
    if (auto* ps = world().Find<PhysicsSystem>()) ps->RemoveBody(gameObject());
    Collider::OnDisable();
}

void CharacterController::Describe(Describer& d) {
    d("center", center)("radius", radius)("height", height)("skinWidth", skinWidth);
    d("stepOffset", stepOffset)("slopeLimit", slopeLimit);
}

int CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    PhysicsSystem& ps = world().Get<PhysicsSystem>();

    Mover m;
    m.r = std::max(WorldRadius(), 1e-4f);
    m.halfSeg = std::max(0.f, WorldHeight() * 0.5f - m.r);
    m.cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
    m.step = std::clamp(stepOffset, 0.f, WorldHeight());
    const float skin = std::max(0.f, skinWidth);

    const Vector3 start = WorldCenter();
    shapes::Shape here = WorldShape();
    Bounds area = shapes::BoundsOf(here);
    here.a += motion;
    here.b += motion;
    area.Encapsulate(shapes::BoundsOf(here));
    area.Expand(2.f * (skin + m.step + 0.01f));
    std::vector<PhysicsSystem::Solid> solids;
    ps.CollectSolids(area, this, solids);
    m.solids = &solids;

    // Short sub-steps so that fast moves do not pass through thin walls. Walls and ceilings
    // touched on the way count; the ground counts where the move ends.
    const float len = glm::length(motion);
    const float maxStep = std::max(m.r * 0.5f, 0.01f);
    const int n = std::clamp(static_cast<int>(std::ceil(len / maxStep)), 1, 512);
    const Vector3 delta = motion / static_cast<float>(n);
    Vector3 c = start;
    int touched = CollisionFlags::None;
    int last = CollisionFlags::None;
    for (int i = 0; i < n; ++i) {
        Vector3 from = c;
        c += delta;
        last = m.Resolve(c, from);
        touched |= last & (CollisionFlags::Sides | CollisionFlags::Above);
    }
    bool below = (last & CollisionFlags::Below) != 0;
    if (!below && motion.y <= 0.f && skin > 0.f) {
        // Ground within the skin: settle onto it rather than hover.
        Vector3 probe = c - Vec3::up * skin;
        if ((m.Resolve(probe, c) & CollisionFlags::Below) && probe.y <= c.y + 1e-3f) {
            c = probe;
            below = true;
        }
    }
    int flags = touched | (below ? CollisionFlags::Below : 0);

    Vector3 moved = c - start;
    transform()->SetPosition(transform()->position() + moved);
    flags_ = flags;
    float dt = FrameTime();
    velocity_ = dt > 0.f ? moved / dt : Vector3(0.f);
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = FrameTime();
    fallSpeed_ = isGrounded() ? 0.f : fallSpeed_ + kGravity * dt;
    Move(Vector3(speed.x, 0.f, speed.z) * dt + Vec3::up * (-fallSpeed_ * dt));
    return isGrounded();
}

}  // namespace engine
