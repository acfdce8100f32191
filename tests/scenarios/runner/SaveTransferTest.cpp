// Moving the progress to another device: an exported line imported into a fresh data folder
// opens the same restaurant as the original; damaged or foreign texts change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveTransfer.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::string text;
    engine::Files::ReadAll(path, text);
    return text;
}

// The state a restaurant opens in from the data folder: a few frames, no bot.
nlohmann::ordered_json Reopen(const std::string& dir) {
    auto run = runnertest::Open(runnertest::Settings(dir, "Game_1", false));
    run->Advance(1.0);
    return run->Dump();
}

// A restaurant played for a while by the bot, and its progress as a line.
struct Played {
    std::string dir, line;
};

Played PlayAndExport(const std::string& dir) {
    runnertest::Play(runnertest::Settings(dir), 40.0);
    engine::Files::SetPersistentDataPath(dir);
    engine::PlayerPrefs::Reload();
    Played p{dir, ""};
    std::string error;
    EXPECT_TRUE(game::SaveTransfer::Export(p.line, &error)) << error;
    return p;
}

TEST(SaveTransfer, ImportIntoAFreshFolderOpensTheSameRestaurant) {
    Played a = PlayAndExport(runnertest::ScratchDir("a"));
    EXPECT_EQ(a.line.find('\n'), std::string::npos);
    EXPECT_EQ(a.line.rfind("snackyard-save:1:", 0), 0u);

    const std::string b = runnertest::ScratchDir("b");
    engine::Files::SetPersistentDataPath(b);
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetInt("Sound", 1);  // this device's own switch stays as it is
    std::vector<std::string> kept;
    std::string error;
    ASSERT_TRUE(game::SaveTransfer::Import(a.line, kept, &error)) << error;
    EXPECT_EQ(kept.size(), 1u);  // the preference file it had; there was no save
    EXPECT_EQ(Read(b + "/SaveData.json"), Read(a.dir + "/SaveData.json"));

    nlohmann::ordered_json there = Reopen(a.dir), here = Reopen(b);
    EXPECT_EQ(here["switches"]["sound"], false);
    here.erase("switches");
    there.erase("switches");
    EXPECT_GE(there["unlocked"].get<int>(), 4);
    EXPECT_EQ(here.dump(1), there.dump(1));
}

TEST(SaveTransfer, DamagedOrForeignTextIsRefusedAndChangesNothing) {
    Played a = PlayAndExport(runnertest::ScratchDir("a"));
    const std::string b = runnertest::ScratchDir("b");
    runnertest::Play(runnertest::Settings(b, "Game_1", false), 2.0);  // progress of its own
    engine::Files::SetPersistentDataPath(b);
    engine::PlayerPrefs::Reload();
    const std::string save = Read(b + "/SaveData.json"), prefs = Read(b + "/prefs.json");
    ASSERT_FALSE(save.empty());

    std::string edited = a.line;
    edited[edited.size() / 2] = edited[edited.size() / 2] == 'A' ? 'B' : 'A';
    std::string otherVersion = a.line;
    otherVersion.replace(0, std::string("snackyard-save:1").size(), "snackyard-save:2");
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"blank", "  \n", "empty"},
        {"cut short", a.line.substr(0, a.line.size() / 2), "checksum"},
        {"last digit lost", a.line.substr(0, a.line.size() - 1), "checksum"},
        {"one letter changed", edited, "checksum"},
        {"another format", otherVersion, "format 2"},
        {"foreign", "{\"playerMoney\": 100000}", "not a Snackyard save"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> kept;
        std::string error;
        EXPECT_FALSE(game::SaveTransfer::Import(c.text, kept, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(kept.empty()) << c.what;
    }
    EXPECT_EQ(Read(b + "/SaveData.json"), save);
    EXPECT_EQ(Read(b + "/prefs.json"), prefs);
    for (const auto& f : fs::directory_iterator(b))
        EXPECT_EQ(f.path().string().find("before-import"), std::string::npos) << f.path();

    // A sound import over it keeps both files it replaces, byte for byte.
    std::vector<std::string> kept;
    std::string error;
    ASSERT_TRUE(game::SaveTransfer::Import("  " + a.line + "\n", kept, &error)) << error;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(Read(kept[0]), save);
    EXPECT_EQ(Read(kept[1]), prefs);
}

}  // namespace
