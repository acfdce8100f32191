// The write-behind store at a frame's end and under a kill. The same checks hold with the
// writer thread and in the build without threads (files written at the frame's end).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "support/Platform.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::WriteBehind;

std::string WriterScratch(const std::string& tag) { return testsupport::FreshFolder("wb-" + tag); }

std::string ReadBack(const std::string& path) {
    std::string text;
    Files::ReadAll(path, text);
    return text;
}

// Waits (up to 2 s) for the file on disk to hold `want`: what the writer thread does by itself.
bool OnDisk(const std::string& path, const std::string& want) {
    for (int i = 0; i < 400; ++i) {
        std::string text;
        if (Files::ReadAll(path, text) && text == want && !WriteBehind::Pending(path, text)) return true;
        usleep(5000);
    }
    return false;
}

const char* kKillDir = "SNACKYARD_TEST_KILL_DIR";

// Run in a child process only: one frame changes the preferences and the save together.
// The child is killed (by the store's kill points) somewhere inside the batch's writes.
TEST(WriteBehindKilled, ChildWritesOneFrame) {
    const char* dir = std::getenv(kKillDir);
    if (!dir) GTEST_SKIP() << "only run by the kill test";
    engine::World world;
    world.MakeCurrent();
    struct Writer : engine::Component {
        std::string dir;
        void Update() override {
            WriteBehind::Options prefs;
            prefs.order = 0;
            WriteBehind::Put(dir + "/prefs.json", "new prefs", prefs);
            WriteBehind::Put(dir + "/SaveData.json", "new save", {});
        }
    };
    world.CreateGameObject("writer")->AddComponent<Writer>()->dir = dir;
    world.Step(1.f / 60);
    WriteBehind::Flush();
}

// The batch's writes are: 1 the journal, 2 the preferences, 3 the save. Killed before any
// of their renames or after the last, the folder holds the old or the new pair once the
// next start has put the journal back, never one new file beside an old one.
TEST(WriteBehind, AKillInsideAFramesBatchLeavesTheOldOrTheNewPair) {
    SNACK_SKIP_WITHOUT("child processes");
    struct Case {
        const char* variable;
        const char* write;
        bool journalLeft;
        const char* prefs;
        const char* save;
        bool respelled = false;  // the run spelled the folder "<dir>/.", the restart finds it moved
    };
    const std::vector<Case> cases = {
        {"SNACKYARD_KILL_BEFORE_RENAME", "1", false, "old prefs", "old save"},
        {"SNACKYARD_KILL_BEFORE_RENAME", "2", true, "new prefs", "new save"},
        {"SNACKYARD_KILL_BEFORE_RENAME", "3", true, "new prefs", "new save"},
        {"SNACKYARD_KILL_AFTER_WRITE", "3", true, "new prefs", "new save"},
        {"SNACKYARD_KILL_BEFORE_RENAME", "3", true, "new prefs", "new save", true},
    };
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.write);
        const std::string written = WriterScratch("kill");
        ASSERT_TRUE(Files::WriteAtomic(written + "/prefs.json", "old prefs"));
        ASSERT_TRUE(Files::WriteAtomic(written + "/SaveData.json", "old save"));
        const std::string dir = c.respelled ? written + "-moved" : written;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv(kKillDir, (c.respelled ? written + "/." : written).c_str(), 1);
            setenv(c.variable, c.write, 1);
            unsetenv("SNACKYARD_WRITE_TRACE");
            execl(self.c_str(), self.c_str(), "--gtest_filter=WriteBehindKilled.ChildWritesOneFrame", nullptr);
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        if (c.respelled) {
            fs::remove_all(dir);
            fs::rename(written, dir);
        }
        EXPECT_EQ(Files::Exists(dir + "/write-batch.journal"), c.journalLeft);
        EXPECT_GE(WriteBehind::RecoverJournal(dir), 0);
        EXPECT_EQ(ReadBack(dir + "/prefs.json"), c.prefs);
        EXPECT_EQ(ReadBack(dir + "/SaveData.json"), c.save);
        EXPECT_FALSE(Files::Exists(dir + "/write-batch.journal"));
        fs::remove_all(dir);
    }
}

