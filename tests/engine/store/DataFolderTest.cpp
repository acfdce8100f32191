// The data folder's lock, the write-behind store and the JSON text reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/store/DataLock.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "engine/store/LineFile.h"
#include "engine/store/WriteBehind.h"
#include "support/Platform.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::WriteBehind;

std::string Scratch(const std::string& tag) { return testsupport::FreshFolder("store-" + tag); }

std::string Read(const std::string& path) {
    std::string text;
    Files::ReadAll(path, text);
    return text;
}

TEST(DataFolderLock, ASecondHolderIsToldWhichFolderIsInUseUntilTheFirstLetsGo) {
    SNACK_SKIP_WITHOUT("file locks (flock does nothing there)");
    const std::string dir = Scratch("lock");
    std::string error;
    auto first = engine::DataFolderLock::Acquire(dir, &error);
    ASSERT_TRUE(first) << error;
    auto second = engine::DataFolderLock::Acquire(dir, &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find(dir), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    first.reset();
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, &error)) << error;
    fs::remove_all(dir);
}

// Only the program's own temporaries go: a killed write's, and an older build's
// "<file>.tmp" of its own files; the player's "*.tmp" stays.
TEST(DataFolderLock, LockingTheGamesFolderClearsTemporariesAKilledRunLeft) {
    const std::string dir = Scratch("stray");
    Files::SetPersistentDataPath(dir);
    ASSERT_TRUE(Files::WriteAtomic(Files::TemporaryOf(dir + "/SaveData.json"), "half"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/prefs.json.tmp", "older build"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/notes.tmp", "the player's"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/SaveData.json", "{}"));
    std::string error;
    ASSERT_TRUE(engine::DataFolderLock::LockPersistentDataFolder(&error)) << error;
    EXPECT_FALSE(Files::Exists(Files::TemporaryOf(dir + "/SaveData.json")));
    EXPECT_FALSE(Files::Exists(dir + "/prefs.json.tmp"));
    EXPECT_EQ(Read(dir + "/notes.tmp"), "the player's");
    EXPECT_EQ(Read(dir + "/SaveData.json"), "{}");
    fs::remove_all(dir);
}

// A folder that is plainly not the game's is refused before anything is cleared or made
// in it; a new, an empty or an earlier data folder is taken.
TEST(DataFolderLock, AFolderOfOtherFilesIsNotTakenAsTheDataFolder) {
    const std::string dir = Scratch("notdata");
    ASSERT_TRUE(Files::WriteAtomic(dir + "/other/report.txt", "x"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/other/draft.tmp", "x"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/earlier/prefs.json", "{}"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/plain-file", "x"));
    fs::create_directories(dir + "/empty");
    struct Case {
        std::string folder;
        bool taken;
    };
    for (const Case& c : {Case{"/", false}, Case{dir + "/other", false}, Case{dir + "/plain-file", false},
                          Case{dir + "/earlier", true}, Case{dir + "/empty", true}, Case{dir + "/new/data", true}}) {
        SCOPED_TRACE(c.folder);
        Files::SetPersistentDataPath(c.folder);
        std::string error;
        bool notData = false;
        EXPECT_EQ(engine::DataFolderLock::LockPersistentDataFolder(&error, &notData), c.taken) << error;
        EXPECT_EQ(notData, !c.taken);
        if (!c.taken) {
            EXPECT_NE(error.find(c.folder), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(Files::Exists(dir + "/other/draft.tmp"));
    EXPECT_FALSE(Files::Exists(dir + "/other/.lock"));
    fs::remove_all(dir);
}

// At the end of a run, a file whose write failed counts as lost only while its newest
// contents are still not on disk: once a later write went through (the disk had room
// again), the run is no failure.
TEST(WriteBehind, AFileWrittenAgainAfterAFailedWriteIsNotLost) {
    const std::string dir = Scratch("spell");
    const std::string path = dir + "/SaveData.json";
    engine::ProgramErrors::Reset();
    WriteBehind::Options o;
    o.onError = [path](const std::string& e) {
        engine::ProgramErrors::Report(engine::ProgramError::Kind::NotWritten, path, "Progress not saved: " + e);
    };
    engine::LogCapture quiet;
    Files::SetBeforeRenameHook([](const std::string&) { return false; });  // the disk is full
    WriteBehind::Put(path, "first", o);
    Files::SetBeforeRenameHook(nullptr);
    WriteBehind::Flush();
    EXPECT_EQ(Files::StillUnwritten(), std::vector<std::string>{path});
    WriteBehind::Put(path, "second", o);
    WriteBehind::Flush();
    EXPECT_TRUE(Files::StillUnwritten().empty());
    // A failure after that leaves the newest contents off the disk again.
    Files::SetBeforeRenameHook([](const std::string&) { return false; });
    WriteBehind::Put(path, "third", o);
    Files::SetBeforeRenameHook(nullptr);
    WriteBehind::Flush();
    EXPECT_EQ(Files::StillUnwritten(), std::vector<std::string>{path});
    engine::ProgramErrors::Reset();
    fs::remove_all(dir);
}

// Within a frame: the newest contents win, a read sees them at once, the files of a
// frame reach the disk in their order (preferences first), one write each.
TEST(WriteBehind, AFramesChangesAreOneWritePerFileInOrderAndReadsSeeThem) {
    const std::string dir = Scratch("frame");
    engine::World world;
    world.MakeCurrent();
    struct Writer : engine::Component {
        std::string dir, seen;
        void Update() override {
            WriteBehind::Options save;
            save.order = 1;
            WriteBehind::Options prefs;
            prefs.order = 0;
            for (int i = 0; i < 5; ++i) WriteBehind::Put(dir + "/save", "save " + std::to_string(i), save);
            WriteBehind::Put(dir + "/prefs", "prefs", prefs);
            Files::ReadAll(dir + "/save", seen);
        }
    };
    auto* w = world.CreateGameObject("writer")->AddComponent<Writer>();
    w->dir = dir;
    unsetenv("SNACKYARD_WRITE_TRACE");
    const long before = WriteBehind::WritesDone();
    world.Step(1.f / 60);
    EXPECT_EQ(w->seen, "save 4");
    WriteBehind::Flush();
    EXPECT_EQ(WriteBehind::WritesDone() - before, 2);
    EXPECT_EQ(Read(dir + "/save"), "save 4");
    EXPECT_EQ(Read(dir + "/prefs"), "prefs");
    EXPECT_LE(fs::last_write_time(dir + "/prefs"), fs::last_write_time(dir + "/save"));
    fs::remove_all(dir);
}

TEST(WriteBehind, ATapBetweenFramesWaitsForTheOutermostBatchAndIsOneWrite) {
    const std::string dir = Scratch("batch");
    const std::string path = dir + "/save";
    const long before = WriteBehind::WritesDone();
    {
        WriteBehind::Batch tap;
        EXPECT_TRUE(WriteBehind::InFrame());
        {
            WriteBehind::Batch inner;
            WriteBehind::Put(path, "first", {});
        }
        WriteBehind::Put(path, "second", {});
        // Nothing reached the disk yet, and a reader sees the newest contents all the same.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(Read(path), "second");
    }
    EXPECT_FALSE(WriteBehind::InFrame());
    WriteBehind::Flush();
    EXPECT_EQ(WriteBehind::WritesDone() - before, 1);
    EXPECT_EQ(Read(path), "second");
    fs::remove_all(dir);
}

// The writer keeps looking for work for a while after a write and then sleeps: a
// hand-over reaches the disk by itself (no flush) in both states.
TEST(WriteBehind, AHandOverReachesTheDiskWhetherTheWriterLooksForWorkOrSleeps) {
    const std::string dir = Scratch("linger");
    const std::string path = dir + "/save";
    const auto onDisk = [&](const std::string& want) {
        for (int i = 0; i < 400; ++i) {  // up to 2 s
            std::string text;
            std::ifstream(path) >> text;
            if (text == want) return true;
            usleep(5000);
        }
        return false;
    };
    const auto handOver = [&](const char* text) {
        WriteBehind::Batch tap;
        WriteBehind::Put(path, text, {});
    };
    handOver("first");
    EXPECT_TRUE(onDisk("first"));
    handOver("second");  // the writer has just written: it is still looking
    EXPECT_TRUE(onDisk("second"));
    usleep(1300000);  // long enough for it to fall asleep
    handOver("third");
    EXPECT_TRUE(onDisk("third"));
    fs::remove_all(dir);
}

TEST(WriteBehind, OutsideAFrameTheFileIsOnDiskWhenPutReturns) {
    const std::string dir = Scratch("now");
    WriteBehind::Put(dir + "/f", "now", {});
    std::string text;
    std::ifstream(dir + "/f") >> text;
    EXPECT_EQ(text, "now");
    fs::remove_all(dir);
}

// An event log: lines are appended to what is there, a folder that is missing gives the
// reason with the path, and once the folder exists the next line gets through.
TEST(LineFile, LinesAreAppendedAndAMissingFolderIsToldAndRetried) {
    const std::string dir = Scratch("lines");
    ASSERT_TRUE(Files::WriteAtomic(dir + "/log", "old\n"));
    engine::LineFile log;
    log.SetPath(dir + "/log");
    EXPECT_TRUE(log.Append("one"));
    EXPECT_TRUE(log.Append("two"));
    EXPECT_EQ(Read(dir + "/log"), "old\none\ntwo\n");

    log.SetPath(dir + "/later/log");
    std::string error;
    EXPECT_FALSE(log.Append("lost", &error));
    EXPECT_NE(error.find(dir + "/later/log"), std::string::npos) << error;
    fs::create_directories(dir + "/later");
    EXPECT_TRUE(log.Append("three", &error)) << error;
    EXPECT_EQ(Read(dir + "/later/log"), "three\n");
    EXPECT_EQ(Read(dir + "/log"), "old\none\ntwo\n");
    fs::remove_all(dir);
}

TEST(JsonText, BadTextGivesAShortMessageWithFileAndPlace) {
    const struct {
        const char* what;
        std::string text;
        const char* fragment;
    } cases[] = {
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
        {"number beyond double range", "[1e400]", "number overflow"},
        {"cut short", "{\"a\":\n[1,", "line 2"},
        {"brackets inside strings do not count", "{\"a\":\"" + std::string(500, '[') + "\",}", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j;
        std::string error;
        EXPECT_FALSE(engine::ParseJsonText(c.text, "some.json", j, error));
        EXPECT_EQ(error.rfind("some.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_LT(error.size(), 300u);
    }
    nlohmann::json j;
    std::string error;
    EXPECT_TRUE(engine::ParseJsonText("\xEF\xBB\xBF{\"deep\":" + std::string(100, '[') + std::string(100, ']') + "}",
                                      "ok.json", j, error))
        << error;
}

}  // namespace

namespace {

// A batch of files is written through a journal first; a kill between the files leaves
// the journal, and the next start puts every file of it back. A journal naming a file
// outside its folder, or cut short, restores nothing and is kept aside.
TEST(WriteBehind, AJournalLeftByAKillIsCompletedAtTheNextStart) {
    const std::string dir = Scratch("journal");
    ASSERT_TRUE(Files::WriteAtomic(dir + "/prefs.json", "old prefs"));
    ASSERT_TRUE(Files::WriteAtomic(dir + "/SaveData.json", "old save"));
    const std::string a = dir + "/prefs.json", b = dir + "/SaveData.json";
    const std::string good = "snackyard-journal 1\n" + std::to_string(a.size()) + " 9\n" + a + "new prefs" +
                             std::to_string(b.size()) + " 8\n" + b + "new save";
    ASSERT_TRUE(Files::WriteAtomic(dir + "/write-batch.journal", good));
    EXPECT_EQ(WriteBehind::RecoverJournal(dir), 2);
    EXPECT_EQ(Read(a), "new prefs");
    EXPECT_EQ(Read(b), "new save");
    EXPECT_FALSE(Files::Exists(dir + "/write-batch.journal"));
    EXPECT_EQ(WriteBehind::RecoverJournal(dir), 0);

    const std::string outside = "/tmp/elsewhere.json";
    for (const std::string& bad : {good.substr(0, good.size() - 3),
                                   "snackyard-journal 1\n" + std::to_string(outside.size()) + " 1\n" + outside + "x"}) {
        ASSERT_TRUE(Files::WriteAtomic(dir + "/write-batch.journal", bad));
        std::string error;
        EXPECT_EQ(WriteBehind::RecoverJournal(dir, &error), -1);
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(Read(b), "new save");
        EXPECT_FALSE(Files::Exists(dir + "/write-batch.journal"));
    }
    EXPECT_FALSE(Files::Exists(outside));
    fs::remove_all(dir);
}

}  // namespace
