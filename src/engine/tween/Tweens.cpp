/*
 * Builds the tweens and the calls that stop them. Each tween class reads its start value in Begin
 * and writes a mixed value in Apply; Start binds the target and registers the tween so that a
 * TweenSystem runs it. Transform tweens go through TransformTween and use the transform's own
 * world, while DOTween::To and DOTween::Sequence name no world. The kill calls find the
 * TweenSystem of the target's world or of the current one, and return 0 when there is none.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Ease DOTween::defaultEase = Ease::Linear;

namespace {

// A `u` past 1 goes beyond the end, which overshooting eases need: from 0 to 10 at u = 1.1 gives 0
// * -0.1 + 10 * 1.1 = 11.
template <class T>
T Mix(const T& a, const T& b, float u) {
    // This form gives exactly `a` at 0 and exactly `b` at 1.
    return a * (1.f - u) + b * u;
}

// A value read and written through two functions.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    // Without a getter the start is the end value, so the tween holds still there.
    void Begin() override { start_ = get_ ? get_() : end_; }
    void Apply(float u) override {
        if (set_) set_(u == 1.f ? end_ : Mix(start_, end_, u));
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{};
    T end_;
};

class RotateTween final : public Tween {
public:
    RotateTween(Transform* t, bool local, const Vector3& endEuler, float duration, RotateMode mode)
        : Tween(duration), t_(t), local_(local), endEuler_(endEuler), end_(QuatEuler(endEuler)), mode_(mode) {}

protected:
    // Both forms of the start are read, since Apply uses the quaternion for Fast and the Euler
    // angles for the other mode.
    void Begin() override {
        start_ = local_ ? t_->localRotation() : t_->rotation();
        startEuler_ = local_ ? t_->localEulerAngles() : t_->eulerAngles();
    }
    void Apply(float u) override {
        Quaternion q;
        // From 0 to 360 degrees about one axis, start and end are the same rotation, so slerp
        // shows no turn. Mixing the angles instead passes 90, 180 and 270 at u = 0.25, 0.5 and
        // 0.75. The last step sets end_ itself in both modes.
        if (u == 1.f) q = end_;
        else if (mode_ == RotateMode::Fast) q = glm::slerp(start_, end_, u);
        else q = QuatEuler(Mix(startEuler_, endEuler_, u));
        if (local_) t_->SetLocalRotation(q);
        else t_->SetRotation(q);
    }

private:
    Transform* t_;  // the tween's target: only touched while it lives
    bool local_;
    Vector3 endEuler_;
    Quaternion end_;
    RotateMode mode_;
    Quaternion start_{1.f, 0.f, 0.f, 0.f};
    Vector3 startEuler_{0.f};
};

class JumpTween final : public Tween {
public:
    // Fewer than one jump counts as one; with 0 the arc below would stay flat.
    JumpTween(Transform* t, bool local, const Vector3& end, float power, int jumps, float duration)
        : Tween(duration), t_(t), local_(local), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps) {}

protected:
    void Begin() override { start_ = local_ ? t_->localPosition() : t_->position(); }
    void Apply(float u) override {
        Vector3 p = end_;
        if (u != 1.f) {
            p = Mix(start_, end_, u);
            // One parabola per jump, rising `power` at its middle, zero at each landing.
            const float s = u * static_cast<float>(jumps_);
            // The fraction is the place within the current jump. With 2 jumps, u = 0.25 gives s =
            // 0.5 and f = 0.5, so the rise is the full power; u = 0.5 gives s = 1 and f = 0, a
            // landing on the straight line. Using floor keeps f from going negative when an ease
            // dips below 0.
            const float f = s - std::floor(s);
            p.y += power_ * 4.f * f * (1.f - f);
        }
        if (local_) t_->SetLocalPosition(p);
        else t_->SetPosition(p);
    }

private:
    Transform* t_;
    bool local_;
    Vector3 end_;
    float power_;
    int jumps_;
    Vector3 start_{0.f};
};

// A null target leaves the tween bound to no object, and a null world leaves the choice of world
// to RegisterTween.
TweenHandle Start(TweenHandle t, const Object* target, World* world) {
    if (target) t->SetTarget(target);
    RegisterTween(t, world);
    return t;
}

World* WorldOf(const Object* o) {
    // A component reaches its world through its object, so one that is on no object yields
    // nullptr, as does anything that is neither kind.
    if (auto* go = dynamic_cast<const GameObject*>(o)) return &go->world();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject() ? &c->world() : nullptr;
    return nullptr;
}

// A tween for a missing transform: finished at once, so callers can chain on it.
TweenHandle Dead() {
    // Never registered, so no TweenSystem plays it, and it has no getter or setter through which
    // to touch anything.
    auto t = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.f, 0.f);
    t->Kill();
    return t;
}

// `t` must not be null, as its world is read here; callers return Dead() first. The target binding
// matters because the tweens hold a raw Transform pointer and rely on dying with it.
TweenHandle TransformTween(Transform* t, TweenHandle tw) { return Start(std::move(tw), t, &t->world()); }

}  // namespace

TweenHandle DOMove(Transform* t, const Vector3& end, float duration) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<ValueTween<Vector3>>(
                                 [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); },
                                 end, duration));
}

TweenHandle DOLocalMove(Transform* t, const Vector3& end, float duration) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<ValueTween<Vector3>>(
                                 [t] { return t->localPosition(); },
                                 [t](const Vector3& v) { t->SetLocalPosition(v); }, end, duration));
}

TweenHandle DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<JumpTween>(t, false, end, jumpPower, numJumps, duration));
}

TweenHandle DOLocalJump(Transform* t, const Vector3& endLocal, float jumpPower, int numJumps, float duration) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<JumpTween>(t, true, endLocal, jumpPower, numJumps, duration));
}

TweenHandle DOScale(Transform* t, const Vector3& end, float duration) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<ValueTween<Vector3>>(
                                 [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); },
                                 end, duration));
}

TweenHandle DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3(end), duration); }

TweenHandle DOLocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<RotateTween>(t, true, endEuler, duration, mode));
}

TweenHandle DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!t) return Dead();
    return TransformTween(t, std::make_shared<RotateTween>(t, false, endEuler, duration, mode));
}

// Searches only the target's own world. A null target returns 0 instead of being matched against
// tweens that have no target.
int DOKill(const Object* target, bool complete) {
    if (!target) return 0;
    World* w = WorldOf(target);
    if (!w) return 0;
    TweenSystem* sys = w->Find<TweenSystem>();
    if (!sys) return 0;
    return sys->Kill([target](const Tween& t) { return t.HasTarget(target); }, complete);
}

int DOComplete(const Object* target) { return DOKill(target, true); }

TweenHandle DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration) {
    // Adapts a setter that takes its value by copy to the reference form ValueTween stores. The
    // wrapper itself is never empty, so ValueTween's check on set_ always passes and the caller's
    // setter has to be tested in here.
    auto set = [s = std::move(setter)](const float& v) {
        if (s) s(v);
    };
    // No target is bound, so a caller whose functions capture an object must call SetTarget, as
    // DOFillAmount does, for the tween to die with it.
    return Start(std::make_shared<ValueTween<float>>(std::move(getter), std::move(set), end, duration), nullptr,
                 nullptr);
}

TweenHandle DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                        float duration) {
    auto set = [s = std::move(setter)](const Vector3& v) {
        if (s) s(v);
    };
    return Start(std::make_shared<ValueTween<Vector3>>(std::move(getter), std::move(set), end, duration), nullptr,
                 nullptr);
}

SequenceHandle DOTween::Sequence() {
    // The engine:: prefix is needed because plain Sequence here names this member function, not
    // the class.
    auto s = std::make_shared<engine::Sequence>();
    RegisterTween(s, nullptr);
    return s;
}

int DOTween::Kill(const std::string& id, bool complete) {
    World* w = World::Current();
    TweenSystem* sys = w ? w->Find<TweenSystem>() : nullptr;
    // Tweens without SetId have an empty id, so an empty argument would match all of them; it is
    // refused instead.
    if (!sys || id.empty()) return 0;
    return sys->Kill([&id](const Tween& t) { return t.Id() == id; }, complete);
}

int DOTween::KillAll(bool complete) {
    World* w = World::Current();
    TweenSystem* sys = w ? w->Find<TweenSystem>() : nullptr;
    if (!sys) return 0;
    return sys->Kill([](const Tween&) { return true; }, complete);
}

int DOTween::TotalPlaying() {
    World* w = World::Current();
    TweenSystem* sys = w ? w->Find<TweenSystem>() : nullptr;
    // A sequence counts as one, however many tweens it holds, because Active leaves out nested
    // ones.
    return sys ? static_cast<int>(sys->Active().size()) : 0;
}

}  // namespace engine
