#pragma once
// The ad gateway over the ads SDK (sdk::AdNetwork): app-open ad at launch and on return
// from the background, interstitials paced by a minimum interval, rewarded videos, the
// banner shown 5 s after every scene load, reloads with back-off, every ad event to
// analytics, and the connectivity check.
//
// The key, the unit identifiers and the connectivity address come from the settings file
// (assets/settings/ads.json), not from the scene, and are never written to the log.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/BackgroundReturn.h"
#include "game/ads/BaseAdsManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/net/HttpHead.h"

namespace game {

class MAXAdsManager : public BaseAdsManager {
public:
    std::string SDK_KEY_STR;
    std::string openScreenAppId;
    std::string interstitialAdsAppId;
    std::string bannerAppid;
    std::string rewardedAppId;
    std::string connectivityCheckUrl;

    bool canOpenAd = true;
    bool appopened = false;
    bool _startLoopInterstitialAds = false;
    float LoopInterstitialCD = 40.f;  // becomes INTER_ADS at the first frame after the SDK started
    float _loopInterstitialTimer = 0.f;
    int retryAttempt = 0;  // shared by the rewarded and interstitial loaders

    static constexpr float kBannerDelay = 5.f;
    static constexpr double kConnectivityTimeout = 5.0;
    static constexpr int kMaxBackoffPower = 6;

    std::string GaSdkName() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void InitSDK() override;
    void ShowInterstitial() override;
    void PlayerRewardAds() override;
    bool RewardedAdsIsReady() override;
    void NotShowOpenAd() override;
    void ShowNormalInterstitial() override;
    void Describe(engine::Describer& d) override;

    void StartLoopInterstitial();
    void ResetLoopInterstitial();
    void ShowAdIfReady();
    void ShowBanner();
    // The app went to the background (true) or came back (false). Only a real return gets
    // here: the focus rule (BackgroundReturn) sorts out the player's own pauses.
    void OnApplicationPause(bool paused);
    // The caption of the app-open ad on screen: the first launch's ad is a welcome, later
    // ones and those on a return from the background welcome the player back.
    static std::string AppOpenTitle();
    // An HTTP HEAD to the connectivity address, at most 5 s; `result` gets true exactly on
    // a clean 200 (on the main thread, in a later frame).
    void CheckInternetConnection(std::function<void(bool)> result);

    // Seconds before the next load after `attempt` failures in a row: 2, 4, ..., 64.
    static float RetryDelay(int attempt);

protected:
    void ResetLoopInterstitialTimer() override { ResetLoopInterstitial(); }

private:
    void OnSdkInitialized();
    void InitializeOpenAppAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadOpenAppAd();
    void AdEvent(sdk::AdAction action, sdk::AdType type, const std::string& placement);
    void ClearNetworkHandlers();
    // A full-screen ad of `format` came on screen: the game stands still.
    void OnScreen(sdk::AdFormat format);
    // It left the screen (hidden, or failed after it came): the game goes on once no other
    // full-screen ad is up. An ad that never came on screen gives nothing back, so that a
    // failed show does not start the game under the ad that is really there.
    void OffScreen(sdk::AdFormat format);

    struct PendingCheck {
        std::unique_ptr<sdk::AsyncHttpHead> request;
        std::function<void(bool)> result;
    };
    std::vector<PendingCheck> checks_;
    sdk::IAdNetwork* network_ = nullptr;
    std::array<bool, 4> onScreen_{};  // by sdk::AdFormat
    BackgroundReturn background_;
    bool returnAd_ = false;  // the app-open ad asked for last is for a return
    int pauseListener_ = 0;
    int focusListener_ = 0;
    int sceneListener_ = 0;
};

}  // namespace game
