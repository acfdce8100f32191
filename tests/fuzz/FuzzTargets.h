#pragma once
// What each fuzz target does with one input: the save-file reader, the preference store
// and the scene loader must take any bytes without crashing, hanging or throwing. The
// libFuzzer programs (fuzz_*.cpp, built by the sanitizer preset) and the regression test
// (regression/, in every build) share these, so every input kept in corpus/ is checked
// by the normal suite too.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveData.h"

namespace fuzztargets {

inline std::string ScratchFolder(const char* what) {
    static const std::string base =
        (std::filesystem::temp_directory_path() / ("snack-fuzz-" + std::to_string(::getpid()))).string();
    std::string dir = base + "/" + what;
    std::filesystem::create_directories(dir);
    return dir;
}

// Empties `dir` (files set aside by the readers pile up otherwise).
inline void Empty(const std::string& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

// A text that reads must write back and read again to the same record.
inline void Save(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::SaveData d;
    std::string error;
    if (!game::SaveData::FromJson(text, d, error)) return;
    const std::string written = game::SaveData::ToJson(d);
    game::SaveData back;
    if (!game::SaveData::FromJson(written, back, error) || game::SaveData::ToJson(back) != written) std::abort();
}

// The same bytes as the file of the game: read with a start-up's ReadSaveData.
inline void SaveFile(const uint8_t* data, size_t size) {
    static const std::string dir = ScratchFolder("save");
    engine::Files::SetPersistentDataPath(dir);
    Empty(dir);
    std::ofstream(dir + "/SaveData.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
    game::SaveData d = game::SaveData::ReadSaveData();
    for (int n = 1; n <= game::SaveData::kSlotCount; ++n) {
        const game::GameLevel& g = *d.Slot(n);
        for (const auto& f : game::UpgradeLevels::kFields)
            if (g.*f.member < 0 || g.*f.member > game::UpgradeLevels::kMaxLevel) std::abort();
    }
    if (d.playerMoney < 0) std::abort();
}

inline void Prefs(const uint8_t* data, size_t size) {
    static const std::string dir = ScratchFolder("prefs");
    engine::Files::SetPersistentDataPath(dir);
    Empty(dir);
    std::ofstream(dir + "/prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::GetInt("total");
    engine::PlayerPrefs::GetFloat("CreatTime");
    engine::PlayerPrefs::GetString("lastStartTime");
    engine::PlayerPrefs::SetInt("total", 1);  // and what was kept writes back
}

inline void Scene(const uint8_t* data, size_t size) {
    static const std::string root = ScratchFolder("assets");
    static engine::World* world = [] {
        auto* w = new engine::World;
        engine::RegisterEngineComponents();
        return w;
    }();
    world->MakeCurrent();
    engine::Assets::SetRoot(root);
    std::filesystem::create_directories(root + "/scenes");
    std::ofstream(root + "/scenes/Fuzz.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    world->Get<engine::SceneManager>().Load("Fuzz");
    world->Step(1.f / 60.f);
}

}  // namespace fuzztargets
