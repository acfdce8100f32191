/*
 * Stands between the game and its ads: it holds the ad timings, freezes time and sound, and runs
 * the countdown to a forced interstitial. The first instance becomes the shared one in Awake and
 * takes its timings from the remote config; later ones step aside. A reward goes from
 * ShowRewardAds, which stores type and callback, to HandOverReward, which queues the callback, and
 * on to Update, which drains the queue and runs it. `queueMutex_` guards that state, so the
 * hand-over may come from another thread.
 */
#include "game/ads/BaseAdsManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/FloatText.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/CountDownManger.h"
#include "game/ads/DebugManager.h"
#include "game/common/Singletons.h"
#include "game/state/Prefs.h"
#include "sdk/analytics/Analytics.h"

namespace game {

namespace {

// Text made only of blanks comes back empty, which both parsers below turn down.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The whole text as a decimal number.
bool ParseDecimal(const std::string& text, float& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    return engine::ParseFloat(t, out);
}

// The whole text as a whole number.
bool ParseWhole(const std::string& text, int& out) {
    std::string t = Trim(text);
    // std::from_chars takes a minus but no leading plus, so one is removed first: "+5" reads as 5.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check refuses leftovers, so "12s" and "1.5" both fail. `out` is written only on
    // success and otherwise keeps its old value.
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = v;
    return true;
}

// A bad remote value is said once per key and text, not at every update.
void ReportBadRemoteValue(const std::string& key, const std::string& text, const std::string& kept) {
    static std::set<std::string> said;
    // insert reports whether the pair is new. The same key with another bad text is reported
    // again.
    if (!said.insert(key + "=" + text).second) return;
    engine::Log::Warning("Remote config \"" + key + "\" = \"" + text + "\" is not a usable value; keeping " + kept);
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Statics outlive the objects, so they are put back by hand. The single values come before
// `defaultData` and `remoteData`, which copy them in the order AFK, FORCE, INTER.
void BaseAdsManager::ResetStatics() {
    INSTANCE.Reset();
    INTER_ADS = 120.f;
    START_ADS_LV = 3;
    AFK_ADS = 30.f;
    FORCE_ADS = 180.f;
    INTER_ADS_R = 50.f, AFK_ADS_R = 15.f, FORCE_ADS_R = 60.f;
    INTER_ADS_D = 50.f, AFK_ADS_D = 15.f, FORCE_ADS_D = 60.f;
    defaultData = {AFK_ADS_D, FORCE_ADS_D, INTER_ADS_D};
    remoteData = {AFK_ADS_R, FORCE_ADS_R, INTER_ADS_R};
    rewardType = RewardType::Null;
}

void BaseAdsManager::Awake() {
    // The gateway of an earlier scene is kept; this one goes.
    if (!KeepFirst(INSTANCE, this, duplicate_)) return;
    // From here on only the kept instance runs; a duplicate has returned before it could register
    // itself or add a listener.
    sdk::IRewardedAds::Set(this);
    engine::Time::SetTargetFrameRate(60);
    sdk::IAnalytics& analytics = sdk::Analytics::Current();
    analytics.Initialize();
    // The listener may be called after this object is gone, so it holds a Ref and checks it
    // instead of capturing `this`.
    engine::Ref<BaseAdsManager> self(this);
    remoteListener_ = analytics.OnRemoteConfigsUpdated([self] {
        if (self) self->RemoteUpdate();
    });
    // Applies the values available now; the listener brings in later ones.
    RemoteUpdate();
    InitSDK();
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    engine::Log::Info("Base Ads Manager Init Success!");
}

void BaseAdsManager::Start() {
    if (duplicate_) return;
    if (DebugManager* debug = DebugManager::instance.get()) {
        debug->initData(defaultData);
        debug->initRemoteData(remoteData);
    }
    // ResetTime goes back to this scale when an ad ends.
    originTimeScale = engine::Time::timeScale();
    // Counts this start as well: a stored 4 becomes 5 and is saved at once.
    GameStartNum = Prefs::GameStartNum() + 1;
    Prefs::SetGameStartNum(GameStartNum);
    engine::Log::Info("GameStartNum: " + std::to_string(GameStartNum));
}

void BaseAdsManager::Update() { DrainMainThreadQueue(); }

void BaseAdsManager::OnDestroy() {
    // A duplicate never took over the listener, the sound pause or INSTANCE, so it must not undo
    // them for the instance that was kept.
    if (duplicate_) return;
    if (remoteListener_) sdk::Analytics::Current().RemoveRemoteConfigsListener(remoteListener_);
    remoteListener_ = 0;
    // The sound pause is shared by the whole program: not left on by a gateway that goes
    // while its ad is up.
    if (engine::AudioListener::pause()) engine::AudioListener::SetPause(false);
    if (INSTANCE.get() == this) INSTANCE.Reset();
}

void BaseAdsManager::RemoteUpdate() {
    sdk::IAnalytics& a = sdk::Analytics::Current();
    const std::string inter = a.GetRemoteConfigsValueAsString(kInterKey, kInterDefault);
    const std::string startLv = a.GetRemoteConfigsValueAsString(kStartLvKey, kStartLvDefault);
    const std::string afk = a.GetRemoteConfigsValueAsString(kAfkKey, kAfkDefault);
    const std::string force = a.GetRemoteConfigsValueAsString(kForceKey, kForceDefault);

    // A time of 0, below 0 or not a number would show an ad every frame: such a value is
    // ignored and the one in force kept.
    float f = 0;
    // The interval may have decimals, while the AFK and force times must be whole: "45.5" is
    // accepted here but refused for the other two. isfinite keeps out an infinite value, which
    // would pass the test for above 0.
    if (ParseDecimal(inter, f) && std::isfinite(f) && f > 0.f) INTER_ADS = f;
    else ReportBadRemoteValue(kInterKey, inter, Number(INTER_ADS));
    int n = 0;
    // Level 0 is allowed, unlike a time of 0. Each value is checked by itself, so one bad text
    // does not hold back the others.
    if (ParseWhole(startLv, n) && n >= 0) START_ADS_LV = n;
    else ReportBadRemoteValue(kStartLvKey, startLv, std::to_string(START_ADS_LV));
    if (ParseWhole(afk, n) && n > 0) AFK_ADS = static_cast<float>(n);
    else ReportBadRemoteValue(kAfkKey, afk, Number(AFK_ADS));
    if (ParseWhole(force, n) && n > 0) FORCE_ADS = static_cast<float>(n);
    else ReportBadRemoteValue(kForceKey, force, Number(FORCE_ADS));

    engine::Log::Info("Remote Config: " + inter + "_" + startLv + "_" + afk + "_" + force);
    engine::Log::Info("Ads Config: " + Number(INTER_ADS) + "_" + std::to_string(START_ADS_LV) + "_" + Number(AFK_ADS) +
                      "_" + Number(FORCE_ADS));
}

// --- rewarded videos ---

void BaseAdsManager::ShowRewardAds(RewardType rType, std::function<void()> p) {
    {
        // Type and callback are stored before the ad is asked for, so a quick result finds them.
        // The lock ends before PlayerRewardAds: HandOverReward takes the same mutex, which is not
        // recursive, and a result given during that call would otherwise deadlock.
        std::lock_guard<std::mutex> lock(queueMutex_);
        rewardType = rType;
        rewardCallback = std::move(p);
    }
    PlayerRewardAds();
    if (CountDownManger* countDown = CountDownManger::instance.get()) countDown->StartCountDown();
}

BaseAdsManager::RewardType BaseAdsManager::CurrentRewardType() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return rewardType;
}

void BaseAdsManager::HandOverReward() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Null means no reward is pending. As the type is set to Null below, a second report for the
    // same ad queues nothing, and one request pays out once at most.
    if (rewardType == RewardType::Null) return;
    queue_.push_back(rewardCallback);
    rewardType = RewardType::Null;
    // Only noted here; the timer itself is reset in DrainMainThreadQueue, on the thread that calls
    // Update.
    resetLoopPending_ = true;
}

void BaseAdsManager::DrainMainThreadQueue() {
    std::vector<std::function<void()>> due;
    bool resetLoop = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Takes the whole queue under the lock and runs it after the lock is released, so a
        // callback may itself call ShowRewardAds. Rewards queued meanwhile wait for the next
        // drain.
        due.swap(queue_);
        resetLoop = std::exchange(resetLoopPending_, false);
    }
    if (resetLoop) ResetLoopInterstitialTimer();
    for (auto& fn : due) {
        // Counted even when the request came without a callback.
        ++counts.rewarded;
        if (fn) fn();
    }
}

