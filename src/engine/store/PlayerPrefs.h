#pragma once
// The preference store: ints, floats and texts under text keys, kept in "prefs.json" in
// the persistent data folder and written at once (atomically) on every change.
#include <string>

namespace engine {

struct PlayerPrefs {
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are immediate; Save exists for callers that expect it.
    static void Save();
    // Forgets the loaded values; the next access reads the file again (tests, data-dir change).
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
