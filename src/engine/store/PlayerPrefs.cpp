#include "engine/store/PlayerPrefs.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/store/Files.h"

namespace engine {

namespace {

struct Store {
    bool loaded = false;
    std::string path;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

Store& S() {
    static Store s;
    return s;
}

std::recursive_mutex& M() {
    static std::recursive_mutex m;
    return m;
}

void Clear(Store& s) {
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
}

// An unreadable store is moved aside and the game goes on with defaults.
void RejectFile(Store& s, const std::string& why) {
    std::string aside = Files::MoveAside(s.path);
    const std::string text = "Preference store " + s.path + " is unreadable (" + why + ")" +
                             (aside.empty() ? "; it could not be moved aside" : "; kept as " + aside) +
                             "; starting with default preferences";
    ProgramErrors::Report(ProgramError::Kind::KeptAside, aside.empty() ? s.path : aside, text);
    Clear(s);
}

Store& Loaded() {
    Store& s = S();
    std::string path = Files::PersistentDataPath() + "/prefs.json";
    if (s.loaded && s.path == path) return s;
    Clear(s);
    s.loaded = true;
    s.path = path;
    if (!Files::Exists(path)) return s;
    std::string text, error;
    if (!Files::ReadAll(path, text, &error)) {
        RejectFile(s, error);
        return s;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        if (j.contains("ints"))
            for (auto& [k, v] : j.at("ints").items()) s.ints[k] = v.get<int>();
        if (j.contains("floats"))
            for (auto& [k, v] : j.at("floats").items()) s.floats[k] = v.get<float>();
        if (j.contains("strings"))
            for (auto& [k, v] : j.at("strings").items()) s.strings[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        RejectFile(s, e.what());
    }
    return s;
}

void Write(Store& s) {
    nlohmann::json j;
    j["ints"] = s.ints;
    j["floats"] = s.floats;
    j["strings"] = s.strings;
    std::string error;
    if (!Files::WriteAtomic(s.path, j.dump(), &error))
        ProgramErrors::Report(ProgramError::Kind::NotWritten, s.path, "Preference store not written: " + error);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.ints.find(key);
    return it == s.ints.end() ? def : it->second;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.floats.find(key);
    return it == s.floats.end() ? def : it->second;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.strings.find(key);
    return it == s.strings.end() ? def : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.ints.find(key);
    if (it != s.ints.end() && it->second == value) return;
    s.ints[key] = value;
    Write(s);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.floats.find(key);
    if (it != s.floats.end() && it->second == value) return;
    s.floats[key] = value;
    Write(s);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.strings.find(key);
    if (it != s.strings.end() && it->second == value) return;
    s.strings[key] = value;
    Write(s);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    return s.ints.count(key) || s.floats.count(key) || s.strings.count(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    s.ints.erase(key);
    s.floats.erase(key);
    s.strings.erase(key);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    Clear(s);
    Write(s);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Reload() {
    std::lock_guard<std::recursive_mutex> l(M());
    S().loaded = false;
}

std::string PlayerPrefs::FilePath() {
    std::lock_guard<std::recursive_mutex> l(M());
    return Loaded().path;
}

}  // namespace engine
