#pragma once
// The analytics service behind a small interface: initialisation, progression events
// (one per station level bought), ad events, and remote-config values read as text with a
// default. The build installs one implementation with Analytics::Install; without one the
// local implementation is used, which writes every event to the game's log and keeps it
// in memory so that tests and the runner can see it. The programs also have it append
// every event as a JSON line to a file in the data folder (WriteTo) and read the remote
// configs from assets/settings/remote-config.json (LoadRemoteConfigs); without those its
// remote configs are whatever the program sets (none, so every read gives its default).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/LineFile.h"

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, Clicked, FailedShow };
enum class AdType { RewardedVideo, Interstitial, Banner };

const char* ToString(ProgressionStatus s);
const char* ToString(AdAction a);
const char* ToString(AdType t);

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Idempotent: a second call changes nothing.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& network,
                            const std::string& placement) = 0;
    // Impression revenue reported by the ads service.
    virtual void AddAdRevenue(const std::string& network, const std::string& adUnit, double revenue) = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) = 0;
    // Called whenever new remote configs arrive. Returns an id for RemoveRemoteConfigsListener.
    virtual int OnRemoteConfigsUpdated(std::function<void()> listener) = 0;
    virtual void RemoveRemoteConfigsListener(int id) = 0;
};

class LocalAnalytics final : public IAnalytics {
public:
    struct Event {
        std::string kind;  // "progression", "ad", "revenue"
        std::string text;  // e.g. "Start Level_1_Counter_AreaLevel_2"
    };

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
    void AddAdRevenue(const std::string& network, const std::string& adUnit, double revenue) override;
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) override;
    int OnRemoteConfigsUpdated(std::function<void()> listener) override;
    void RemoveRemoteConfigsListener(int id) override;

    // Replaces the remote configs and tells the listeners, as a fetch would.
    void SetRemoteConfigs(std::map<std::string, std::string> values);
    // Remote configs from a JSON object of texts. False, with the reason and nothing
    // changed, when the file cannot be read or holds anything but texts.
    bool LoadRemoteConfigs(const std::string& file, std::string* error);
    // Appends every event from now on as one JSON line ({"time", "kind", "text"}) to
    // `path`; "" stops. A file that cannot be written is reported once, on standard error.
    void WriteTo(const std::string& path);
    // The conventional file in the data folder.
    static std::string DefaultLogFile();

    const std::vector<Event>& Events() const { return events_; }
    int initializeCalls = 0;

private:
    void Record(const std::string& kind, const std::string& text);

    bool initialized_ = false;
    std::map<std::string, std::string> remote_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    std::vector<Event> events_;
    engine::LineFile file_;
    bool writeFailed_ = false;
};

struct Analytics {
    // The installed implementation (a LocalAnalytics until something else is installed).
    static IAnalytics& Current();
    // Replaces the implementation; nullptr puts a fresh LocalAnalytics back.
    static void Install(std::unique_ptr<IAnalytics> impl);
    // The installed implementation when it is the local one, else nullptr.
    static LocalAnalytics* Local();
};

}  // namespace sdk
