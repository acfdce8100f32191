#pragma once
// A black veil over the whole screen that lifts in a moment: with reduced motion the door
// cinematic cuts its camera to the door and back, and each cut comes out of black instead
// of jumping. It takes no touches and is drawn over the HUD's buttons, under the loading door.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class ScreenFade : public engine::Component {
public:
    inline static engine::Ref<ScreenFade> instance;

    engine::Ref<engine::Image> veil;  // full screen, black, clear while nothing fades
    float fadeTime = 0.3f;            // from black to clear

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // The veil black at once, clear again `fadeTime` seconds later (in real time: the door
    // cinematic's cuts may come while the game's clock is slowed).
    void FromBlack();
    float Darkness() const;

private:
    float left_ = 0.f;
};

}  // namespace game
