// The snackyard-sim program itself: its answers to good and bad command lines, and what a
// short autoplay run leaves in its data folder. The program is looked for next to this
// test in the build folder; the test is skipped where it was not built.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "scenarios/runner/RunnerKit.h"
#include "support/Platform.h"

namespace {

// The path is worked out from the running test binary: the folder that /proc/self/exe points into,
// then src/app/sim/snackyard-sim below it, so the working directory does not matter. An empty
// string stands for a program that is not there or a link that cannot be read; SetUp turns that
// into a skip.
std::string SimProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    std::filesystem::path sim = self.parent_path() / "src" / "app" / "sim" / "snackyard-sim";
    return std::filesystem::exists(sim) ? sim.string() : "";
}

// An exitCode of -1 means the command did not end by exiting, so it can match none of the codes
// the tests expect.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program with `args` (already quoted for the shell), capturing both streams.
Result RunSim(const std::string& args, const std::string& dir, const std::string& env = "") {
    Result r;
    const std::string out = dir + "/out.txt", err = dir + "/err.txt";
    int status =
        std::system((env + " '" + SimProgram() + "' " + args + " >'" + out + "' 2>'" + err + "'").c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    engine::Files::ReadAll(out, r.out);
    engine::Files::ReadAll(err, r.err);
    return r;
}

class RunnerCli : public ::testing::Test {
protected:
    void SetUp() override {
        SNACK_SKIP_WITHOUT("child processes to run the runner in");
        if (SimProgram().empty()) GTEST_SKIP() << "snackyard-sim is not built in this build folder";
        dir = runnertest::ScratchDir();
    }
    std::string dir;
};

TEST_F(RunnerCli, HelpListsTheOptions) {
    Result r = RunSim("--help", dir);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--scene", "--seconds", "--fps", "--seed", "--data-dir", "--autoplay", "--progress",
                               "--dump-state", "--start-time"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(RunnerCli, BadArgumentsGiveTheUsageAndExitTwo) {
    const char* bad[] = {"--seconds -1", "--seconds 0", "--seconds nan", "--seconds 1e300", "--fps 0", "--fps 5000",
                         "--seed -3", "--bogus", "--scene ../Game_1", "--scene 'Game 1'", "--start-time tomorrow",
                         "--start-time '2026-02-30 12:00:00'", "--start-time '2263-01-01 00:00:00'",
                         "--trace-bot", "--seconds", "--replay r.replay --scene Game_1", "--replay r.replay --autoplay"};
    for (const char* args : bad) {
        Result r = RunSim(std::string(args) + " --data-dir '" + dir + "'", dir);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

TEST_F(RunnerCli, ReplayThatIsNotOneIsRefused) {
    // The temporary stream is closed at the end of this statement, so the two lines are on disk
    // before the program starts. The loop then tries this file, which has nothing after its build
    // line, and one that does not exist; both must end with 1, not with the 2 of a bad command
    // line.
    std::ofstream(dir + "/r.replay") << "snackyard-replay 1\nbuild x\n";
    for (const std::string& file : {dir + "/r.replay", dir + "/missing.replay"}) {
        Result r = RunSim("--replay '" + file + "' --quiet", dir);
        EXPECT_EQ(r.exitCode, 1) << file;
        EXPECT_NE(r.err.find("replay refused"), std::string::npos) << r.err;
    }
}

// Tags of an XML text that open and close in order (a small well-formedness check).
bool TagsNest(const std::string& xml, std::string& why) {
    std::vector<std::string> open;
    for (size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
        const size_t end = xml.find('>', i);
        if (end == std::string::npos) return why = "a tag is not closed", false;
        const std::string tag = xml.substr(i + 1, end - i - 1);
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        const std::string name = tag.substr(tag[0] == '/', tag.find_first_of(" />", 1) - (tag[0] == '/'));
        if (tag[0] == '/') {
            if (open.empty() || open.back() != name) return why = "</" + name + "> closes nothing open", false;
            open.pop_back();
        } else if (tag.back() != '/') {
            open.push_back(name);
        }
    }
    if (!open.empty()) return why = "<" + open.back() + "> is never closed", false;
    return true;
}

TEST_F(RunnerCli, ChartOfAShortRunIsAnSvgWithEverySeriesNamed) {
    const std::string svg = dir + "/pacing.svg";
    Result r = RunSim("--scene Game_1 --autoplay --seconds 90 --quiet --chart '" + svg + "' --data-dir '" + dir +
                          "/data'",
                      dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(svg, text));
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    std::string why;
    EXPECT_TRUE(TagsNest(text, why)) << why;
    for (const char* series : {"money in hand", "money earned", "stations unlocked", "customers served", "staff hired"})
        EXPECT_NE(text.find(">" + std::string(series) + "<"), std::string::npos) << series;
    // The bot buys the first stations within the minute and a half: each one's line is named.
    for (const char* station : {"<title>CustomerDoor at ", "<title>Table1 at ", "<title>Counter at "})
        EXPECT_NE(text.find(station), std::string::npos) << station;

}

// A chart goes only where a regular file may stand: a missing folder, a folder, a device,
// a FIFO or a link there is refused as a bad argument and left as it was.
TEST_F(RunnerCli, AChartIsNeverWrittenOverSomethingThatIsNotAFile) {
    namespace fs = std::filesystem;
    std::ofstream(dir + "/in-the-way") << "a file";
    std::ofstream(dir + "/target") << "kept";
    fs::create_symlink(dir + "/target", dir + "/link.svg");
    ASSERT_EQ(::mkfifo((dir + "/fifo.svg").c_str(), 0644), 0);
    fs::create_directories(dir + "/folder.svg");
    for (const std::string& out : {dir + "/in-the-way/x.svg", dir + "/no-such-folder/x.svg", dir + "/link.svg",
                                   dir + "/fifo.svg", dir + "/folder.svg", std::string("/dev/full")}) {
        SCOPED_TRACE(out);
        Result bad = RunSim("--scene Game_1 --seconds 1 --quiet --chart '" + out + "' --data-dir '" + dir + "/data'", dir);
        EXPECT_EQ(bad.exitCode, 2) << bad.err;
        EXPECT_NE(bad.err.find(out), std::string::npos) << bad.err;
    }
    EXPECT_TRUE(fs::is_symlink(dir + "/link.svg"));
    EXPECT_TRUE(fs::is_fifo(dir + "/fifo.svg"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_FALSE(fs::exists(dir + "/no-such-folder"));
    std::string kept;
    engine::Files::ReadAll(dir + "/target", kept);
    EXPECT_EQ(kept, "kept");
}

// The state dump or the progress lines sent to a full standard output are lost: the run
// fails and says so.
TEST_F(RunnerCli, OutputThatCannotBeWrittenFailsTheRun) {
    for (const char* what : {"--dump-state", "--progress"}) {
        SCOPED_TRACE(what);
        const std::string err = dir + "/full-err.txt";
        const std::string cmd = "'" + SimProgram() + "' --scene Game_1 --seconds 61 --quiet " + what + " --data-dir '" +
                                dir + "/data' >/dev/full 2>'" + err + "'";
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        std::string text;
        engine::Files::ReadAll(err, text);
        EXPECT_NE(text.find("standard output could not be written"), std::string::npos) << text;
    }
}

TEST_F(RunnerCli, MissingSceneIsReportedNotPlayed) {
    Result r = RunSim("--scene Game_99 --data-dir '" + dir + "/data' --dump-state", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Game_99"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
}

// The boot flow with a restaurant scene that cannot be loaded ends with a line naming it
// and exit 1, instead of standing at "LOADING ... 100%" for ever.
TEST_F(RunnerCli, ABootFlowWhoseRestaurantCannotBeLoadedSaysSoAndExitsOne) {
    namespace fs = std::filesystem;
    const std::string assets = dir + "/assets";
    fs::copy(std::string(SNACK_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
    const std::string scene = assets + "/scenes/Game_1.json";
    std::string whole;
    ASSERT_TRUE(engine::Files::ReadAll(scene, whole));
    const struct {
        const char* what;
        std::string text;  // empty: a folder in its place
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"garbage", "\x01\x02 not a scene"},
        {"empty", " "},
        {"too deep", std::string(5000, '[')},
        {"a folder", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scene);
        if (c.text.empty())
            fs::create_directories(scene);
        else
            std::ofstream(scene, std::ios::binary) << c.text;
        Result r = RunSim("--seconds 20 --quiet --data-dir '" + dir + "/data-" + std::to_string(&c - cases) + "'",
                          dir, "SNACK_ASSETS='" + assets + "'");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("Game_1"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot be loaded"), std::string::npos) << r.err;
    }
}

TEST_F(RunnerCli, ShortAutoplayRunDumpsStateMatchingTheSave) {
    // The data folder is a subfolder that the program has to create itself; out.txt and err.txt
    // stay outside it.
    const std::string data = dir + "/data";
    Result r = RunSim("--scene Game_1 --autoplay --seconds 40 --seed 1 --quiet --progress --dump-state --data-dir '" +
                       data + "'",
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With exceptions turned off, bad text gives a discarded value that fails is_object(). The
    // whole of standard output must be one JSON document, so a stray log or progress line would
    // fail here too.
    nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << r.out;
    for (const char* key : {"scene", "time", "money", "levelCount", "unlocked", "nodes", "upgrades",
                            "customersCreated", "customersServed", "piles", "staff"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["nodes"].size(), 21u);
    EXPECT_EQ(dump["upgrades"].size(), 6u);
    for (const auto& n : dump["nodes"])
        for (const char* key : {"stageType", "level", "maxLevel", "spentMoney"}) EXPECT_TRUE(n.contains(key)) << key;
    for (const auto& p : dump["piles"]) EXPECT_TRUE(p.contains("key") && p.contains("count"));
    EXPECT_EQ(dump["scene"], "Game_1");
    EXPECT_GE(dump["unlocked"].get<int>(), 4);  // the starter money was spent on the first stations
    EXPECT_EQ(runnertest::ReadJsonFile(data + "/SaveData.json")["playerMoney"], dump["money"]);
    // One progress line per simulated minute: none in 40 seconds.
    EXPECT_EQ(r.out.find("t="), std::string::npos);
    // The dump's levelCount is the save file's.
    EXPECT_EQ(runnertest::ReadJsonFile(data + "/SaveData.json")["levelCount"], dump["levelCount"]);
}

TEST_F(RunnerCli, ProgressGoesToStandardOutputAndTheLogToStandardError) {
    Result r = RunSim("--scene Game_1 --autoplay --seconds 60 --progress --data-dir '" + dir + "/data'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 tests the start of the text. Sixty seconds reach the first full minute
    // and no further, hence exactly one line.
    EXPECT_EQ(r.out.rfind("t=   60s", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("/21"), std::string::npos) << r.out;  // "unlocked 5/21"
    EXPECT_EQ(r.err.find("t="), std::string::npos);
    EXPECT_NE(r.err.find("[info]"), std::string::npos);  // the game's log
}

TEST_F(RunnerCli, DataFolderThatCannotBeWrittenFailsTheRunWhateverQuietSays) {
    // A regular file stands where a parent folder would have to be, so creating the data folder
    // fails even for root, which permission bits alone would not ensure.
    std::ofstream(dir + "/in-the-way") << "a file";
    const std::string data = dir + "/in-the-way/data";
    Result r = RunSim("--scene Game_1 --seconds 2 --quiet --data-dir '" + data + "'", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Progress not saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(data + "/SaveData.json"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[info]"), std::string::npos);  // --quiet still silences the game's log
}

}  // namespace
