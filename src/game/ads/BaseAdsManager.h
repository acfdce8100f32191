#pragma once
// The ad gateway's base: the statics the rest of the game reads (the pacing values, the
// purpose of the rewarded video under way), the rewarded-video request with its
// main-thread queue, and the time controls that hold the game still under a full-screen
// ad. MAXAdsManager puts it over the ads SDK; the base alone shows nothing.
//
// The first gateway of a run becomes INSTANCE and is kept across scene loads; one made
// later by another scene removes itself. Only the reward can arrive on another thread:
// HandOverReward is the one entry point that may be called from there.
#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/events/Signal.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

class BaseAdsManager : public engine::Component, public sdk::IRewardedAds {
public:
    using RewardType = sdk::RewardType;

    inline static engine::Ref<BaseAdsManager> INSTANCE;

    // Pacing, in seconds (START_ADS_LV a restaurant number). The remote update at creation
    // replaces them with the remote values or the default texts (120, 3, 20, 60).
    inline static float INTER_ADS = 120.f;
    inline static int START_ADS_LV = 3;
    inline static float AFK_ADS = 30.f;
    inline static float FORCE_ADS = 180.f;
    inline static float INTER_ADS_R = 50.f, AFK_ADS_R = 15.f, FORCE_ADS_R = 60.f;
    inline static float INTER_ADS_D = 50.f, AFK_ADS_D = 15.f, FORCE_ADS_D = 60.f;
    // For the debug panel only: AFK, force, interstitial.
    inline static std::array<float, 3> defaultData{AFK_ADS_D, FORCE_ADS_D, INTER_ADS_D};
    inline static std::array<float, 3> remoteData{AFK_ADS_R, FORCE_ADS_R, INTER_ADS_R};
    // The purpose of the rewarded video asked for last; Null once its reward came.
    inline static RewardType rewardType = RewardType::Null;

    // Remote-config keys and their default texts.
    static constexpr const char* kInterKey = "INTER_ADS";
    static constexpr const char* kStartLvKey = "START_ADS_LV";
    static constexpr const char* kAfkKey = "AFK_ADS";
    static constexpr const char* kForceKey = "FORCE_ADS";
    static constexpr const char* kInterDefault = "120";
    static constexpr const char* kStartLvDefault = "3";
    static constexpr const char* kAfkDefault = "20";
    static constexpr const char* kForceDefault = "60";

    float originTimeScale = 1.f;          // restored after every ad
    std::function<void()> rewardCallback;  // runs when the reward is granted
    engine::Signal<> onCloseInterstitial;  // an interstitial was closed
    int GameStartNum = 0;                  // launches of the game, this one included
    bool crunning = false;                 // the force-interstitial routine runs
    engine::RoutineHandle ForceInter;

    // What the ads did this run, for the state dump.
    struct Counts {
        int shown = 0;     // full-screen ads that came on screen
        int rewarded = 0;  // reward callbacks run
        int failed = 0;    // loads and shows that failed
    };
    Counts counts;

    // --- overridable steps, in this order ---
    virtual std::string GaSdkName() const { return "admob"; }
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void InitSDK() {}
    virtual void ShowInterstitial() {}
    virtual int ReturnADStartLvl() { return START_ADS_LV; }
    virtual void PlayerRewardAds() {}
    virtual bool RewardedAdsIsReady() { return false; }
    virtual void NotShowOpenAd() {}
    virtual void ShowNormalInterstitial() {}

    void OnDestroy() override;

    // A rewarded video; `p` runs once, on the main thread, only when the reward is granted.
    void ShowRewardAds(RewardType rType, std::function<void()> p) override;
    // Any thread: the network granted the reward. The callback is queued for the main
    // thread, the purpose cleared and the interstitial interval restarted.
    void HandOverReward();

    void StopTime();
    void ResetTime();
    void OnApplicationPauseOnAds(bool isPaused);
    void showForceInterstitial();
    void stopForceInterstitial();

    // Reads the four pacing values from the analytics service's remote configs.
    void RemoteUpdate();

    static std::string GetGAPlacementByRewardType(RewardType type);
    static const char* RewardTypeName(RewardType type);
    // The purpose under way, read under the queue's lock.
    RewardType CurrentRewardType();
    // The values before the first remote update (for tests).
    static void ResetStatics();

protected:
    // The interstitial interval starts again (a granted reward counts as an interstitial).
    virtual void ResetLoopInterstitialTimer() {}
    bool duplicate_ = false;

private:
    engine::Routine ForceInterstitial();
    void DrainMainThreadQueue();

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    bool resetLoopPending_ = false;
    int remoteListener_ = 0;
};

}  // namespace game
