#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"

using game::GameLevel;
using game::SaveData;
using game::SaveNode;
using game::StageType;

namespace {

const std::string kEmptySlot =
    "{\"levelId\":0,\"saveNodes\":null,\"playerMoveSpeedLevel\":0,\"playerCapacityLevel\":0,"
    "\"playerProfitsLevel\":0,\"staffMoveSpeedLevel\":0,\"staffCapacityLevel\":0,\"staffEmployLevel\":0,"
    "\"offlineTime\":0,\"offlineMoneyLevel\":0}";

std::string ReadFile(const std::string& path) {
    std::string text;
    engine::Files::ReadAll(path, text);
    return text;
}

}  // namespace

TEST(SaveData, AbsentFileReadsFreshAndWritingNullCreatesTheFreshFile) {
    testsupport::TempDataDir dir;
    EXPECT_EQ(SaveData::FilePath(), dir.path + "/SaveData.json");
    SaveData d = SaveData::ReadSaveData();
    EXPECT_EQ(d.playerMoney, 0);
    EXPECT_EQ(d.levelCount, 0);
    EXPECT_FALSE(d.level1.saveNodes || d.level2.saveNodes || d.level3.saveNodes);
    EXPECT_FALSE(engine::Files::Exists(SaveData::FilePath()));

    SaveData::WriteSaveData(nullptr);
    EXPECT_EQ(ReadFile(SaveData::FilePath()),
              "{\"playerMoney\":0,\"currentLevel\":0,\"levelCount\":0,\"level1\":" + kEmptySlot +
                  ",\"level2\":" + kEmptySlot + ",\"level3\":" + kEmptySlot + "}");
}

TEST(SaveData, CompactShapeAndKeyOrderAfterOneVisit) {
    SaveData d;
    d.playerMoney = 120;
    d.currentLevel = 1;
    d.levelCount = 1;
    d.level1.levelId = 1;
    d.level1.saveNodes = std::vector<SaveNode>{{StageType::CustomerDoor, 1, 0}, {StageType::Table1, 0, 40}};
    EXPECT_EQ(SaveData::ToJson(d),
              "{\"playerMoney\":120,\"currentLevel\":1,\"levelCount\":1,\"level1\":{\"levelId\":1,\"saveNodes\":["
              "{\"stageType\":2,\"level\":1,\"spentMoney\":0},{\"stageType\":3,\"level\":0,\"spentMoney\":40}],"
              "\"playerMoveSpeedLevel\":0,\"playerCapacityLevel\":0,\"playerProfitsLevel\":0,"
              "\"staffMoveSpeedLevel\":0,\"staffCapacityLevel\":0,\"staffEmployLevel\":0,\"offlineTime\":0,"
              "\"offlineMoneyLevel\":0},\"level2\":" +
                  kEmptySlot + ",\"level3\":" + kEmptySlot + "}");
}

TEST(SaveData, ReadsByNameWithDefaultsAndIgnoresUnknownKeys) {
    // Keys in another order, some missing, one unknown; extreme 32-bit values are fine.
    SaveData d;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(
        "{\"level2\":{\"saveNodes\":[{\"level\":3,\"stageType\":20}],\"offlineTime\":-5},"
        "\"bonus\":[1,2],\"playerMoney\":2147483647,\"levelCount\":-2147483648}",
        d, error))
        << error;
    EXPECT_EQ(d.playerMoney, 2147483647);
    EXPECT_EQ(d.levelCount, -2147483648);
    EXPECT_EQ(d.currentLevel, 0);
    ASSERT_TRUE(d.level2.saveNodes);
    ASSERT_EQ(d.level2.saveNodes->size(), 1u);
    EXPECT_EQ((*d.level2.saveNodes)[0].stageType, StageType::Counter);
    EXPECT_EQ((*d.level2.saveNodes)[0].level, 3);
    EXPECT_EQ((*d.level2.saveNodes)[0].spentMoney, 0);
    EXPECT_EQ(d.level2.offlineTime, -5);
    EXPECT_FALSE(d.level1.saveNodes);

    // A written file reads back the same.
    SaveData back;
    ASSERT_TRUE(SaveData::FromJson(SaveData::ToJson(d), back, error)) << error;
    EXPECT_EQ(SaveData::ToJson(back), SaveData::ToJson(d));
}

// Every kind of unusable file: the read gives a fresh record, the file is moved aside
// unchanged under a new name, and the log names the file ("No Json Load" where the file
// gave no contents at all).
TEST(SaveData, UnusableFilesAreKeptAsideAndReadAsFresh) {
    struct Case {
        const char* what;
        std::string text;
        bool noContents;
    };
    const Case cases[] = {
        {"truncated", "{\"playerMoney\":120,\"currentLevel\":1,\"level1\":{\"levelId\":1,\"saveNo", false},
        {"not JSON", "money=120", false},
        {"a list", "[1,2,3]", false},
        {"text for a number", "{\"playerMoney\":\"120\"}", false},
        {"fraction", "{\"playerMoney\":12.5}", false},
        {"slot of the wrong type", "{\"level1\":7}", false},
        {"station list of the wrong type", "{\"level1\":{\"saveNodes\":{\"stageType\":1}}}", false},
        {"null number", "{\"levelCount\":null}", false},
        {"above 32 bits", "{\"playerMoney\":2147483648}", false},
        {"below 32 bits", "{\"level3\":{\"saveNodes\":[{\"stageType\":1,\"level\":1,\"spentMoney\":-2147483649}]}}",
         false},
        {"beyond 64 bits", "{\"playerMoney\":123456789012345678901234567890}", false},
        {"empty", "", true},
        {"blank", " \n", true},
        {"null", "null", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir dir;
        ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), c.text));
        engine::LogCapture log;
        SaveData d = SaveData::ReadSaveData();
        EXPECT_EQ(SaveData::ToJson(d), SaveData::ToJson(SaveData{}));
        EXPECT_FALSE(engine::Files::Exists(SaveData::FilePath()));
        auto aside = dir.FilesStartingWith("SaveData.json.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);
        EXPECT_TRUE(log.Contains(SaveData::FilePath()));
        EXPECT_TRUE(log.Contains(aside[0]));
        EXPECT_EQ(log.Contains("No Json Load"), c.noContents);
    }
}

TEST(SaveData, SecondBrokenFileDoesNotReplaceTheFirstOneKeptAside) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "first"));
    SaveData::ReadSaveData();
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "second"));
    SaveData::ReadSaveData();
    auto aside = dir.FilesStartingWith("SaveData.json.broken-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST(SaveData, WriteAbandonedBeforeRenameLeavesThePreviousSave) {
    testsupport::TempDataDir dir;
    SaveData before;
    before.playerMoney = 700;
    before.level1.levelId = 1;
    before.level1.saveNodes = std::vector<SaveNode>{{StageType::Counter, 2, 5}};
    SaveData::WriteSaveData(before);
    const std::string saved = ReadFile(SaveData::FilePath());

    engine::Files::SetBeforeRenameHook([](const std::string&) { return false; });
    engine::LogCapture log;
    SaveData after = before;
    after.playerMoney = 1;
    after.level1.saveNodes->clear();
    SaveData::WriteSaveData(after);
    engine::Files::SetBeforeRenameHook(nullptr);

    EXPECT_TRUE(log.Contains("Write Save Data Failed!"));
    EXPECT_EQ(ReadFile(SaveData::FilePath()), saved);
    EXPECT_EQ(SaveData::ReadSaveData().playerMoney, 700);
}
