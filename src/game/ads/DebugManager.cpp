/*
 * Collects ad timings and pacing values and writes them to the texts of a debug panel. Update
 * advances the interstitial and banner clocks, while the AFK and force figures change only when a
 * caller passes them in or resets them. Opening the panel compares the gateway's current values
 * with the copies taken by initData and initRemoteData, so those have to be filled first; until
 * then they are 0. The test buttons reach the gateway through its INSTANCE.
 */
#include "game/ads/DebugManager.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/BaseAdsManager.h"
#include "game/common/Singletons.h"

namespace game {

void DebugManager::Describe(engine::Describer& d) {
    d("debugPanel", debugPanel)("fps", fps)("button", button)("rewardButton", rewardButton)("testButton", testButton)(
        "fpsButton", fpsButton)("closeButton", closeButton);
    d("Afk_time", Afk_time)("F_time", F_time)("Inter_time", Inter_time)("Banner_time", Banner_time)("Banner_hist",
                                                                                                  Banner_hist);
    d("afkab", afkab)("fab", fab)("interab", interab)("afkremote", afkremote)("fremote", fremote)(
        "interremote", interremote)("afkdefault", afkdefault)("fdefault", fdefault)("interdefault", interdefault);
    d("AdsProvider", AdsProvider)("reward", reward);
    d("interTime", interTime)("afkTime", afkTime)("bannertime", bannertime)("forceTime", forceTime);
}

std::string DebugManager::F1(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// Only the accepted instance is carried across scenes; one with duplicate_ set attaches no
// listeners and runs no clocks.
void DebugManager::Awake() {
    if (!KeepFirst(instance, this, duplicate_)) return;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void DebugManager::Start() {
    if (duplicate_) return;
    // Goes through SetButton, not a direct AddListener, because the same button may have been
    // handed in before Start and must not be heard twice.
    if (button) SetButton(button.get());
    if (closeButton) closeButton->onClick.AddListener(this, [this] { onClickDebugPanel(); });
    if (rewardButton) rewardButton->onClick.AddListener(this, [this] { showReward(); });
    if (testButton) testButton->onClick.AddListener(this, [this] { test(); });
    if (fpsButton) fpsButton->onClick.AddListener(this, [this] { onClickFps(); });
    timeQueue.clear();
}

// Visibility is worked out again on each call, even for a button already heard, so a changed
// permission takes effect when the button is handed in again. Null drops the button but keeps
// listened_, so the same button coming back gets no second listener.
void DebugManager::SetButton(engine::Button* b) {
    button.Reset(b);
    if (!b) return;
    b->gameObject()->SetActive(ButtonAllowed());
    if (listened_.get() == b) return;  // already heard: one tap, one toggle
    listened_.Reset(b);
    b->onClick.AddListener(this, [this] { onClickDebugPanel(); });
}

void DebugManager::OnDestroy() {
    if (!duplicate_ && instance.get() == this) instance.Reset();
}

void DebugManager::SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// The running clocks change every frame; they are written out only while someone can see them.
void DebugManager::SetClock(const engine::Ref<engine::Text>& t, float seconds) {
    if (t && t->gameObject()->activeInHierarchy()) t->text = F1(seconds);
}

void DebugManager::Update() {
    if (duplicate_) return;
    const float dt = engine::Time::deltaTime();
    interTime += dt;
    SetClock(Inter_time, interTime);
    // The history text is rebuilt only after setBannerTime has added an entry. Intervals of 12.34
    // and 30 come out as "12.3__30.0__".
    if (trigger) {
        trigger = false;
        std::string hist;
        for (float v : timeQueue) hist += F1(v) + "__";
        SetText(Banner_hist, hist);
    }
    bannertime += dt;
    SetClock(Banner_time, bannertime);
}

// These copies reach the labels only through FillValueLabels, so a panel that is already open
// shows them after it is closed and opened again.
void DebugManager::initData(const std::array<float, 3>& v) {
    AfkDefault = v[0];
    FDefault = v[1];
    InterDefault = v[2];
}

void DebugManager::initRemoteData(const std::array<float, 3>& v) {
    AfkRemote = v[0];
    FRemote = v[1];
    InterRemote = v[2];
}

void DebugManager::setInterTime() {
    interTime = 0.f;
    engine::Log::Info("InterTime");
}

// Written at once even while the panel is hidden, unlike the running clocks: no later frame would
// write this value again.
void DebugManager::updateAFKTimeInterval(float t) {
    afkTime = t;
    SetText(Afk_time, F1(afkTime));
}

void DebugManager::updateForceTimeInterval(float t) {
    forceTime = t;
    SetText(F_time, F1(forceTime));
}

void DebugManager::resetForceTime() {
    forceTime = 0.f;
    SetText(F_time, F1(forceTime));
}

// The interval has to be stored before the clock is zeroed. The oldest entry leaves once there are
// more than three: 10, 20, 30 followed by 40 leaves 20, 30, 40.
void DebugManager::setBannerTime() {
    timeQueue.push_back(bannertime);
    bannertime = 0.f;
    trigger = true;
    if (timeQueue.size() > kBannerHistory) timeQueue.pop_front();
}

// The remote copy is tested first, so a value equal to both copies counts as remote. The
// comparison is exact and uses the unrounded floats, not the printed text. In force 120 with both
// copies at 50 gives "120.0", "-", "-" and sets neither.
DebugManager::ValueLabels DebugManager::LabelsFor(float inForce, float remote, float def) {
    const std::string dash(1, '-');
    if (inForce == remote) return {dash, F1(remote), dash, false};
    if (inForce == def) return {dash, dash, F1(def), false};
    return {F1(inForce), dash, dash, true};
}

void DebugManager::FillValueLabels() {
    struct Row {
        float inForce, remote, def;
        float* abField;
        engine::Ref<engine::Text>*ab, *rem, *def_;
    };
    // Each row points at the member fields and texts of one pacing value, so a single loop fills
    // all three. The AB field is written only when the value matches neither copy; otherwise it
    // keeps what it held.
    Row rows[] = {
        {BaseAdsManager::AFK_ADS, AfkRemote, AfkDefault, &AfkAB, &afkab, &afkremote, &afkdefault},
        {BaseAdsManager::FORCE_ADS, FRemote, FDefault, &FAB, &fab, &fremote, &fdefault},
        {BaseAdsManager::INTER_ADS, InterRemote, InterDefault, &InterAB, &interab, &interremote, &interdefault},
    };
    for (Row& r : rows) {
        ValueLabels l = LabelsFor(r.inForce, r.remote, r.def);
        if (l.neither) *r.abField = r.inForce;
        SetText(*r.ab, l.ab);
        SetText(*r.rem, l.remote);
        SetText(*r.def_, l.def);
    }
    std::string provider;
    if (world().FindRoot("ToponAdsManager")) provider = "Topon";
    // Tested last, so MAX wins if both root objects exist. With neither, the text is emptied.
    if (world().FindRoot("MAXAdsManager")) provider = "MAX";
    SetText(AdsProvider, provider);
}

void DebugManager::onClickDebugPanel() {
    if (!debugPanel) return;
    bool open = !debugPanel->activeSelf();
    // The labels are filled before the panel is activated, so it opens with current values;
    // closing skips the work.
    if (open) FillValueLabels();
    debugPanel->SetActive(open);
}

void DebugManager::onClickFps() {
    if (fps) fps->SetActive(!fps->activeSelf());
}

void DebugManager::showReward() {
    BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
    if (!ads) return;
    // The reward comes at some later time, so the callbacks hold a Ref and test it, with the text,
    // before each use instead of relying on a raw this.
    engine::Ref<DebugManager> self(this);
    ads->ShowRewardAds(BaseAdsManager::RewardType::Test, [self] {
        if (!self || !self->reward) return;
        self->reward->color = engine::Color{1.f, 0.92156863f, 0.015686275f, 1.f};
        // Turns the text white again after 2 s; until then the yellow shows that the reward
        // callback ran.
        self->Invoke("RewardWhite", kRewardFlashTime, [self] {
            if (self && self->reward) self->reward->color = engine::Color{1.f, 1.f, 1.f, 1.f};
        });
    });
}

// Asks for the forced interstitial, a different gateway call from the countdown's
// ShowNormalInterstitial. Without a gateway the tap does nothing.
void DebugManager::test() {
    if (BaseAdsManager* ads = BaseAdsManager::INSTANCE.get()) ads->showForceInterstitial();
}

}  // namespace game
