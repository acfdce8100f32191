#pragma once
// The camera work shared by the beginner's guide and the door cinematic of restaurants
// without a guided start: framing a point the way the follow camera does, holding the
// player still (and away from the food) while the camera is elsewhere, and the dance at
// the opened door.
//
// Holds are counted: two camera routines may overlap (a showcase during a visit), and the
// player is let go, the full-stack sign restored and the camera handed back to the player
// only when the last of them ends.
#include <functional>
#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Camera.h"
#include "game/player/CameraFollow.h"

namespace game {

class CameraRig {
public:
    // Where the camera stands to frame `point` (the follow camera's offsets).
    static engine::Vector3 Frame(const CameraFollow& follow, const engine::Vector3& point);

    // Stops the player (counted with the holds below) and lets it go with the last release.
    void HoldPlayer(engine::GameObject* player);
    void ReleasePlayer(engine::GameObject* player);

    // Counted hold: the first one remembers the full-stack sign, hides it and stops the
    // player; `stopCarry` is raised while any hold lasts.
    void Hold(engine::GameObject* player, bool& stopCarry);
    // Ends one hold; the last one clears `stopCarry`, restores the sign, gives the camera
    // back to the player and lets the player move. Returns true when it was the last.
    bool Release(engine::GameObject* player, CameraFollow* follow, bool& stopCarry);
    int holds() const { return holds_; }

    // The player faces `lookAt`, fires its dance and the ribbons burst.
    static void StartDance(engine::GameObject* player, engine::Transform* lookAt,
                           engine::ParticleEffect* ribbons);

    // Before a cinematic: where the camera stands, its turn and size, kept to go back to; the
    // follow camera lets go of its target meanwhile.
    static void TakeCamera(const engine::Ref<engine::Camera>& cam, CameraFollow* follow, engine::Vector3& pos,
                           engine::Vector3& rotate, float& size);

    // Reads and sets the camera's orthographic size (what the cinematic zooms).
    static float OrthoSize(const engine::Ref<engine::Camera>& cam);
    static void SetOrthoSize(const engine::Ref<engine::Camera>& cam, float size);
    // How long a camera swing of the door cinematic takes: `seconds`, or none at all with
    // reduced motion, when the camera cuts to the door and back instead of flying there.
    static float Swing(float seconds);
    // With reduced motion a swing is a cut, which the picture comes out of black for.
    static void Cut();

    // A tween of the camera's orthographic size to `size` in `seconds`.
    static engine::TweenHandle Zoom(const engine::Ref<engine::Camera>& cam, float size, float seconds);
    // When `seq` completes, `step` runs — if `owner` still exists; `delay` seconds later
    // (a timed call of the owner's) when a delay is given.
    static void Then(const engine::SequenceHandle& seq, engine::Component* owner, const std::string& name,
                     float delay, std::function<void()> step);

private:
    static void SetPlayerMove(engine::GameObject* player, bool canMove);

    int holds_ = 0;        // camera routines under way
    int playerHolds_ = 0;  // those and the door cinematic
    bool signWasShown_ = false;
};

}  // namespace game
