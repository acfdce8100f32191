#pragma once
// The tweens the game makes, on transforms and on plain values, and the calls that stop
// or finish them. Every function returns the tween's handle, already running (see
// Tween.h for timing, start values and eases).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // each Euler angle on its own, full turns included
};

// Moves: world position, local position.
TweenHandle DOMove(Transform* t, const Vector3& end, float duration);
TweenHandle DOLocalMove(Transform* t, const Vector3& end, float duration);
// Jumps: the object travels to `end` while bouncing `numJumps` times, each arc rising
// `jumpPower` above the straight line; it lands exactly on `end` at the end.
TweenHandle DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration);
TweenHandle DOLocalJump(Transform* t, const Vector3& endLocal, float jumpPower, int numJumps, float duration);
// Local scale.
TweenHandle DOScale(Transform* t, const Vector3& end, float duration);
TweenHandle DOScale(Transform* t, float end, float duration);
// Rotations to Euler angles in degrees: local, world.
TweenHandle DOLocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Stops every tween of `target` (a transform, any component, or an object together with
// its components); with `complete` they first jump to their end. Sequences holding a tween
// of the target stop as a whole. Returns how many were stopped.
int DOKill(const Object* target, bool complete = false);
int DOComplete(const Object* target);

struct DOTween {
    // The ease of tweens that set none. Sequences run linearly unless told otherwise.
    static Ease defaultEase;

    // A float from `getter()` to `end`. Without SetTarget it belongs to no object; kill it
    // by handle or by id.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          const Vector3& end, float duration);
    // An empty sequence, running; fill it at once (see Sequence).
    static SequenceHandle Sequence();

    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const Object* target, bool complete = false) { return DOKill(target, complete); }
    static int Complete(const std::string& id) { return Kill(id, true); }
    static int KillAll(bool complete = false);
    // Running top-level tweens in the current world.
    static int TotalPlaying();
};

}  // namespace engine
