/*
 * Checks how the save record travels between memory and its JSON file: the exact text written,
 * lenient reading, numbers brought into range, unusable files set aside, and writes gathered per
 * frame. The usual path is to put raw text at SaveData::FilePath(), call ReadSaveData, and then
 * look at the returned record, the files left in the folder and the captured log. The data folder,
 * the preference store and the file hooks are shared by the process, so a test that touches the
 * disk creates its TempDataDir first, and the log capture has to start before the read it
 * observes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/WriteBehind.h"

#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"

using game::GameLevel;
using game::SaveData;
using game::SaveNode;
using game::StageType;

namespace {

// The exact text of a slot that was never saved. saveNodes is null there, which is not the same as
// the empty list of a restaurant saved without stations.
const std::string kEmptySlot =
    "{\"levelId\":0,\"saveNodes\":null,\"playerMoveSpeedLevel\":0,\"playerCapacityLevel\":0,"
    "\"playerProfitsLevel\":0,\"staffMoveSpeedLevel\":0,\"staffCapacityLevel\":0,\"staffEmployLevel\":0,"
    "\"offlineTime\":0,\"offlineMoneyLevel\":0}";

// Reads the disk directly, past SaveData and its checks. The result of ReadAll is not passed on,
// so a caller that must rule out a failed read needs its own test, as the byte-for-byte test does
// with empty().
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
    // Reading does not create the file; only the write below does.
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
    // Stations are stored by number, here 2 and 3, so renumbering StageType would change the
    // meaning of files already saved.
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
    // The one record leaves out spentMoney, which must read as 0, and gives its keys in reverse
    // order. The unknown bonus list has to be skipped as a whole without failing the file.
    ASSERT_TRUE(SaveData::FromJson(
        "{\"level2\":{\"saveNodes\":[{\"level\":3,\"stageType\":20}],\"offlineTime\":5},"
        "\"bonus\":[1,2],\"playerMoney\":2147483647,\"levelCount\":2}",
        d, error))
        << error;
    EXPECT_EQ(d.playerMoney, 2147483647);
    EXPECT_EQ(d.levelCount, 2);
    EXPECT_EQ(d.currentLevel, 0);
    ASSERT_TRUE(d.level2.saveNodes);
    // A fatal check, because the lines below index the list.
    ASSERT_EQ(d.level2.saveNodes->size(), 1u);
    EXPECT_EQ((*d.level2.saveNodes)[0].stageType, StageType::Counter);
    EXPECT_EQ((*d.level2.saveNodes)[0].level, 3);
    EXPECT_EQ((*d.level2.saveNodes)[0].spentMoney, 0);
    EXPECT_EQ(d.level2.offlineTime, 5);
    EXPECT_FALSE(d.level1.saveNodes);

    // A written file reads back the same.
    SaveData back;
    ASSERT_TRUE(SaveData::FromJson(SaveData::ToJson(d), back, error)) << error;
    // The records are compared through their JSON, which covers the written fields in one step.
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
    // The deep nesting would exhaust the stack of a reader that calls itself once for each
    // bracket. 1e400 does not fit a double, whose limit is about 1.8e308, so the whole file is
    // given up; a merely large number such as 2^40 is clamped instead.
    const Case cases[] = {
        {"truncated", "{\"playerMoney\":120,\"currentLevel\":1,\"level1\":{\"levelId\":1,\"saveNo", false},
        {"not JSON", "money=120", false},
        {"a list", "[1,2,3]", false},
        {"text for a number", "{\"playerMoney\":\"120\"}", false},
        {"slot of the wrong type", "{\"level1\":7}", false},
        {"station list of the wrong type", "{\"level1\":{\"saveNodes\":{\"stageType\":1}}}", false},
        {"nested 100,000 deep", "{\"playerMoney\":" + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {"number beyond double range", "{\"playerMoney\":1e400}", false},
        {"not UTF-8 in a key", "{\"player\xff\":1,", false},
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
        // The file is moved, not copied, so the usual name is free for the new game's save.
        EXPECT_FALSE(engine::Files::Exists(SaveData::FilePath()));
        auto aside = dir.FilesStartingWith("SaveData.json.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);
        EXPECT_TRUE(log.Contains(SaveData::FilePath()));
        EXPECT_TRUE(log.Contains(aside[0]));
        // Compared both ways: the phrase must appear for the empty, blank and null files and must
        // not appear for damaged ones.
        EXPECT_EQ(log.Contains("No Json Load"), c.noContents);
    }
}

// A save the program may not read (mode 000, a failing disk at start-up) may hold a
// whole restaurant: it is kept aside like a damaged one, and the new game's saves go to a
// fresh file. One that cannot even be moved is never written over.
TEST(SaveData, ASaveThatCannotBeReadIsKeptAsideOrNeverWrittenOver) {
    {
        testsupport::TempDataDir dir;
        const std::string built = "{\"playerMoney\":900,\"levelCount\":1}";
        ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), built));
        const std::string path = SaveData::FilePath();
        // Returning false refuses the read, here for the save's own path only. The path is
        // captured by value, so the hook does not depend on a later FilePath().
        engine::Files::SetReadHook([path](const std::string& p) { return p != path; });
        engine::LogCapture log;
        SaveData d = SaveData::ReadSaveData();
        // Has to be removed by hand: the folder's destructor resets the before-rename hook but not
        // this one.
        engine::Files::SetReadHook(nullptr);
        EXPECT_EQ(d.playerMoney, 0);
        auto aside = dir.FilesStartingWith("SaveData.json.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), built);
        EXPECT_TRUE(log.Contains("cannot be read")) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_TRUE(log.Contains(aside[0]));
        // The new game saves as usual from here on; its file and the one kept aside must not
        // affect each other.
        d.playerMoney = 20;
        SaveData::WriteSaveData(d);
        EXPECT_EQ(ReadFile(aside[0]), built);
        EXPECT_EQ(SaveData::ReadSaveData().playerMoney, 20);
    }
    {
        // A folder where the save should be cannot be moved aside.
        testsupport::TempDataDir dir;
        // The inner folder gives the last check something to find, showing that neither the read
        // nor the write emptied the place.
        std::filesystem::create_directories(SaveData::FilePath() + "/inside");
        engine::LogCapture log;
        SaveData d = SaveData::ReadSaveData();
        EXPECT_TRUE(log.Contains("is never written over"));
        // The counter runs on through the process, so only the difference counts.
        const long writes = engine::WriteBehind::WritesDone();
        d.playerMoney = 20;
        SaveData::WriteSaveData(d);
        // Without the flush, a write still waiting in the queue would be missed by the count
        // below.
        engine::WriteBehind::Flush();
        EXPECT_EQ(engine::WriteBehind::WritesDone(), writes);
        EXPECT_TRUE(log.Contains("Progress not saved"));
        EXPECT_TRUE(std::filesystem::is_directory(SaveData::FilePath() + "/inside"));
    }
}

// A new game after a save that could not be used starts as a first launch: the progress
// in the preferences (the starter pile already collected, the guide's step, ...) goes
// aside with the save and is reset; the device's switches stay.
TEST(SaveData, ASaveKeptAsideTakesTheProgressInThePreferencesWithIt) {
    testsupport::TempDataDir dir;
    const std::string prefs =
        "{\"floats\":{\"CreatTime\":12.5},\"ints\":{\"Music\":1,\"Sound\":1,\"Haptic\":1,\"GuideStep\":6,"
        "\"Counter (Transform)\":0,\"AdsAreaUnlocked\":1},\"strings\":{\"lastStartTime\":\"2026-01-01T12:00:00Z\"}}";
    // TempDataDir loaded the preference store while the folder was still empty, so this file takes
    // effect only through the Reload below.
    ASSERT_TRUE(engine::Files::WriteAtomic(dir.path + "/prefs.json", prefs));
    // Cut off in the middle, so the save cannot be used and Open has to set it aside.
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "{\"playerMoney\":12"));
    engine::PlayerPrefs::Reload();
    engine::LogCapture log;
    SaveData::Open();
    // The reset must be on disk before the folder is inspected and before the second Reload, which
    // would otherwise bring the old values back from the file.
    engine::WriteBehind::Flush();
    auto kept = dir.FilesStartingWith("prefs.json.progress-");
    ASSERT_EQ(kept.size(), 1u);
    // The copy holds the whole former file, the device's switches included, and not just the keys
    // that were reset.
    EXPECT_EQ(ReadFile(kept[0]), prefs);
    EXPECT_TRUE(log.Contains(kept[0]));
    std::vector<std::string> keys = engine::PlayerPrefs::Keys();
    // Sorted so that the comparison does not rest on the order in which the store lists its keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Haptic", "Music", "Sound"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound"), 1);
    // Loading again shows that the reset reached the file and not only memory.
    engine::PlayerPrefs::Reload();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Counter (Transform)"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 1);

    // A sound save leaves the preferences alone.
    SaveData::WriteSaveData(SaveData{});
    // Progress again, but this time beside a save that reads well, so Open must not reset it.
    engine::PlayerPrefs::SetInt("GuideStep", 3);
    SaveData::Open();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideStep"), 3);
}

// A repair is shown even with the game's log silenced (as the Release boot flow has it),
// and the original stays beside the repaired save.
TEST(SaveData, ARepairIsAlwaysShownAndTheOriginalKept) {
    testsupport::TempDataDir dir;
    const std::string original = "{\"playerMoney\":-5,\"levelCount\":1}";
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), original));
    engine::Log::SetConsoleEnabled(false);
    // Standard error is captured directly because the point is what reaches the user while the
    // console log is off.
    testing::internal::CaptureStderr();
    SaveData d = SaveData::ReadSaveData();
    const std::string err = testing::internal::GetCapturedStderr();
    // The switch is shared by the process, so it is turned back on before any check can end the
    // test early.
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(d.playerMoney, 0);
    EXPECT_NE(err.find("playerMoney is -5"), std::string::npos) << err;
    // Unlike a broken file, which is moved away, a repairable one is copied under this name and
    // the save stays where it is.
    auto kept = dir.FilesStartingWith("SaveData.json.before-repair-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), original);
    EXPECT_NE(err.find(kept[0]), std::string::npos) << err;
}

TEST(SaveData, SecondBrokenFileDoesNotReplaceTheFirstOneKeptAside) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "first"));
    // Called for its side effect: the read is what moves the broken file aside.
    SaveData::ReadSaveData();
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "second"));
    SaveData::ReadSaveData();
    auto aside = dir.FilesStartingWith("SaveData.json.broken-");
    // Both reads may happen within the same moment, so the names given to the kept files must
    // differ even then.
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set because a directory lists its files in no fixed order.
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

    // Stops each write after the new contents are prepared but before they replace the save, much
    // like a crash at that point.
    engine::Files::SetBeforeRenameHook([](const std::string&) { return false; });
    engine::LogCapture log;
    SaveData after = before;
    after.playerMoney = 1;
    // Money and stations both differ from the first save, so a partly applied write would show in
    // the file.
    after.level1.saveNodes->clear();
    SaveData::WriteSaveData(after);
    engine::Files::SetBeforeRenameHook(nullptr);

    EXPECT_TRUE(log.Contains("Write Save Data Failed!"));
    EXPECT_EQ(ReadFile(SaveData::FilePath()), saved);
    // The read returns the 700 on disk, not the 1 that was lost, so a failed write must not linger
    // as the current record.
    EXPECT_EQ(SaveData::ReadSaveData().playerMoney, 700);
}

// Numbers are checked into their field's range: clamped (or a record dropped) with one
// short line naming the file and the field, and the rest of the file is kept.
TEST(SaveData, NumbersAreBroughtIntoTheirRangeAndTheRestIsKept) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const SaveData&)> check;
        // Also selects the expectation: an empty text means the log must stay completely empty.
        const char* logged;  // fragment of the line, "" when nothing is said
    };
    // Returns a copy and checks nothing, so the list must exist and be longer than the index.
    auto node = [](const SaveData& d, size_t i) { return (*d.level1.saveNodes)[i]; };
    // A number outside its range goes to the nearest bound: money to 0 or 2147483647, hired staff
    // to 5, levelCount to 3. A fraction is not rounded: 12.5 becomes 0, while 777.0 is a whole
    // number and passes without a word. The 30-digit amount is too big for 64 bits but still fits
    // a double, so it is clamped and the file is kept.
    const Case cases[] = {
        {"negative money", R"({"playerMoney":-50,"levelCount":1})",
         [](const SaveData& d) { EXPECT_EQ(d.playerMoney, 0); EXPECT_EQ(d.levelCount, 1); }, "playerMoney"},
        {"money beyond 64 bits", R"({"playerMoney":123456789012345678901234567890})",
         [](const SaveData& d) { EXPECT_EQ(d.playerMoney, 2147483647); }, "playerMoney"},
        {"money 2^40", R"({"playerMoney":1099511627776})",
         [](const SaveData& d) { EXPECT_EQ(d.playerMoney, 2147483647); }, "playerMoney"},
        {"hired staff 2147483647", R"({"level1":{"staffEmployLevel":2147483647}})",
         [](const SaveData& d) { EXPECT_EQ(d.level1.staffEmployLevel, 5); }, "level1.staffEmployLevel"},
        {"station level -3", R"({"level1":{"saveNodes":[{"stageType":20,"level":-3}]}})",
         [&](const SaveData& d) { EXPECT_EQ(node(d, 0).level, 0); }, "level1.saveNodes[0].level"},
        {"station level -2147483648", R"({"level1":{"saveNodes":[{"stageType":20,"level":-2147483648}]}})",
         [&](const SaveData& d) { EXPECT_EQ(node(d, 0).level, 0); }, "saveNodes[0].level"},
        {"levelCount above the slots", R"({"levelCount":9})",
         [](const SaveData& d) { EXPECT_EQ(d.levelCount, 3); }, "levelCount"},
        {"whole number with a fraction", R"({"playerMoney":777.0,"level1":{"levelId":1.0}})",
         [](const SaveData& d) { EXPECT_EQ(d.playerMoney, 777); EXPECT_EQ(d.level1.levelId, 1); }, ""},
        {"fraction", R"({"playerMoney":12.5,"levelCount":2})",
         [](const SaveData& d) { EXPECT_EQ(d.playerMoney, 0); EXPECT_EQ(d.levelCount, 2); }, "playerMoney"},
        {"null slot and null number", R"({"levelCount":null,"level2":null,"level1":{"levelId":1}})",
         [](const SaveData& d) {
             // A null counts as a missing key: the default is used and nothing is logged.
             EXPECT_EQ(d.levelCount, 0);
             EXPECT_EQ(d.level2.levelId, 0);
             EXPECT_FALSE(d.level2.saveNodes);
             EXPECT_EQ(d.level1.levelId, 1);
         },
         ""},
        {"second record of a station keeps the one with more progress",
         R"({"level1":{"saveNodes":[{"stageType":20,"level":2,"spentMoney":5},{"stageType":2,"level":1},)"
         R"({"stageType":20,"level":0,"spentMoney":0}]}})",
         [&](const SaveData& d) {
             // The first and third records are both Counter. Level 2 with 5 spent beats level 0
             // with nothing, so the third is dropped and the order of the others stays.
             ASSERT_EQ(d.level1.saveNodes->size(), 2u);
             EXPECT_EQ(node(d, 0).stageType, StageType::Counter);
             EXPECT_EQ(node(d, 0).level, 2);
             EXPECT_EQ(node(d, 0).spentMoney, 5);
         },
         "repeats station Counter"},
        {"unknown station type and a record that is no object are dropped",
         R"({"level1":{"saveNodes":[{"stageType":99,"level":1},7,{"stageType":2,"level":1}]}})",
         [&](const SaveData& d) {
             // The index in the logged line is the position in the file, so record 0 is reported
             // although the survivor becomes number 0 in the list.
             ASSERT_EQ(d.level1.saveNodes->size(), 1u);
             EXPECT_EQ(node(d, 0).stageType, StageType::CustomerDoor);
         },
         "saveNodes[0] has no known stageType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir dir;
        ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), c.text));
        engine::LogCapture log;
        SaveData d = SaveData::ReadSaveData();
        c.check(d);
        // Repairable files must not take the path of unusable ones, or one bad number would cost
        // the player the whole save.
        EXPECT_TRUE(dir.FilesStartingWith("SaveData.json.broken-").empty());
        EXPECT_EQ(ReadFile(SaveData::FilePath()), c.text);  // reading changes nothing
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_TRUE(log.Contains(SaveData::FilePath()));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        // The start-up reads the file several times: it is checked (and said) once.
        const size_t said = log.Lines().size();
        SaveData::ReadSaveData();
        EXPECT_EQ(log.Lines().size(), said);
    }
}

TEST(SaveData, StationLevelsAreCheckedAgainstTheScenesMaximum) {
    testsupport::TempDataDir dir;
    engine::LogCapture log;
    // The upper limit comes from the caller, because it belongs to the scene and not to the save.
    // A level within 0 to 4 passes unchanged and unlogged.
    EXPECT_EQ(SaveData::CheckedStationLevel(StageType::Counter, 3, 4), 3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SaveData::CheckedStationLevel(StageType::Counter, 9, 4), 4);
    EXPECT_EQ(SaveData::CheckedStationLevel(StageType::Counter, -1, 4), 0);
    // One line for each of the two corrected levels, 9 and -1, and none for the 3.
    EXPECT_EQ(log.Count("Counter"), 2u);
}

// Files that are no regular file, or far too large, are never read whole and never block.
TEST(SaveData, OnlyRegularFilesOfASaneSizeAreRead) {
    struct Case {
        const char* what;
        // Creates the odd file at the given path; a failed ASSERT inside leaves only this
        // function, not the test.
        std::function<void(const std::string& path)> make;
        bool movedAside;
    };
    // Opening a FIFO to read waits until someone writes, and /dev/zero never ends, so a plain read
    // would hang on either. The last file is valid JSON with money 1, which means its size alone
    // must get it refused; the fresh record expected below has money 0.
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
#ifndef __EMSCRIPTEN__
        // (node's file system under the WebAssembly build cannot rename a link to a device)
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }, true},
#endif
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
        {"17 MB of spaces", [](const std::string& p) {
             ASSERT_TRUE(engine::Files::WriteAtomic(p, "{\"playerMoney\":1" + std::string(17u << 20, ' ') + "}"));
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir dir;
        c.make(SaveData::FilePath());
        engine::LogCapture log;
        SaveData d = SaveData::ReadSaveData();
        EXPECT_EQ(SaveData::ToJson(d), SaveData::ToJson(SaveData{}));
        EXPECT_TRUE(log.Contains(SaveData::FilePath()));
        // The folder stays in place, while the others are moved aside like broken files.
        EXPECT_EQ(dir.FilesStartingWith("SaveData.json.broken-").size(), c.movedAside ? 1u : 0u);
        for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 600u);
    }
}

TEST(SaveData, LongBadContentIsCutInTheLog) {
    testsupport::TempDataDir dir;
    // The value is 1,048,576 characters of text where a number belongs, so a message quoting it in
    // full would flood the log.
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), "{\"playerMoney\":\"" + std::string(1u << 20, 'x') + "\"}"));
    engine::LogCapture log;
    SaveData::ReadSaveData();
    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 600u);
    // Shortening must cut the value and still leave the field's name readable.
    EXPECT_TRUE(log.Contains("playerMoney"));
}

// The field tables write exactly what the game wrote before them: a file written by the
// earlier code reads and writes back byte for byte.
TEST(SaveData, FileWrittenBeforeIsWrittenBackByteForByte) {
    testsupport::TempDataDir dir;
    // The path starts from the source folder given at build time, so the test does not depend on
    // the directory it is run from.
    const std::string before = ReadFile(std::string(SNACK_SOURCE_DIR) + "/tests/game/state/data/SaveData-written-before.json");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), before));
    SaveData d = SaveData::ReadSaveData();
    EXPECT_EQ(d.playerMoney, 123456);
    EXPECT_EQ(d.level1.staffEmployLevel, 5);
    EXPECT_EQ(d.level1.offlineMoneyLevel, 12);
    ASSERT_TRUE(d.level2.saveNodes);
    // An empty list in slot 2 and null in slot 3 must stay different, or the rewritten file would
    // not match.
    EXPECT_TRUE(d.level2.saveNodes->empty());
    EXPECT_FALSE(d.level3.saveNodes);
    SaveData::WriteSaveData(d);
    EXPECT_EQ(ReadFile(SaveData::FilePath()), before);
}

// A read sees what was written in the same frame, before the file has it; the frame's
// writes reach the disk as one write, and Flush waits for it.
TEST(SaveData, WritesOfAFrameAreOneWriteAndReadsSeeThemAtOnce) {
    testsupport::TempDataDir dir;
    engine::World world;
    world.MakeCurrent();
    struct Saver : engine::Component {
        // Runs inside a frame, where writes are held back. If a read went to the file instead of
        // the waiting record, every round would start from 0 and the sum would end at 10, not 50.
        void Update() override {
            for (int i = 1; i <= 5; ++i) {
                SaveData d = SaveData::ReadSaveData();
                d.playerMoney += 10;
                SaveData::WriteSaveData(d);
            }
            // Taken before the frame ends, so it shows what a read returns while the writes are
            // still waiting.
            seen = SaveData::ReadSaveData().playerMoney;
        }
        int seen = 0;
    };
    auto* saver = world.CreateGameObject("saver")->AddComponent<Saver>();
    const long writesBefore = engine::WriteBehind::WritesDone();
    world.Step(1.f / 60);
    EXPECT_EQ(saver->seen, 50);
    engine::WriteBehind::Flush();
    // Five writes become one, since each holds the whole record and only the last one matters.
    EXPECT_EQ(engine::WriteBehind::WritesDone() - writesBefore, 1);
    SaveData onDisk;
    std::string error;
    // Parses the file's own text, because ReadSaveData could answer from memory and would prove
    // nothing about the disk.
    ASSERT_TRUE(SaveData::FromJson(ReadFile(SaveData::FilePath()), onDisk, error)) << error;
    EXPECT_EQ(onDisk.playerMoney, 50);
    // The temporary file was renamed into place, so none may be left behind.
    EXPECT_TRUE(dir.FilesStartingWith("SaveData.json.tmp").empty());
}
