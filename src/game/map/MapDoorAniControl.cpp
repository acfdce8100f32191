/*
 * Plays one opening or closing of the loading door when its object is enabled. OnEnable picks the
 * direction from the stored flag and flips that flag for the next showing; Update then advances t_
 * and passes Place an openness between 0 and 1. A finished opening ends in Closed, which
 * deactivates the object so that the next activation runs OnEnable again. A finished closing
 * leaves the shut door in place.
 */
#include "game/map/MapDoorAniControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiOptions.h"
#include "game/state/Prefs.h"

namespace game {

void MapDoorAniControl::Describe(engine::Describer& d) {
    d("ani", ani)("doorLeft", doorLeft)("doorRight", doorRight)("moveTime", moveTime)("openWidth", openWidth);
}

void MapDoorAniControl::Awake() {
    Instance = this;
    Presence<ILoadingDoor>::Set(this);
}

void MapDoorAniControl::OnDestroy() {
    // A newer door may already have taken Instance in its own Awake; this check leaves that one
    // registered.
    if (Instance.get() == this) Instance.Reset();
    Presence<ILoadingDoor>::Clear(this);
}

void MapDoorAniControl::OnEnable() {
    const int showAnim = Prefs::ShowAnim();
    if (showAnim == 1) {
        if (ani) ani->SetBool(IsClosed, false);
        Prefs::SetShowAnim(0);
        opening_ = true;
    } else if (showAnim == 0) {
        if (ani) ani->SetBool(IsClosed, true);
        Prefs::SetShowAnim(1);
        opening_ = false;
    } else {
        moving_ = false;
        Place(0.f);
        return;
    }
    moving_ = true;
    t_ = 0.f;
    Place(opening_ ? 0.f : 1.f);
}

void MapDoorAniControl::Update() {
    if (!moving_) return;
    // The door keeps moving while a full-screen pause stops the game's clock.
    t_ += world().time.unscaledDeltaTime;
    const float time = MoveTime();
    // A time of 0 or less finishes the move in one update. Opening for 0.3 s of 0.6 gives k = 0.5,
    // so with openWidth 560 the wings stand at -280 and +280.
    const float k = time > 0.f ? std::min(1.f, t_ / time) : 1.f;
    Place(opening_ ? k : 1.f - k);
    if (k < 1.f) return;
    moving_ = false;
    if (opening_) Closed();
}

float MapDoorAniControl::MoveTime() const {
    return engine::UiOptions::reducedMotion ? std::min(moveTime, kFadeTime) : moveTime;
}

void MapDoorAniControl::Place(float openness) {
    const bool fade = engine::UiOptions::reducedMotion;
    const float slide = fade ? 0.f : openness;
    for (const auto& [wing, side] : {std::pair{doorLeft, -1.f}, std::pair{doorRight, 1.f}}) {
        if (!wing) continue;
        wing->SetAnchoredPosition({side * openWidth * slide, 0.f});
        if (auto* image = wing->gameObject()->GetComponent<engine::Image>()) image->color.a = fade ? 1.f - openness : 1.f;
    }
}

void MapDoorAniControl::Closed() {
    moving_ = false;
    gameObject()->SetActive(false);
}

}  // namespace game
