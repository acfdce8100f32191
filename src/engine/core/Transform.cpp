/*
 * Keeps an object's local position, rotation and scale and derives its world placement from them
 * on demand. A setter that changes a local value only flags the transform and its subtree; the
 * next read that needs the placement goes through Current(), which rebuilds flagged ancestors
 * first. World-space setters convert into the parent's space and end in the local setters, so they
 * flag the change in the same way. Re-parenting flags the subtree too, then has the world refresh
 * which objects are active.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t g_placementVersion = 0;  // shared by all transforms, so numbers never repeat

// Stricter than ==: 0 and -0 count as different, while a NaN matches itself when its bits are the
// same, so writing it again flags nothing.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
}  // namespace

Transform::Transform() { isTransform_ = true; }

void Transform::MarkChanged() {
    if (changed_) return;
    changed_ = true;
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (SameBits(&p, &localPosition_, sizeof(Vector3))) return;
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    if (SameBits(&q, &localRotation_, sizeof(Quaternion))) return;
    localRotation_ = q;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(&s, &localScale_, sizeof(Vector3))) return;
    localScale_ = s;
    MarkChanged();
}

// The parent is brought up to date first, since its version tells whether the matrix kept here is
// still good. A child built on parent version 7 keeps its own number if the parent still has 7,
// and is rebuilt if the parent now has 9. A position changed and set back between two reads keeps
// its number as well.
const Transform::Placement& Transform::Current() const {
    Placement& p = placement_;
    if (!changed_) return p;
    const Placement* up = parent_ ? &parent_->Current() : nullptr;
    changed_ = false;
    // Compared bit for bit: marked but built from the same values, it keeps its number.
    if (p.version != 0 && p.parent == parent_ && (!up || p.parentVersion == up->version) &&
        SameBits(&p.builtPosition, &localPosition_, sizeof(Vector3)) &&
        SameBits(&p.builtRotation, &localRotation_, sizeof(Quaternion)) &&
        SameBits(&p.builtScale, &localScale_, sizeof(Vector3)))
        return p;
    p.builtPosition = localPosition_;
    p.builtRotation = localRotation_;
    p.builtScale = localScale_;
    p.parent = parent_;
    p.parentVersion = up ? up->version : 0;
    p.version = ++g_placementVersion;
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.f), localScale_);
    p.localToWorld = up ? up->localToWorld * m : m;
    p.rotation = up ? up->rotation * localRotation_ : localRotation_;
    p.lossyScale = up ? up->lossyScale * localScale_ : localScale_;
    // The kept inverse belongs to the previous matrix; worldToLocalMatrix() computes a new one
    // when first asked.
    p.hasInverse = false;
    return p;
}

uint64_t Transform::PlacementVersion() const { return Current().version; }

glm::mat4 Transform::localToWorldMatrix() const { return Current().localToWorld; }

glm::mat4 Transform::worldToLocalMatrix() const {
    const Placement& p = Current();
    if (!p.hasInverse) {
        placement_.worldToLocal = glm::inverse(p.localToWorld);
        placement_.hasInverse = true;
    }
    return p.worldToLocal;
}

// Needs only the parent's placement, so reading it does not rebuild this transform's own.
Vector3 Transform::position() const {
    return parent_ ? Vector3(parent_->Current().localToWorld * glm::vec4(localPosition_, 1.f)) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->Current().rotation * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times q.
// Normalizing keeps rounding errors from building up.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

// Multiplied axis by axis, so (2, 1, 1) under (3, 1, 1) gives (6, 1, 1), whatever the rotations
// between them.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->Current().lossyScale * localScale_ : localScale_;
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(QuatEuler(d)); }
Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(QuatEuler(d)); }
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
void Transform::Rotate(const Vector3& eulerDegrees) {
    SetLocalRotation(glm::normalize(localRotation_ * QuatEuler(eulerDegrees)));
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    // A point this close gives no usable direction, so the rotation is left as it is.
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}
void Transform::LookAt(const Transform& target, const Vector3& up) { LookAt(target.position(), up); }

// The world values are read before the link changes, because afterwards they would be worked out
// from the new parent. With worldPositionStays they are written back as local values under that
// parent; without it the local values stay and the object may move in the world.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a loop
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    MarkChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale per axis: a world scale of 6 under a parent of 3
        // becomes 2 locally. An axis where the parent has 0 cannot be divided, so the world value
        // is taken as it is.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    gameObject()->world().RefreshActive(gameObject());
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index is clamped after this transform is taken out, so among four children the range is 0 to
// 3, and 3 puts it last.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Goes down one level per slash: "Door/Handle" looks for Door among the direct children, then for
// Handle among Door's. The first match in sibling order is final, so when two children share a
// name only the first is searched. Children being destroyed are passed over.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part && !c->gameObject()->IsDestroying()) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

void Transform::DetachChildren() {
    // A copy, because each SetParent takes the child out of children_.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
    std::string p = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace engine
