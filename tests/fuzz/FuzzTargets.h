#pragma once
// What each fuzz target does with one input: the save-file reader, the preference store,
// the scene loader, the replay reader and player, and the settings files' reader must take
// any bytes without crashing, hanging or throwing. The
// libFuzzer programs (fuzz_*.cpp, built by the sanitizer preset) and the regression test
// (regression/, in every build) share these, so every input kept in corpus/ is checked
// by the normal suite too.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bot/run/Replay.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Crc32.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveData.h"
#include "sdk/ads/AdsSettings.h"
#include "support/ProcessTag.h"

namespace fuzztargets {

inline std::string ScratchFolder(const char* what) {
    static const std::string base =
        (std::filesystem::temp_directory_path() / ("snack-fuzz-" + testsupport::ProcessTag())).string();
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

// A replay's lines; the checksum line is added here, so that the fuzzer gets past it as
// anyone writing a replay by hand does. A replay that reads is played (when short) and
// compared with its recorded end, as snackyard-sim --replay does.
inline std::string ReplayFile(std::string lines) {
    static const std::string dir = ScratchFolder("replay");
    if (lines.empty() || lines.back() != '\n') lines += '\n';
    char crc[24];
    std::snprintf(crc, sizeof crc, "crc %08x\n", engine::Crc32::Of(lines));
    std::ofstream(dir + "/input.replay", std::ios::binary | std::ios::trunc) << lines << crc;
    return dir + "/input.replay";
}

inline void Replay(const uint8_t* data, size_t size) {
    static const std::string dir = ScratchFolder("replay");
    bot::Replay replay;
    std::string error;
    if (!bot::ReadReplay(ReplayFile(std::string(reinterpret_cast<const char*>(data), size)), "fuzz", replay, &error))
        return;
    if (replay.frames.size() > 120) return;  // a long game is not what this looks for
    const std::string play = dir + "/play";
    std::filesystem::remove_all(play);
    std::filesystem::create_directories(play);
    engine::Assets::SetRoot("");  // the game's own scenes
    nlohmann::ordered_json end;
    if (bot::PlayReplay(replay, play, end, &error)) (void)bot::FirstDifference(replay.endDump, end);
    std::filesystem::remove_all(play);
}

// The same bytes as each settings file of the game. Whatever they hold, a message about
// them never quotes them: a run of more letters and digits than a setting's name may have
// (32, which the message may show) that shows up in the message is a leak.
inline void Settings(const uint8_t* data, size_t size) {
    static const std::string root = ScratchFolder("settings");
    std::filesystem::create_directories(root + "/settings");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(root + "/settings/ads.json", std::ios::binary | std::ios::trunc) << text;
    engine::Assets::SetRoot(root);
    sdk::AdsSettings ads;
    std::string error;
    const bool read = sdk::AdsSettings::Load(ads, &error);
    engine::Assets::SetRoot("");
    if (read) return;
    for (size_t i = 0; i < text.size();) {
        size_t j = i;
        while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
        if (j - i > 32 && error.find(text.substr(i, j - i)) != std::string::npos) std::abort();
        i = j + 1;
    }
}

}  // namespace fuzztargets
