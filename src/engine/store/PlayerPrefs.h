#pragma once
// The preference store: ints, floats and texts under text keys, kept in memory and in
// "prefs.json" in the persistent data folder. A change outside a frame is written at once;
// the changes of one frame are written together at its end, off the main thread (see
// WriteBehind.h), so a frame costs at most one write however many keys it sets.
// Reading takes any bytes: entries of the wrong kind are dropped and numbers beyond the
// range clamped, one short line each, with the original file kept aside ("prefs.json.broken-...");
// a file that is not JSON at all is moved aside.
#include <functional>
#include <string>
#include <vector>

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
    static std::vector<std::string> Keys();
    // Deletes every key for which `keep` is false, in one write.
    static void KeepOnly(const std::function<bool(const std::string& key)>& keep);
    // Waits until every change is on disk.
    static void Save();
    // Forgets the loaded values; the next access reads the file again (tests, data-dir change).
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
