#pragma once
// The ads SDK's settings: its key, the four ad unit identifiers and the address of the
// connectivity check, from assets/settings/ads.json. They are secrets of a real build:
// nothing here writes them to the log, and the messages about a bad file name the key,
// never the value.
#include <initializer_list>
#include <string>
#include <utility>

namespace sdk {

struct AdsSettings {
    std::string sdkKey;
    std::string openScreenAppId;
    std::string interstitialAdsAppId;
    std::string bannerAppid;
    std::string rewardedAppId;
    std::string connectivityCheckUrl;

    // Reads <assets>/settings/ads.json. A missing or broken file, or a value that is not
    // text, leaves the affected settings empty and returns false with the reason.
    static bool Load(AdsSettings& out, std::string* error);
    // The key is 86 letters, digits and underscores.
    static bool IsWellFormedSdkKey(const std::string& key);
};

// Reads the named text settings of one settings file, a JSON object of strings. Unknown
// keys and values that are not text are reported by key; the values read are kept.
bool ReadSettingsFile(const std::string& file, const std::initializer_list<std::pair<const char*, std::string*>>& texts,
                      std::string* error);

}  // namespace sdk
