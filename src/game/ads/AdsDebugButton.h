#pragma once
// The ad debug panel's opening button, one of the HUD's buttons: every panel that opens lies
// over it and takes its touches, as over the robot button. The panel itself survives scene
// loads and the HUD does not, so the button hands itself to the panel when it starts; it
// hides where the panel's button is not allowed (release builds, the player's page).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class AdsDebugButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // on its own object when not set

    void Start() override;
    void Describe(engine::Describer& d) override { d("button", button); }
};

}  // namespace game
