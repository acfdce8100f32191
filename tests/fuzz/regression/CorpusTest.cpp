// Every input kept for the fuzz targets (tests/fuzz/corpus: the seeds and each input that
// once crashed, hung or lost progress) goes through the same code as the fuzzers, in the
// normal suite. The inputs that once lost or took progress are checked for their value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzTargets.h"
#include "engine/store/Files.h"

namespace {

namespace fs = std::filesystem;

std::string CorpusDir(const char* target) { return std::string(SNACK_SOURCE_DIR) + "/tests/fuzz/corpus/" + target; }

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void RunAll(const char* target, void (*fn)(const uint8_t*, size_t)) {
    engine::LogCapture quiet;
    engine::Log::SetConsoleEnabled(false);
    int inputs = 0;
    for (const auto& e : fs::directory_iterator(CorpusDir(target))) {
        SCOPED_TRACE(e.path().filename().string());
        const std::string b = Bytes(e.path());
        fn(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        ++inputs;
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(inputs, 0) << "no inputs in " << CorpusDir(target);
}

TEST(FuzzCorpus, SaveReaderTakesEveryKeptInput) {
    RunAll("save", fuzztargets::Save);
    RunAll("save", fuzztargets::SaveFile);
}

TEST(FuzzCorpus, PreferenceStoreTakesEveryKeptInput) { RunAll("prefs", fuzztargets::Prefs); }

TEST(FuzzCorpus, SceneLoaderTakesEveryKeptInput) { RunAll("scene", fuzztargets::Scene); }

TEST(FuzzCorpus, ReplayReaderAndPlayerTakeEveryKeptInput) { RunAll("replay", fuzztargets::Replay); }

TEST(FuzzCorpus, SettingsReaderTakesEveryKeptInputAndQuotesNone) { RunAll("settings", fuzztargets::Settings); }

// The replays that once crashed the reader or reached undefined behaviour are refused
// with a line saying what is wrong; the seed reads.
TEST(FuzzCorpus, ReplaysThatCrashedAreRefusedWithAReason) {
    for (const auto& e : fs::directory_iterator(CorpusDir("replay"))) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        bot::Replay r;
        std::string error;
        const bool read = bot::ReadReplay(fuzztargets::ReplayFile(Bytes(e.path())), "fuzz", r, &error);
        if (name.rfind("seed", 0) == 0) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(r.frames.size(), 2u);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
        }
    }
}

// The inputs that were read wrongly, by what they must read as.
TEST(FuzzCorpus, InputsThatLostOrTookProgressReadRight) {
    auto read = [](const char* name) {
        const std::string b = Bytes(CorpusDir("save") + "/" + name);
        game::SaveData d;
        std::string error;
        EXPECT_TRUE(game::SaveData::FromJson(b, d, error)) << name << ": " << error;
        return d;
    };
    engine::LogCapture quiet;
    EXPECT_EQ(read("lost-null-slot.json").playerMoney, 50);
    EXPECT_EQ(read("lost-integral-777.0.json").playerMoney, 777);
    game::SaveData minus = read("taken-negative-money.json");
    EXPECT_EQ(minus.playerMoney, 0);
    EXPECT_EQ(minus.levelCount, 3);
    EXPECT_EQ(minus.level1.levelId, 3);
    EXPECT_EQ(minus.level1.playerProfitsLevel, 0);
    game::SaveData dup = read("taken-duplicate-station.json");
    ASSERT_EQ(dup.level1.saveNodes->size(), 1u);
    EXPECT_EQ((*dup.level1.saveNodes)[0].level, 2);  // the counter stays built
    EXPECT_EQ(read("hang-staff-employ-int-max.json").level1.staffEmployLevel, 5);
    EXPECT_EQ((*read("crash-station-level-int-min.json").level1.saveNodes)[0].level, 0);
}

}  // namespace
