#pragma once
// The badge of a running timed boost on the HUD: a radial fill of the time left and the
// minutes and seconds.
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct RewardTimeUI {
    engine::Ref<engine::GameObject> rewardUI;  // shown while the boost runs
    engine::Ref<engine::Image> image;          // fill = time left / maxTime
    engine::Ref<engine::Text> timeText;        // "01:59"
    float maxTime = 0.f;                       // length of the boost (scene value)
    float timer = 0.f;                         // time left
    bool flag = false;                         // the boost is running

    void Describe(engine::Describer& d) {
        d("rewardUI", rewardUI)("image", image)("timeText", timeText)("maxTime", maxTime)
            .State("timer", timer)
            .State("flag", flag);
    }
};

}  // namespace game