// --- time controls ---

void BaseAdsManager::StopTime() {
    // The sound is paused separately from the time scale; ResetTime undoes both, so the two
    // methods have to be changed together.
    engine::Time::SetTimeScale(0.f);
    engine::AudioListener::SetPause(true);
}

void BaseAdsManager::ResetTime() {
    engine::Time::SetTimeScale(originTimeScale);
    engine::AudioListener::SetPause(false);
}

void BaseAdsManager::OnApplicationPauseOnAds(bool isPaused) {
    if (isPaused) StopTime();
    else ResetTime();
}

// --- the force-interstitial routine ---

void BaseAdsManager::showForceInterstitial() {
    // `crunning` allows one countdown at a time; a further call leaves the running one alone,
    // without starting it over.
    if (crunning) return;
    crunning = true;
    ForceInter = StartCoroutine(ForceInterstitial());
}

void BaseAdsManager::stopForceInterstitial() {
    // Clearing the flag lets showForceInterstitial start a fresh countdown from 0.
    crunning = false;
    if (ForceInter) StopCoroutine(ForceInter);
    ForceInter = {};
}

// Waits FORCE_ADS seconds, shows a countdown panel for the last five, asks for the interstitial
// and starts the next round. FORCE_ADS is read anew each frame, so a remote update also changes a
// wait that is under way.
engine::Routine BaseAdsManager::ForceInterstitial() {
    // The countdown's panel: the scene object "CountDown", its child "CountDown".
    engine::Ref<engine::GameObject> panel;
    if (engine::GameObject* root = world().FindRoot("CountDown"))
        if (engine::Transform* t = root->transform()->Find("CountDown")) panel.Reset(t->gameObject());
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> fill;
    if (panel) {
        engine::Transform* p = panel->transform();
        // Label and fill are found by their place among the children: the fill is on the first
        // child, the label on the second child of the second. The counts are checked first, and a
        // scene without these pieces still gets its ad.
        if (p->childCount() > 0) fill.Reset(p->GetChild(0)->GetComponent<engine::Image>());
        if (p->childCount() > 1 && p->GetChild(1)->childCount() > 1)
            label.Reset(p->GetChild(1)->GetChild(1)->GetComponent<engine::Text>());
    }
    float t = 0.f;
    bool requested = false;
    while (t < FORCE_ADS) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        DebugManager* debug = DebugManager::instance.get();
        if (!requested && debug) debug->updateForceTimeInterval(t);
        if (t > FORCE_ADS - 5.f) {
            if (panel) panel->SetActive(true);
            if (!requested) {
                // With FORCE_ADS at 180 and t at 177.6, 2.4 seconds are left: the label rounds up
                // to 3 and the fill is 1 - 2.4 / 5 = 0.52.
                if (label) label->text = std::to_string(static_cast<int>(std::ceil(FORCE_ADS - t)));
                if (fill) fill->fillAmount = 1.f - (FORCE_ADS - t) / 5.f;
            }
        }
        // Tested after t has grown, so a long frame that jumps from 179.8 to 180.2 still asks for
        // the ad before the loop condition ends the wait. `requested` keeps it to one request per
        // round.
        if (t > FORCE_ADS - 0.1f && !requested) {
            requested = true;
            if (debug) debug->resetForceTime();
            if (panel) panel->SetActive(false);
            // Has to be cleared before showForceInterstitial below, which would otherwise return
            // at once and end the rounds.
            crunning = false;
            ShowInterstitial();
            showForceInterstitial();
        }
    }
}

