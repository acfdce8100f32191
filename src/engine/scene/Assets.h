#pragma once
// Where the game's data files live. Scenes are assets/scenes/NAME.json, prefabs are named by
// their resource path: "Prefabs/Car/Car01" is assets/prefabs/Car/Car01.json.
//
// The folder is, in this order: the one given to SetRoot; $SNACK_ASSETS; an assets/ folder
// next to the executable (or one or two levels up); the source tree's assets/ when the
// program was built with SNACK_SOURCE_DIR; assets/ in the working folder.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Assets {
    // An empty dir goes back to the default search.
    static void SetRoot(const std::string& dir);
    static std::string Root();

    // True for names made only of letters, digits and '_' (scene names).
    static bool IsValidSceneName(const std::string& name);
    static std::string ScenePath(const std::string& sceneName);

    // "Prefabs/A/B" -> <root>/prefabs/A/B.json. False with a message when the resource path
    // is not of that form or could step outside the prefab folder.
    static bool PrefabFile(const std::string& resourcePath, std::string& file, std::string& error);

    // Whole file; false with a message naming the file when it cannot be read.
    static bool ReadText(const std::string& file, std::string& out, std::string& error);
    // A settings file: its text read as above and parsed (comments allowed, nesting
    // bounded, never throws) into a JSON object; false with a message naming the file.
    static bool ReadJsonObject(const std::string& file, nlohmann::json& out, std::string& error);

    // Called before main by programs built with SNACK_SOURCE_DIR (see below).
    static bool NoteSourceDir(const char* dir);
};

}  // namespace engine

// The snack_all target defines SNACK_SOURCE_DIR for the programs and tests that link it; the
// engine libraries themselves are built without it, so each program hands it over here.
#ifdef SNACK_SOURCE_DIR
namespace engine::detail {
inline const bool kSourceDirNoted = ::engine::Assets::NoteSourceDir(SNACK_SOURCE_DIR);
}
#endif
