/*
 * Drives four ad formats through one ad network. Awake reads the settings and subscribes to pause
 * and focus events, InitSDK picks the network, and the initialised callback sets up each format by
 * registering its handlers; the full-screen formats then ask for a first load, while the banner is
 * created hidden. After that the handlers keep things moving: they request further loads, stop and
 * resume the game through the shared onScreen_ flags, and report to analytics. Update advances the
 * network, the interstitial timer and the pending connectivity checks. While network_ is null,
 * before InitSDK and after the cleanup, the load and show methods ask nothing of the network.
 */
#include "game/ads/MAXAdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/DebugManager.h"
#include "game/common/DelayProcessor.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/app/AppEvents.h"

namespace game {

using sdk::AdAction;
using sdk::AdFormat;
using sdk::AdType;

namespace {
// Unit identifiers are secrets of the build: the log only says whether one is set.
std::string UnitForLog(const std::string& unit) { return unit.empty() ? "(no unit id)" : "(unit id set)"; }
}  // namespace

// The attempt is clamped to 0..kMaxBackoffPower before it becomes a power of two: 1 gives 2 s, 3
// gives 8 s, and 6 or more stays at 64 s. Zero or a negative count gives 1 s.
float MAXAdsManager::RetryDelay(int attempt) {
    return std::pow(2.f, static_cast<float>(std::min(kMaxBackoffPower, std::max(attempt, 0))));
}

// Before InitSDK has chosen a network the name comes from the current one, so this can be called
// at any time.
std::string MAXAdsManager::GaSdkName() const {
    return network_ ? network_->NetworkName() : sdk::AdNetwork::Current().NetworkName();
}

void MAXAdsManager::Describe(engine::Describer& d) {
    // The key and the unit identifiers are not scene values (see the header).
    d("canOpenAd", canOpenAd)
        .State("appopened", appopened)
        .State("_startLoopInterstitialAds", _startLoopInterstitialAds)("LoopInterstitialCD", LoopInterstitialCD)
        .State("_loopInterstitialTimer", _loopInterstitialTimer)
        .State("retryAttempt", retryAttempt);
}

// Settings are read before the base Awake runs, and only by the gateway that holds or is about to
// take INSTANCE; a second one leaves the file alone. A failed load or an odd-looking key is only
// logged, and start-up goes on with whatever was read.
void MAXAdsManager::Awake() {
    if (!INSTANCE || INSTANCE.get() == this) {
        sdk::AdsSettings settings;
        std::string error;
        if (!sdk::AdsSettings::Load(settings, &error)) engine::Log::Warning("Ads settings: " + error);
        SDK_KEY_STR = settings.sdkKey;
        openScreenAppId = settings.openScreenAppId;
        interstitialAdsAppId = settings.interstitialAdsAppId;
        bannerAppid = settings.bannerAppid;
        rewardedAppId = settings.rewardedAppId;
        connectivityCheckUrl = settings.connectivityCheckUrl;
        if (!SDK_KEY_STR.empty() && !sdk::AdsSettings::IsWellFormedSdkKey(SDK_KEY_STR))
            engine::Log::Warning("Ads settings: the SDK key is not 86 letters, digits and underscores");
    }
    BaseAdsManager::Awake();
    if (duplicate_) return;
    engine::Ref<MAXAdsManager> self(this);
    // Only returns are forwarded, so OnApplicationPause gets false from here and not true. The Ref
    // is tested because the callback may run after the component has gone.
    pauseListener_ = sdk::AppEvents::AddPauseListener([self](bool paused) {
        if (self && self->background_.OnPause(paused)) self->OnApplicationPause(false);
    });
    focusListener_ = sdk::AppEvents::AddFocusListener([self](bool focused) {
        if (self) self->background_.OnFocus(focused);
    });
}

// network_ has to be set by the time the base Start returns, because it is dereferenced right
// after.
void MAXAdsManager::Start() {
    if (duplicate_) return;
    BaseAdsManager::Start();
    // Impression revenue goes to analytics.
    sdk::IAdNetwork& net = *network_;
    // The unit identifier stays out of analytics: a format is reported by its name alone, or with
    // ":set" appended when the unit is not empty.
    net.SetRevenueListener([](AdFormat format, const std::string& unit, double revenue) {
        sdk::Analytics::Current().AddAdRevenue(sdk::AdNetwork::Current().NetworkName(),
                                               std::string(sdk::ToString(format)) + (unit.empty() ? "" : ":set"),
                                               revenue);
    });
}

// A duplicate left Awake before subscribing, so it has nothing to undo here. A listener id of 0
// means none is registered.
void MAXAdsManager::OnDestroy() {
    if (!duplicate_) {
        ClearNetworkHandlers();
        if (pauseListener_) sdk::AppEvents::Remove(pauseListener_);
        if (focusListener_) sdk::AppEvents::Remove(focusListener_);
        if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
        pauseListener_ = focusListener_ = sceneListener_ = 0;
    }
    BaseAdsManager::OnDestroy();
}

void MAXAdsManager::ClearNetworkHandlers() {
    // The network may have been replaced (tests): only ours is told.
    if (!network_ || network_ != &sdk::AdNetwork::Current()) return;
    // Empty handler sets replace the ones that captured this gateway, so later network events no
    // longer reach it.
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
        network_->SetHandlers(f, {});
    network_->SetInitializedHandler({});
    network_->SetRevenueListener({});
    // The gateway lives as long as the game: a simulated network outliving it (tests, a
    // second headless run in one process) starts over for the next game.
    if (sdk::SimulatedAdNetwork* sim = sdk::AdNetwork::Simulated()) sim->Reset();
    network_ = nullptr;
}

// The network ticks on unscaled time, so it keeps advancing while an ad holds the game still; the
// interstitial timer below counts scaled game time instead.
void MAXAdsManager::Update() {
    if (duplicate_) return;
    BaseAdsManager::Update();
    if (network_ && network_ == &sdk::AdNetwork::Current())
        network_->Tick(static_cast<double>(engine::Time::unscaledDeltaTime()));
    if (_startLoopInterstitialAds) {
        // A changed INTER_ADS is picked up here and restarts the wait. If it is 60 while
        // LoopInterstitialCD is still 40, the interval becomes 60 and the timer goes back to 0, so
        // time already counted is lost.
        if (LoopInterstitialCD != INTER_ADS) {
            LoopInterstitialCD = INTER_ADS;
            _loopInterstitialTimer = 0.f;
        }
        _loopInterstitialTimer += engine::Time::deltaTime();
    }
    // Finished connectivity checks, in the order they were asked.
    for (size_t i = 0; i < checks_.size();) {
        // The index moves on only past unfinished checks; after an erase the next entry has slid
        // into the same slot.
        if (!checks_[i].request->Done()) {
            ++i;
            continue;
        }
        sdk::HttpResult r = checks_[i].request->Result();
        // The callback is moved out and its entry erased before it is called, because it may start
        // another check and so grow checks_ while this loop is running.
        auto result = std::move(checks_[i].result);
        checks_.erase(checks_.begin() + static_cast<long>(i));
        if (!r.Ok()) engine::Log::Info("Internet check failed: " + r.error);
        if (result) result(r.Ok());
    }
}

// One flag per format, not a counter: a repeated display of the same format still needs only one
// OffScreen.
void MAXAdsManager::OnScreen(AdFormat format) {
    onScreen_[static_cast<size_t>(format)] = true;
    StopTime();
}

// With an interstitial and a rewarded video both flagged, hiding the first finds the other flag
// still set and returns; hiding the second finds none and calls ResetTime. A format whose flag is
// not set returns at once.
void MAXAdsManager::OffScreen(AdFormat format) {
    bool& was = onScreen_[static_cast<size_t>(format)];
    if (!was) return;
    was = false;
    for (bool up : onScreen_)
        if (up) return;
    ResetTime();
}

void MAXAdsManager::AdEvent(AdAction action, AdType type, const std::string& placement) {
    sdk::Analytics::Current().AddAdEvent(action, type, GaSdkName(), placement);
}

// --- start ---

void MAXAdsManager::InitSDK() {
    // Set before anything else, since OnSdkInitialized and the format set-ups use network_ without
    // testing it.
    network_ = &sdk::AdNetwork::Current();
    if (network_->IsInitialized()) {
        // Started by an earlier gateway of this process: set the formats up again.
        OnSdkInitialized();
        return;
    }
    engine::Ref<MAXAdsManager> self(this);
    // The handler is in place before Initialize is called, so a completion reported from inside
    // that call is not missed. The key also has to be handed over first.
    network_->SetInitializedHandler([self] {
        if (self) self->OnSdkInitialized();
    });
    network_->SetSdkKey(SDK_KEY_STR);
    network_->Initialize();
}

// Runs once network_ is set, either from the network's callback or directly from InitSDK. The
// interstitial timer starts at 0 here, so the first paced interstitial has to wait a full
// interval.
void MAXAdsManager::OnSdkInitialized() {
    engine::Log::Info(GaSdkName() + " SDK Init Success!");
    InitializeOpenAppAds();
    InitializeInterstitialAds();
    StartLoopInterstitial();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// --- interstitials ---

void MAXAdsManager::StartLoopInterstitial() {
    _startLoopInterstitialAds = true;
    _loopInterstitialTimer = 0.f;
}

void MAXAdsManager::ResetLoopInterstitial() { _loopInterstitialTimer = 0.f; }

// Keeps one interstitial in supply: a failed load is retried after RetryDelay, while a hidden or
// undisplayable ad is replaced at once. Handlers are registered before the first load so that its
// outcome finds them.
void MAXAdsManager::InitializeInterstitialAds() {
    engine::Ref<MAXAdsManager> self(this);
    sdk::AdHandlers h;
    h.onLoaded = [self](const std::string&) {
        if (!self) return;
        engine::Log::Info("Interstitial loaded");
        self->retryAttempt = 0;
    };
    h.onLoadFailed = [self](const std::string&, const std::string& error) {
        if (!self) return;
        engine::Log::Info("Interstitial failed to load: " + error);
        // The count is raised before the delay is worked out, so the first failure waits 2 s and
        // the second 4 s. It is shared with the rewarded loader: a failure there in between makes
        // the next wait here 8 s, and a successful load of either kind sets it back to 0.
        ++self->retryAttempt;
        ++self->counts.failed;
        self->AdEvent(AdAction::FailedShow, AdType::Interstitial, "Interstitial");
        // The inner test of self is needed as well: the gateway may be destroyed during the wait.
        self->Invoke("LoadInterstitial", RetryDelay(self->retryAttempt), [self] {
            if (self) self->LoadInterstitial();
        });
    };
    h.onDisplayed = [self](const std::string&) {
        if (!self) return;
        ++self->counts.shown;
        self->OnScreen(AdFormat::Interstitial);
        self->AdEvent(AdAction::Show, AdType::Interstitial, "Interstitial");
    };
    h.onClicked = [self](const std::string&) {
        if (self) self->AdEvent(AdAction::Clicked, AdType::Interstitial, "Interstitial");
    };
    h.onDisplayFailed = [self](const std::string&, int code) {
        if (!self) return;
        engine::Log::Info("Interstitial failed to display: " + std::to_string(code));
        ++self->counts.failed;
        // It may have come on screen first: the game must not stay stopped.
        self->OffScreen(AdFormat::Interstitial);
        self->AdEvent(AdAction::FailedShow, AdType::Interstitial, "Interstitial");
        self->LoadInterstitial();
    };
    // Game time is released and the next load requested before onCloseInterstitial fires, so its
    // listeners run with both already done. A failed display does not fire it.
    h.onHidden = [self](const std::string&) {
        if (!self) return;
        engine::Log::Info("Interstitial hidden");
        self->OffScreen(AdFormat::Interstitial);
        self->LoadInterstitial();
        self->onCloseInterstitial.Invoke();
    };
    network_->SetHandlers(AdFormat::Interstitial, std::move(h));
    LoadInterstitial();
}

void MAXAdsManager::LoadInterstitial() {
    if (network_) network_->Load(AdFormat::Interstitial, interstitialAdsAppId);
}

// The comparison is strict: at exactly 40 s with an interval of 40 nothing is shown yet. The timer
// restarts when the ad is requested, not when it appears.
void MAXAdsManager::ShowNormalInterstitial() {
    if (_loopInterstitialTimer <= LoopInterstitialCD) return;
    _loopInterstitialTimer = 0.f;
    ShowInterstitial();
    if (DebugManager* debug = DebugManager::instance.get()) debug->setInterTime();
}

// Shows without looking at the interval and leaves the timer as it is; ShowNormalInterstitial is
// the paced way in.
void MAXAdsManager::ShowInterstitial() {
    if (network_) network_->Show(AdFormat::Interstitial, interstitialAdsAppId);
}

// --- rewarded videos ---

void MAXAdsManager::InitializeRewardedAds() {
    // Same reload scheme as the interstitials, but a failed load is only logged and counted, with
    // no analytics event. The placement reported comes from CurrentRewardType at the time of the
    // event. The reward is granted by its own callback and does not depend on onHidden.
    engine::Ref<MAXAdsManager> self(this);
    sdk::AdHandlers h;
    h.onLoaded = [self](const std::string&) {
        if (self) self->retryAttempt = 0;
    };
    h.onLoadFailed = [self](const std::string&, const std::string& error) {
        if (!self) return;
        engine::Log::Info("Rewarded video failed to load: " + error);
        ++self->retryAttempt;
        ++self->counts.failed;
        self->Invoke("LoadRewardedAd", RetryDelay(self->retryAttempt), [self] {
            if (self) self->LoadRewardedAd();
        });
    };
    h.onDisplayed = [self](const std::string&) {
        if (!self) return;
        ++self->counts.shown;
        self->OnScreen(AdFormat::Rewarded);
        self->AdEvent(AdAction::Show, AdType::RewardedVideo, GetGAPlacementByRewardType(self->CurrentRewardType()));
    };
    h.onClicked = [self](const std::string&) {
        if (self)
            self->AdEvent(AdAction::Clicked, AdType::RewardedVideo,
                          GetGAPlacementByRewardType(self->CurrentRewardType()));
    };
    h.onRevenuePaid = [](const std::string&, double) {};
    h.onHidden = [self](const std::string&) {
        if (!self) return;
        self->OffScreen(AdFormat::Rewarded);
        self->LoadRewardedAd();
    };
    h.onDisplayFailed = [self](const std::string&, int code) {
        if (!self) return;
        engine::Log::Info("Rewarded video failed to display: " + std::to_string(code));
        ++self->counts.failed;
        self->OffScreen(AdFormat::Rewarded);
        self->AdEvent(AdAction::FailedShow, AdType::RewardedVideo,
                      GetGAPlacementByRewardType(self->CurrentRewardType()));
        self->LoadRewardedAd();
    };
    // The network may call this on a thread of its own: only the hand-over happens here.
    BaseAdsManager* base = this;
    h.onRewardReceived = [base](const std::string&) { base->HandOverReward(); };
    network_->SetHandlers(AdFormat::Rewarded, std::move(h));
    LoadRewardedAd();
}

void MAXAdsManager::LoadRewardedAd() {
    if (network_) network_->Load(AdFormat::Rewarded, rewardedAppId);
}

bool MAXAdsManager::RewardedAdsIsReady() {
    engine::Log::Info("Reward PlacementId:" + UnitForLog(rewardedAppId));
    return network_ && network_->IsReady(AdFormat::Rewarded, rewardedAppId);
}

// Without a loaded video this only logs and returns, so no reward callback follows from the call.
void MAXAdsManager::PlayerRewardAds() {
    bool ready = RewardedAdsIsReady();
    const char* type = RewardTypeName(CurrentRewardType());
    engine::Log::Info(std::string("Reward is Loaded? :") + (ready ? "True" : "False") + " " + type);
    if (!ready) return;
    network_->Show(AdFormat::Rewarded, rewardedAppId);
    engine::Log::Info(std::string("Show reward ads success!") + type);
}

// --- app-open ad ---

void MAXAdsManager::InitializeOpenAppAds() {
    // Each finished load goes to ShowAdIfReady, but only an open canOpenAd lets it on screen. The
    // ad loaded after one is hidden therefore stays in stock until a return from the background
    // opens the flag again.
    engine::Ref<MAXAdsManager> self(this);
    sdk::AdHandlers h;
    h.onLoaded = [self](const std::string&) {
        if (self) self->ShowAdIfReady();
    };
    h.onLoadFailed = [self](const std::string&, const std::string&) {
        if (!self) return;
        ++self->counts.failed;
        self->AdEvent(AdAction::FailedShow, AdType::Interstitial, "OpenApp");
    };
    h.onDisplayed = [self](const std::string&) {
        if (!self) return;
        ++self->counts.shown;
        self->OnScreen(AdFormat::AppOpen);
        // Told once it is really on screen: a show refused by the network is no show.
        self->AdEvent(AdAction::Show, AdType::Interstitial, "OpenApp");
    };
    h.onDisplayFailed = [self](const std::string&, int) {
        if (!self) return;
        ++self->counts.failed;
        self->OffScreen(AdFormat::AppOpen);
    };
    h.onHidden = [self](const std::string&) {
        if (!self) return;
        self->OffScreen(AdFormat::AppOpen);
        self->LoadOpenAppAd();
    };
    network_->SetHandlers(AdFormat::AppOpen, std::move(h));
    LoadOpenAppAd();
}

void MAXAdsManager::LoadOpenAppAd() {
    if (network_) network_->Load(AdFormat::AppOpen, openScreenAppId);
}

// One permission covers one attempt: canOpenAd is closed afterwards even if no ad was ready. At
// launch it is true, so the first loaded ad shows; the reload after hiding finds it false and
// waits.
void MAXAdsManager::ShowAdIfReady() {
    engine::Log::Info("App Open Show");
    if (canOpenAd && network_ && network_->IsReady(AdFormat::AppOpen, openScreenAppId))
        network_->Show(AdFormat::AppOpen, openScreenAppId);
    NotShowOpenAd();
}

// Setting appopened also makes returns from the background count, so calling this to skip the
// launch ad still leaves later return ads possible.
void MAXAdsManager::NotShowOpenAd() {
    canOpenAd = false;
    appopened = true;
}

// Returns are ignored until the launch ad has been dealt with. returnAd_ is set before the show so
// that AppOpenTitle already sees it when the ad appears; it is not cleared again, so later ads
// count as returns too.
void MAXAdsManager::OnApplicationPause(bool paused) {
    if (paused || !appopened) return;
    engine::Log::Info("App Open Show1111");
    canOpenAd = true;
    returnAd_ = true;
    ShowAdIfReady();
}

// INSTANCE is held as the base type, hence the cast; with no gateway, or one of another kind, the
// result is "Welcome". So it is for GameStartNum 1 with no return yet, while GameStartNum 2 gives
// "Welcome back".
std::string MAXAdsManager::AppOpenTitle() {
    const auto* ads = dynamic_cast<const MAXAdsManager*>(INSTANCE.get());
    const bool back = ads && (ads->returnAd_ || ads->GameStartNum > 1);
    return back ? "Welcome back" : "Welcome";
}

// --- banner ---

void MAXAdsManager::InitializeBannerAds() {
    engine::Ref<MAXAdsManager> self(this);
    // The banner is created and then hidden; it first appears kBannerDelay after the next scene
    // load, as a scene loaded earlier does not trigger the listener.
    network_->CreateBanner(bannerAppid);
    network_->SetBannerBackgroundColor(bannerAppid, 0.f, 0.f, 0.f, 1.f);
    sdk::AdHandlers h;
    h.onLoaded = [self](const std::string&) {
        if (self) self->AdEvent(AdAction::Show, AdType::Banner, "Banner");
    };
    h.onLoadFailed = [self](const std::string& unit, const std::string&) {
        if (!self) return;
        self->AdEvent(AdAction::FailedShow, AdType::Banner, "Banner");
        engine::Log::Info("Load Banner Failed! " + UnitForLog(unit));
    };
    h.onClicked = [self](const std::string&) {
        if (self) self->AdEvent(AdAction::Clicked, AdType::Banner, "Banner");
    };
    h.onRevenuePaid = [](const std::string&, double) {
        if (DebugManager* debug = DebugManager::instance.get()) debug->setBannerTime();
    };
    network_->SetHandlers(AdFormat::Banner, std::move(h));
    network_->HideBanner(bannerAppid);
    // The id guards against a second listener, and so a second delayed ShowBanner per scene, if
    // the set-up runs again.
    if (!sceneListener_)
        sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
            [self](const std::string&) {
                if (!self) return;
                DelayProcessor::DelayProcess(kBannerDelay, [self] {
                    if (self) self->ShowBanner();
                });
            },
            this);
    engine::Log::Info("InitializeBannerAds Success!");
}

void MAXAdsManager::ShowBanner() {
    if (!network_) return;
    network_->ShowBanner(bannerAppid);
    engine::Log::Info("Show Banner Success!");
    if (DebugManager* debug = DebugManager::instance.get()) debug->setBannerTime();
}

// --- connectivity ---

void MAXAdsManager::CheckInternetConnection(std::function<void(bool)> result) {
    // Only queues the request; Update polls it and calls `result`. Several checks can be pending
    // at once, each with its own callback.
    checks_.push_back({std::make_unique<sdk::AsyncHttpHead>(connectivityCheckUrl, kConnectivityTimeout), std::move(result)});
}

}  // namespace game
