#pragma once
// The door on the loading overlay. When the overlay is shown it reads "ShowAnim":
//   1 (a scene change has just arrived): the door opens ("IsClosed" = false), "ShowAnim"
//     becomes 0, and once open the overlay is hidden again (Closed);
//   0 (a scene is being left): the door closes ("IsClosed" = true), "ShowAnim" becomes 1;
//   anything else (-1 just after boot): nothing.
// The two door wings slide over `moveTime` seconds; the renderer draws them as UI images.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiLinks.h"

namespace game {

class MapDoorAniControl : public engine::Component, public ILoadingDoor {
public:
    inline static engine::Ref<MapDoorAniControl> Instance;

    engine::Ref<engine::Animator> ani;  // bool parameter "IsClosed"
    engine::Ref<engine::RectTransform> doorLeft;
    engine::Ref<engine::RectTransform> doorRight;
    float moveTime = 0.6f;  // one opening or closing
    float openWidth = 560.f;  // how far each wing slides out when open

    static constexpr const char* IsClosed = "IsClosed";
    // With reduced motion the wings do not slide: the closed door fades in or out this fast.
    static constexpr float kFadeTime = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // The door has opened: the overlay goes.
    void Closed() override;

    bool IsMoving() const { return moving_; }

private:
    void Place(float openness);  // 0 closed .. 1 open
    float MoveTime() const;
    bool moving_ = false;
    bool opening_ = false;
    float t_ = 0.f;
};

}  // namespace game
