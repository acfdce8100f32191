/*
 * Loads flat JSON objects of text settings into strings the caller names. AdsSettings::Load pairs
 * each setting name with one of its fields and hands the table to ReadSettingsFile, which walks
 * the file's keys, fills the matching strings and gathers every complaint into one message.
 */
#include "sdk/ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"

namespace sdk {

namespace {

// Decides whether a key may be quoted in a message. An 86-character SDK key fails on length alone,
// though its characters would all pass.
bool LooksLikeName(const std::string& key) {
    if (key.empty() || key.size() > 32) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

// Walks the file's keys, not the table, so a setting absent from the file is no error and its
// string keeps what it held.
bool ReadSettingsFile(const std::string& file, const std::initializer_list<std::pair<const char*, std::string*>>& texts,
                      std::string* error) {
    nlohmann::json doc;
    std::string why;
    if (!engine::Assets::ReadJsonObject(file, doc, why)) {
        if (error) *error = why;
        return false;
    }
    // Problems are collected instead of ending the loop, so one bad entry doesn't stop the good
    // ones after it from being stored.
    std::string problems;
    for (auto& [key, value] : doc.items()) {
        std::string* target = nullptr;
        for (auto& [name, slot] : texts)
            if (key == name) target = slot;
        if (!target) {
            // A name is shown only when it looks like one: a key pasted in the wrong place
            // must not reach the log.
            problems += (problems.empty() ? "" : "; ") +
                        (LooksLikeName(key) ? std::string("unknown setting \"") + key + "\""
                                            : std::string("a setting whose name is not one of the file's"));
            continue;
        }
        if (!value.is_string()) {
            problems += (problems.empty() ? "" : "; ") + std::string("\"") + key + "\" is not text";
            continue;
        }
        *target = value.get<std::string>();
    }
    if (!problems.empty()) {
        if (error) *error = file + ": " + problems;
        return false;
    }
    return true;
}

bool AdsSettings::Load(AdsSettings& out, std::string* error) {
    // Cleared first, so a failed read can't leave values from an earlier load.
    out = AdsSettings{};
    const std::string file = engine::Assets::Root() + "/settings/ads.json";
    return ReadSettingsFile(file,
                            {{"sdkKey", &out.sdkKey},
                             {"openScreenAppId", &out.openScreenAppId},
                             {"interstitialAdsAppId", &out.interstitialAdsAppId},
                             {"bannerAppid", &out.bannerAppid},
                             {"rewardedAppId", &out.rewardedAppId},
                             {"connectivityCheckUrl", &out.connectivityCheckUrl}},
                            error);
}

bool AdsSettings::IsWellFormedSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace sdk