// A frame's end runs the stores' hooks only when something changed: a preference set in a
// frame still reaches the disk at that frame's end, with no flush to push it out.
TEST(WriteBehind, AFrameEndRunsTheHooksOnlyForAFrameThatChangedSomething) {
    static int runs = 0;
    WriteBehind::AddFrameEndHook([] { ++runs; });
    WriteBehind::EndFrame();  // whatever earlier tests left is handed over here
    const int before = runs;
    WriteBehind::EndFrame();
    EXPECT_EQ(runs, before);
    WriteBehind::FrameEndDue();
    WriteBehind::EndFrame();
    EXPECT_EQ(runs, before + 1);
    WriteBehind::EndFrame();
    EXPECT_EQ(runs, before + 1);

    const std::string dir = WriterScratch("prefs");
    Files::SetPersistentDataPath(dir);
    engine::PlayerPrefs::Reload();
    engine::World world;
    world.MakeCurrent();
    struct Setter : engine::Component {
        void Update() override { engine::PlayerPrefs::SetInt("Total", 7); }
    };
    world.CreateGameObject("setter")->AddComponent<Setter>();
    const int beforeFrame = runs;
    world.Step(1.f / 60);
    EXPECT_EQ(runs, beforeFrame + 1);
    EXPECT_TRUE(OnDisk(engine::PlayerPrefs::FilePath(), R"({"floats":{},"ints":{"Total":7},"strings":{}})"))
        << "[" << ReadBack(engine::PlayerPrefs::FilePath()) << "]";
    fs::remove_all(dir);
}

// A frame's pair one file of which cannot be written (a full disk): its journal stays for the
// next start, the file goes again with the next write, and a write made meanwhile is never
// undone by the kept journal.
TEST(WriteBehind, APairThatDidNotGetThroughIsFinishedLaterAndItsJournalNeverUndoesANewerWrite) {
    const std::string dir = Scratch("torn");
    const std::string prefs = dir + "/prefs.json", save = dir + "/SaveData.json", journal = dir + "/write-batch.journal";
    ASSERT_TRUE(Files::WriteAtomic(prefs, "old prefs"));
    ASSERT_TRUE(Files::WriteAtomic(save, "old save"));
    bool full = true;
    Files::SetBeforeRenameHook([&](const std::string& temp) { return !(full && temp == Files::TemporaryOf(save)); });
    int errors = 0;
    WriteBehind::Options first, second;
    first.order = 0;
    second.onError = [&](const std::string&) { ++errors; };
    const auto write = [&](std::vector<std::pair<std::string, std::string>> files) {
        {
            WriteBehind::Batch frame;
            for (auto& [path, bytes] : files) WriteBehind::Put(path, bytes, path == prefs ? first : second);
        }
        WriteBehind::Flush();
    };
    // What the next start would find: a copy of the folder as it stands, its journal put back.
    const auto nextStart = [&](const char* tag) {
        const std::string copy = Scratch(tag);
        fs::copy(dir, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_GE(WriteBehind::RecoverJournal(copy), 0);
        std::pair<std::string, std::string> pair{Read(copy + "/prefs.json"), Read(copy + "/SaveData.json")};
        fs::remove_all(copy);
        return pair;
    };

    write({{prefs, "new prefs"}, {save, "new save"}});
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Files::Exists(journal));
    std::string newest;
    EXPECT_TRUE(WriteBehind::Newest(save, newest) && newest == "new save") << newest;
    EXPECT_EQ(nextStart("torn-a"), std::make_pair(std::string("new prefs"), std::string("new save")));

    // Still full: the preferences alone change; the save goes again with them and fails again.
    write({{prefs, "newer prefs"}});
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(Read(prefs), "newer prefs");
    EXPECT_EQ(nextStart("torn-b"), std::make_pair(std::string("newer prefs"), std::string("new save")));

    // Room again: the next write, of the preferences alone, finishes the save and the journal goes.
    full = false;
    write({{prefs, "newest prefs"}});
    Files::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(Read(prefs), "newest prefs");
    EXPECT_EQ(Read(save), "new save");
    EXPECT_FALSE(Files::Exists(journal));
    fs::remove_all(dir);
}

}  // namespace