// --- placements ---

const char* BaseAdsManager::RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Null: return "Null";
        case RewardType::UnlockRobot: return "UnlockRobot";
        case RewardType::GetMoney: return "GetMoney";
        case RewardType::DoubleMoney: return "DoubleMoney";
        case RewardType::Upgrade: return "Upgrade";
        case RewardType::GetSkin: return "GetSkin";
        case RewardType::Revive: return "Revive";
        case RewardType::SkinProgress: return "SkinProgress";
        case RewardType::Test: return "Test";
        case RewardType::GetBuff: return "GetBuff";
    }
    return "Null";
}

// These strings are not the same as RewardTypeName's: GetMoney, DoubleMoney and GetSkin are
// written with an underscore here, and Null gives an empty string. A new reward type needs a case
// in both switches.
std::string BaseAdsManager::GetGAPlacementByRewardType(RewardType type) {
    switch (type) {
        case RewardType::Null: return "";
        case RewardType::UnlockRobot: return "UnlockRobot";
        case RewardType::GetMoney: return "Get_Money";
        case RewardType::DoubleMoney: return "Double_Money";
        case RewardType::Upgrade: return "Upgrade";
        case RewardType::GetSkin: return "Get_Skin";
        case RewardType::Revive: return "Revive";
        case RewardType::SkinProgress: return "SkinProgress";
        case RewardType::Test: return "Test";
        case RewardType::GetBuff: return "GetBuff";
    }
    // Reached only by a value outside the listed types, which is treated like Null.
    return "";
}

}  // namespace game
