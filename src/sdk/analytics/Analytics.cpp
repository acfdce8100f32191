/*
 * Turns progression, ad and revenue calls into short texts that Record keeps in memory, appends to
 * a JSON lines file once one is set, and writes to the log. Remote configs are a separate map of
 * texts that SetRemoteConfigs replaces whole before calling the listeners; LoadRemoteConfigs reads
 * a file and goes through the same step. A process-wide slot owns the installed service and starts
 * with a LocalAnalytics, so Current() works before any Install.
 */
#include "sdk/analytics/Analytics.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/store/Files.h"

namespace sdk {

const char* ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers that check
    // enum switches can point at a newly added one.
    return "?";
}

const char* ToString(AdAction a) {
    switch (a) {
        case AdAction::Show: return "Show";
        case AdAction::Clicked: return "Clicked";
        case AdAction::FailedShow: return "FailedShow";
    }
    return "?";
}

const char* ToString(AdType t) {
    switch (t) {
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Banner: return "Banner";
    }
    return "?";
}

void LocalAnalytics::Initialize() {
    // Counts repeated calls as well, so it can pass 1 while the log line below is written once.
    ++initializeCalls;
    if (initialized_) return;
    initialized_ = true;
    engine::Log::Info("Analytics: initialised (local log)");
}

void LocalAnalytics::Record(const std::string& kind, const std::string& text) {
    events_.push_back(Event{kind, text});
    // After one failed append the file is left alone until WriteTo clears the flag: one error is
    // reported, not one per event.
    if (!file_.path().empty() && !writeFailed_) {
        nlohmann::json line{{"time", static_cast<long long>(std::time(nullptr))}, {"kind", kind}, {"text", text}};
        std::string error;
        if (!file_.Append(line.dump(), &error)) {
            writeFailed_ = true;
            engine::Log::ProgramError("Analytics: cannot write " + file_.path() + " (" + error +
                                      "); events are kept in memory only");
        }
    }
    engine::Log::Info("Analytics: " + kind + " " + text);
}

void LocalAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& name) {
    Record("progression", std::string(ToString(status)) + " " + name);
}

void LocalAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& network,
                                const std::string& placement) {
    Record("ad", std::string(ToString(action)) + " " + ToString(type) + " " + network + " " + placement);
}

void LocalAnalytics::AddAdRevenue(const std::string& network, const std::string& adUnit, double revenue) {
    char buf[64];
    // Six decimals keep small amounts visible: 0.002 becomes "0.002000".
    std::snprintf(buf, sizeof buf, "%.6f", revenue);
    Record("revenue", network + " " + adUnit + " " + buf);
}

std::string LocalAnalytics::GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) {
    auto it = remote_.find(key);
    // The default stands in for a missing key only; a key set to an empty text returns that empty
    // text.
    return it == remote_.end() ? defaultValue : it->second;
}

int LocalAnalytics::OnRemoteConfigsUpdated(std::function<void()> listener) {
    // Ids count up and are not handed out again on removal, so an old id cannot remove a later
    // listener.
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void LocalAnalytics::RemoveRemoteConfigsListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

void LocalAnalytics::SetRemoteConfigs(std::map<std::string, std::string> values) {
    // The new map is in place before any listener runs, so a listener that reads a value gets the
    // new one. Keys absent from it are gone, not merged.
    remote_ = std::move(values);
    auto listeners = listeners_;  // a listener may unsubscribe while we call
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}

bool LocalAnalytics::LoadRemoteConfigs(const std::string& file, std::string* error) {
    nlohmann::json doc;
    std::string why;
    if (!engine::Assets::ReadJsonObject(file, doc, why)) {
        if (error) *error = why;
        return false;
    }
    // Collected apart so that a bad entry changes nothing: with {"a": "1", "b": 2} the load fails
    // at b, and a is not applied either.
    std::map<std::string, std::string> values;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            if (error) *error = file + ": \"" + key + "\" is not text";
            return false;
        }
        values[key] = value.get<std::string>();
    }
    SetRemoteConfigs(std::move(values));
    return true;
}

void LocalAnalytics::WriteTo(const std::string& path) {
    file_.SetPath(path);
    // A new path gets a fresh try even if the previous one failed.
    writeFailed_ = false;
}

std::string LocalAnalytics::DefaultLogFile() { return engine::Files::PersistentDataPath() + "/analytics.jsonl"; }

namespace {
std::unique_ptr<IAnalytics>& Slot() {
    static std::unique_ptr<IAnalytics> impl = std::make_unique<LocalAnalytics>();
    return impl;
}
}  // namespace

IAnalytics& Analytics::Current() { return *Slot(); }

void Analytics::Install(std::unique_ptr<IAnalytics> impl) {
    // Destroys the previous implementation along with its events and listeners, so references from
    // Current() must not be kept across this call.
    Slot() = impl ? std::move(impl) : std::make_unique<LocalAnalytics>();
}

LocalAnalytics* Analytics::Local() { return dynamic_cast<LocalAnalytics*>(Slot().get()); }

}  // namespace sdk
