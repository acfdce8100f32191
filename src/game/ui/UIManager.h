#pragma once
// The head-up display of a restaurant scene, reached through `instance`.
//
// Built so far: the money counter and the unlock progress (the bar out of 100, the stars
// that fly into it when a station is built, the map button's dot at 100). The settings
// toggles, boost panels and timers, the loading overlay and the special-order panels join
// this class later; keep each group of fields and its operations together, and add the
// per-frame steps to Update in their order.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/StateHooks.h"

namespace game {

class UIManager : public engine::Component, public IHud {
public:
    inline static engine::Ref<UIManager> instance;

    // --- money and unlock progress ---
    int allNumber = 21;                            // station unlocks that make 100 %
    engine::Ref<engine::Text> money;               // the money counter
    engine::Ref<engine::GameObject> progress;      // the bar group, shown for a while after a change
    engine::Ref<engine::Slider> progressSlider;    // 0..100
    engine::Ref<engine::Text> progressText;        // "95/100"
    engine::Ref<engine::GameObject> star;          // template of a flying star
    engine::Ref<engine::Transform> creatStarPos;   // stars start here (as its children)
    engine::Ref<engine::Transform> starTarget;     // and fly here
    int lockNumber = 0;                            // stations of this restaurant at level 1 or more
    float progressTime = 0.f;                      // display time left for `progress`
    engine::Ref<engine::GameObject> pointUI;       // the map button's dot

    static constexpr float kProgressShowTime = 5.f;
    static constexpr float kStarScatterTime = 0.6f;
    static constexpr float kStarFlightTime = 1.5f;
    static constexpr int kStarScatter = 80;  // stars scatter by whole units in [-80, 80)

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // The money counter from the player's money.
    void ChangeMoney() override;
    // The bar at load: shown, set, and the map dot when the progress is at 100.
    void ProgressValue() override;
    // A station was built (lockNumber already raised): the bar shows and stars fly.
    void MoveStar();
    // One star: scatters, then flies to the bar, which it updates on landing.
    void CreatStar();
    // A star landed.
    void ProgressValue(engine::GameObject* landedStar);
    // Per-frame: hides the bar once its display time is used up.
    void HideProgress();

    // lockNumber x 100 / allNumber, truncated; 0 when allNumber is 0.
    int ProgressPercent() const;

    int GetLockNumber() const override { return lockNumber; }
    void SetLockNumber(int n) override { lockNumber = n; }

private:
    void SetProgressNumbers();
    int SliderPercent() const;
};

}  // namespace game
