/*
 * Slides the two wings between closed and open, in a direction chosen from the "ShowAnim" flag
 * each time the object is enabled. OnEnable flips the flag and sets the starting position, Update
 * advances t_ and turns it into an openness for Place, and an opening ends in Closed, which
 * deactivates the object.
 */
#include "game/map/MapDoorAniControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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
    // The check keeps a newer door's registration when an older one is destroyed later.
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
    // A moveTime of 0 finishes on the first update instead of dividing by zero.
    const float k = moveTime > 0.f ? std::min(1.f, t_ / moveTime) : 1.f;
    Place(opening_ ? k : 1.f - k);
    if (k < 1.f) return;
    moving_ = false;
    // After closing, the object stays active, so the shut door keeps covering the screen.
    if (opening_) Closed();
}

void MapDoorAniControl::Place(float openness) {
    if (doorLeft) doorLeft->SetAnchoredPosition({-openWidth * openness, 0.f});
    if (doorRight) doorRight->SetAnchoredPosition({openWidth * openness, 0.f});
}

void MapDoorAniControl::Closed() {
    moving_ = false;
    gameObject()->SetActive(false);
}

}  // namespace game
