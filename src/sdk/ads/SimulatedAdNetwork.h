#pragma once
// An ad network of our own for builds without a real one. Ads load after `loadSeconds`;
// a shown full-screen ad stays on screen for `adSeconds` (its countdown) and is then
// closed by Close() (the desktop's close button) or on its own when `autoClose` is set.
// A rewarded video closed after its countdown grants the reward, which is reported on the
// thread that closes it, before the video is hidden; closed earlier, it grants nothing.
// Each step can be made to fail, for tests and for trying the game's failure paths.
//
// All times are real seconds given to Tick, so ads run while the game's time stands still.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdNetwork.h"

namespace sdk {

class SimulatedAdNetwork final : public IAdNetwork {
public:
    struct Options {
        double initSeconds = 0.2;
        double loadSeconds = 1.0;
        double adSeconds = 5.0;
        bool autoClose = true;     // close each ad at the end of its countdown
        bool failLoad = false;     // every load fails
        bool failShow = false;     // every show is displayed and then fails
        double revenue = 0.002;    // per impression
    };

    SimulatedAdNetwork() = default;
    explicit SimulatedAdNetwork(Options o) : options(o) {}
    ~SimulatedAdNetwork() override;

    Options options;

    bool IsInitialized() const override { return initialized_; }
    void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
    void Initialize() override;
    void SetInitializedHandler(std::function<void()> handler) override { onInitialized_ = std::move(handler); }
    std::string NetworkName() const override { return "Simulated"; }

    void SetHandlers(AdFormat format, AdHandlers handlers) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;

    void CreateBanner(const std::string& unit) override;
    void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    void SetRevenueListener(std::function<void(AdFormat, const std::string&, double)> fn) override {
        revenueListener_ = std::move(fn);
    }

    void Tick(double realSeconds) override;
    // Back to a network that was never started (its options kept): what a new run of the
    // game meets. Handlers are dropped too.
    void Reset();

    // --- what the front end draws and does ---
    // The full-screen ad on screen, if any.
    bool Showing() const { return showing_.has_value(); }
    AdFormat ShowingFormat() const { return showing_.value_or(AdFormat::Interstitial); }
    // Seconds left of the shown ad's countdown (0 once it may be closed with its reward).
    double SecondsLeft() const;
    // Closes the shown ad (a rewarded video grants its reward only after its countdown).
    void Close();
    // A click on the ad itself.
    void Click();
    bool BannerShown() const { return bannerCreated_ && bannerShown_; }

    // Counts, for tests.
    int loads = 0;
    int shows = 0;

private:
    struct FormatState {
        AdHandlers handlers;
        std::string unit;
        bool loading = false;
        double loadLeft = 0;
        bool loaded = false;
    };
    FormatState& State(AdFormat f) { return formats_[static_cast<size_t>(f)]; }
    const FormatState& State(AdFormat f) const { return formats_[static_cast<size_t>(f)]; }
    void ReportReward(const std::string& unit);

    std::array<FormatState, 4> formats_;
    std::function<void()> onInitialized_;
    std::function<void(AdFormat, const std::string&, double)> revenueListener_;
    bool hasKey_ = false;
    bool initializing_ = false;
    double initLeft_ = 0;
    bool initialized_ = false;
    std::optional<AdFormat> showing_;
    std::string showingUnit_;
    std::vector<std::function<void()>> pending_;
    double adLeft_ = 0;
    bool bannerCreated_ = false;
    bool bannerShown_ = false;
    bool bannerLoaded_ = false;
};

}  // namespace sdk
