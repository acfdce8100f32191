#pragma once
// The interstitial countdown: every INTER_ADS + 1 seconds of play (from the third launch
// on) it shows a panel counting 5 to 0 and then asks the gateway for an interstitial,
// which comes only if the minimum interval has passed. Kept across scene loads; one made
// later by another scene removes itself. GameManager calls ReSetTime at every restaurant
// start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/state/StateLinks.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CountDownManger : public engine::Component, public ICountDownHook {
public:
    inline static engine::Ref<CountDownManger> instance;

    // The panel: its child "Image/CountDown" holds the text, its child "Filled" the fill.
    engine::Ref<engine::GameObject> countDown;
    float MaxTime = 60.f;  // INTER_ADS + 1 once set
    float OnUITime = 5.f;
    float Timer = 0.f;
    bool CountDownFlag = false;

    static constexpr float kInitDelay = 4.5f;
    static constexpr float kPanelTime = 6.f;  // the panel shows while Timer is below this
    static constexpr int kExemptLaunches = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void Init();
    void StartCountDown();
    void StopCountDown();
    void ReSetTime() override;

private:
    engine::Text* Label() const;
    engine::Image* Fill() const;
    void ShowPanel(bool show);
    bool duplicate_ = false;
};

}  // namespace game
