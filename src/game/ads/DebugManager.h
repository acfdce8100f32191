#pragma once
// The ad debug panel: how the interstitial, force and banner clocks run, which pacing
// values are in force (the remote one, the default one, or neither), and test buttons.
// Its opening button is shown in debug builds only, and only where a front end allows it
// (the page asks for it in its address). The button lies with the HUD's buttons
// (AdsDebugButton), beneath every panel that opens over them. Kept across scene loads; one
// made later by another scene removes itself.
#include <array>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class DebugManager : public engine::Component {
public:
    inline static engine::Ref<DebugManager> instance;

    engine::Ref<engine::GameObject> debugPanel;
    engine::Ref<engine::GameObject> fps;
    engine::Ref<engine::Button> button;  // opens the panel; the HUD's AdsDebugButton hands itself in
    // The panel's test buttons.
    engine::Ref<engine::Button> rewardButton, testButton, fpsButton, closeButton;

    float AfkAB = 0.f, FAB = 0.f, InterAB = 0.f;
    float AfkRemote = 0.f, FRemote = 0.f, InterRemote = 0.f;
    float AfkDefault = 0.f, FDefault = 0.f, InterDefault = 0.f;

    engine::Ref<engine::Text> Afk_time, F_time, Inter_time, Banner_time, Banner_hist;
    engine::Ref<engine::Text> afkab, fab, interab, afkremote, fremote, interremote, afkdefault, fdefault,
        interdefault;
    engine::Ref<engine::Text> AdsProvider, reward;

    float interTime = 0.f, afkTime = 0.f, bannertime = 0.f, forceTime = 0.f;
    std::deque<float> timeQueue;  // the last banner intervals, at most three
    bool trigger = false;

    static constexpr size_t kBannerHistory = 3;
    static constexpr float kRewardFlashTime = 2.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Copies of the gateway's values, in the order AFK, force, interstitial.
    void initData(const std::array<float, 3>& values);
    void initRemoteData(const std::array<float, 3>& values);
    void setInterTime();
    void updateAFKTimeInterval(float t);
    void updateForceTimeInterval(float t);
    void resetForceTime();
    void setBannerTime();

    // Whether the opening button may be shown: in debug builds unless a front end says not.
    static bool ButtonAllowed() { return buttonAllowed_; }
    static void SetButtonAllowed(bool allowed) { buttonAllowed_ = allowed; }
    // `b` becomes the opening button: shown when allowed, a tap opens or closes the panel.
    void SetButton(engine::Button* b);

    // Buttons.
    void onClickDebugPanel();
    void onClickFps();
    void showReward();
    void test();
    void addGold() {}
    void skipLevel() {}

    // One decimal: 12.34 -> "12.3".
    static std::string F1(float v);
    // "-" or the value, by whether `inForce` is the remote or the default copy.
    struct ValueLabels {
        std::string ab, remote, def;
        bool neither = false;
    };
    static ValueLabels LabelsFor(float inForce, float remote, float def);

private:
    void FillValueLabels();
    void SetText(const engine::Ref<engine::Text>& t, const std::string& s);
    void SetClock(const engine::Ref<engine::Text>& t, float seconds);
    bool duplicate_ = false;
    engine::Ref<engine::Button> listened_;  // the button whose taps reach the panel
#ifdef NDEBUG
    inline static bool buttonAllowed_ = false;
#else
    inline static bool buttonAllowed_ = true;
#endif
};

}  // namespace game
