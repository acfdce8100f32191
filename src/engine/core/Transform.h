#pragma once
// Position, rotation and scale of an object, relative to its parent.
//
// The world placement is kept, not rebuilt on each read. Writing a local value that differs
// from the one held marks the transform and everything below it as changed; a read of a
// changed transform builds its placement again (its parents' first), a read of an unchanged
// one costs a flag test. Each rebuild that gives a new placement gets a new placement
// number, which is how code that keeps things derived from a placement sees the change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentBase.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform();

    // Relative to the parent. Writing the value already held changes nothing.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World-space values, derived from the parents.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& worldDelta);
    void Rotate(const Vector3& eulerDegrees);  // about the object's own axes
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::up);
    void LookAt(const Transform& target, const Vector3& up = Vec3::up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays is true.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    // Child by name, or by a "a/b/c" path below this object.
    Transform* Find(const std::string& path) const;
    void DetachChildren();
    // Path from the root, "Root/Child/Leaf".
    std::string Path() const;

    // A number that changes whenever the world placement (of this object or of a parent)
    // changed since it was last read, for code that keeps things derived from it.
    uint64_t PlacementVersion() const;

private:
    friend class World;
    struct Placement {
        Vector3 builtPosition{0.f};  // the local values it was built from
        Quaternion builtRotation{1.f, 0.f, 0.f, 0.f};
        Vector3 builtScale{1.f};
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        uint64_t version = 0;  // 0: never built
        glm::mat4 localToWorld{1.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
        Vector3 lossyScale{1.f};
        bool hasInverse = false;
        glm::mat4 worldToLocal{1.f};
    };
    // Brings the kept placement up to date (the parents' first) and returns it.
    const Placement& Current() const;
    // This transform and all below it must build their placement again. Below a changed
    // transform everything is changed, so the walk stops at one already marked.
    void MarkChanged();

    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    mutable bool changed_ = true;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Placement placement_;
};

}  // namespace engine
