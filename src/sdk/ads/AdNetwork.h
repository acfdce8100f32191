#pragma once
// The ads SDK behind a small interface: start-up, app-open ads, interstitials, rewarded
// videos and a banner, each with its notifications. The ad gateway of the game is its only
// caller. The build installs one implementation with AdNetwork::Install; without one a
// SimulatedAdNetwork is used.
//
// Threads: every notification comes on the main thread, from Tick, except the reward of a
// rewarded video, which the network may report from a thread of its own.
#include <functional>
#include <memory>
#include <string>

namespace sdk {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };
const char* ToString(AdFormat f);

// One ad format's notifications; a handler left empty is not called.
struct AdHandlers {
    std::function<void(const std::string& unit)> onLoaded;
    std::function<void(const std::string& unit, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& unit)> onDisplayed;
    std::function<void(const std::string& unit)> onClicked;
    std::function<void(const std::string& unit, double revenue)> onRevenuePaid;
    std::function<void(const std::string& unit)> onHidden;
    std::function<void(const std::string& unit, int errorCode)> onDisplayFailed;
    // Rewarded videos only; may come from another thread.
    std::function<void(const std::string& unit)> onRewardReceived;
    // Banners only.
    std::function<void(const std::string& unit)> onExpanded;
    std::function<void(const std::string& unit)> onCollapsed;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // --- start ---
    virtual bool IsInitialized() const = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    // Called once the network has started (on the main thread).
    virtual void SetInitializedHandler(std::function<void()> handler) = 0;
    // The network's name, sent with every ad event.
    virtual std::string NetworkName() const = 0;

    // --- full-screen formats (AppOpen, Interstitial, Rewarded) ---
    virtual void SetHandlers(AdFormat format, AdHandlers handlers) = 0;
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    // Without a loaded ad, display fails.
    virtual void Show(AdFormat format, const std::string& unit) = 0;

    // --- banner ---
    // At the bottom centre of the screen.
    virtual void CreateBanner(const std::string& unit) = 0;
    // Red, green, blue, alpha in 0..1.
    virtual void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    // Impression revenue of every format (the analytics service listens).
    virtual void SetRevenueListener(std::function<void(AdFormat, const std::string& unit, double revenue)> fn) = 0;

    // Moves the network on by `realSeconds` (loads finish, shown ads count down); runs the
    // notifications that are due. Called by the gateway once a frame, on the main thread.
    virtual void Tick(double realSeconds) = 0;
};

struct AdNetwork {
    static IAdNetwork& Current();
    // Replaces the implementation; nullptr puts a fresh SimulatedAdNetwork back.
    static void Install(std::unique_ptr<IAdNetwork> impl);
    // The installed network when it is the simulated one, else nullptr.
    static class SimulatedAdNetwork* Simulated();
};

}  // namespace sdk
