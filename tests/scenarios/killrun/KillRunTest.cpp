// snackyard-sim killed with SIGKILL, again and again, on one data folder: after each kill
// the files parse, the progress they hold ("money + everything paid into stations and
// upgrades", and every level) never goes down, no temporary files pile up, and a restart
// loads exactly what the files hold. Kill points: right after the n-th completed write
// (the store's SNACKYARD_KILL_AFTER_WRITE), right before the n-th rename (a temporary file
// is left behind), and at random moments of a bot run.
//
// To add a kill point for one step of the game (a pad's last coin, an upgrade bought, a
// pile collected), find the write after which to die in a traced run
// (SNACKYARD_WRITE_TRACE=file lists "<n> <file>" per write) and add a KillPoint below.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/SaveData.h"
#include "game/stations/StageNode.h"
#include "support/Platform.h"

namespace {

namespace fs = std::filesystem;
using game::SaveData;

std::string SimProgram() {
    fs::path self = fs::read_symlink("/proc/self/exe");
    fs::path sim = self.parent_path() / "src" / "app" / "sim" / "snackyard-sim";
    return fs::exists(sim) ? sim.string() : "";
}

// Prices of restaurant 1, from its scene: per station the price of each level, and per
// upgrade the price of each step.
struct Prices {
    std::map<int, std::vector<int>> stations;
    std::vector<std::vector<int>> upgrades;

    static Prices OfGame1(const std::string& scratch) {
        Prices p;
        bot::RunSettings s;
        s.scene = "Game_1";
        s.dataDir = scratch;
        s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
        bot::HeadlessRun run(s);
        if (!run.Open()) return p;
        for (game::StageNode* n : run.world().FindObjectsOfType<game::StageNode>())
            for (const auto& l : n->nodeLevels) p.stations[static_cast<int>(n->stageType)].push_back(l.needMoney);
        if (auto* m = run.world().FindObjectOfType<game::PlayerAndStaffLevelManager>())
            p.upgrades = {m->playerMoveSpeedUpNeed, m->playerCapacityUpNeed, m->playerProfitsUpNeed,
                          m->staffMoveSpeedUpNeed, m->staffCapacityUpNeed,  m->staffEmployUpNeed};
        return p;
    }
};

// What the files hold, by the measure of progress.
struct Progress {
    long long value = 0;  // money, in hand and lying on piles, + paid into stations and upgrades
    std::map<int, int> stationLevels;
    std::vector<int> upgradeLevels;
    SaveData save;
};

long long PaidFor(const std::vector<int>& prices, int level) {
    long long paid = 0;
    for (int i = 0; i < level && i < static_cast<int>(prices.size()); ++i) paid += prices[static_cast<size_t>(i)] > 0 ? prices[static_cast<size_t>(i)] : 0;
    return paid;
}

bool ReadProgress(const std::string& dir, const Prices& prices, Progress& out, std::string& why) {
    std::string text = "{}";  // no save yet: a new game
    if (engine::Files::Exists(dir + "/SaveData.json") && !engine::Files::ReadAll(dir + "/SaveData.json", text, &why))
        return false;
    engine::LogCapture notes;
    if (!SaveData::FromJson(text, out.save, why)) return false;
    if (!notes.Lines().empty()) {
        why = "the save needed repair: " + notes.Lines().front();
        return false;
    }
    std::string prefs;
    nlohmann::json j;
    if (engine::Files::Exists(dir + "/prefs.json") &&
        (!engine::Files::ReadAll(dir + "/prefs.json", prefs, &why) || !engine::ParseJsonText(prefs, "prefs.json", j, why)))
        return false;
    const game::GameLevel& g = out.save.level1;
    out.value = out.save.playerMoney;
    // Money lying on the piles is progress too: collecting a pile only moves it into hand.
    if (j.is_object() && j.contains("ints") && j["ints"].is_object())
        for (auto& [key, count] : j["ints"].items())
            if (key.size() > 12 && key.compare(key.size() - 12, 12, " (Transform)") == 0 && count.is_number_integer())
                out.value += count.get<long long>();
    if (g.saveNodes)
        for (const game::SaveNode& n : *g.saveNodes) {
            auto it = prices.stations.find(static_cast<int>(n.stageType));
            if (it != prices.stations.end()) out.value += PaidFor(it->second, n.level);
            out.value += n.spentMoney;
            out.stationLevels[static_cast<int>(n.stageType)] = n.level;
        }
    size_t u = 0;
    for (const auto& f : game::UpgradeLevels::kFields) {
        out.upgradeLevels.push_back(g.*f.member);
        if (u < prices.upgrades.size()) out.value += PaidFor(prices.upgrades[u], g.*f.member);
        ++u;
    }
    return true;
}

// Runs the program with extra environment; kills it after `killAfter` when given.
// Returns true when it was killed by SIGKILL.
bool RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
         std::chrono::milliseconds killAfter = std::chrono::milliseconds(-1)) {
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int Temporaries(const std::string& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".tmp") ++n;
    return n;
}

class KillRun : public ::testing::Test {
protected:
    void SetUp() override {
        SNACK_SKIP_WITHOUT("child processes to kill");
        sim = SimProgram();
        if (sim.empty()) GTEST_SKIP() << "snackyard-sim is not built in this build folder";
        base = (fs::temp_directory_path() / ("snack-kill-" + testsupport::ProcessTag())).string();
        fs::remove_all(base);
        dir = base + "/data";
        fs::create_directories(dir);
        engine::Log::SetConsoleEnabled(false);
        prices = Prices::OfGame1(base + "/prices");
        engine::Log::SetConsoleEnabled(true);
        ASSERT_FALSE(prices.stations.empty());
    }
    void TearDown() override {
        std::error_code ec;
        if (!base.empty()) fs::remove_all(base, ec);
    }

    std::vector<std::string> Play(double seconds, unsigned seed) const {
        return {sim, "--scene", "Game_1", "--autoplay", "--quiet", "--seconds", std::to_string(seconds),
                "--seed", std::to_string(seed), "--data-dir", dir};
    }

    // After a kill: the files parse and hold no less than before, temporaries do not
    // pile up, and a restart finds exactly what the files hold.
    void CheckAfterKill(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_LE(Temporaries(dir), 2) << "temporary files pile up";
        // The restart: a few frames with nobody at the stick. It takes the lock (clearing
        // the temporaries, completing a journal the kill left) and loads the files.
        const std::string dump = base + "/dump.json";
        std::string cmd = "'" + sim + "' --scene Game_1 --quiet --seconds 0.05 --dump-state --data-dir '" + dir + "' > '" + dump + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(Temporaries(dir), 0);
        EXPECT_FALSE(fs::exists(dir + "/write-batch.journal"));

        Progress now;
        std::string why;
        ASSERT_TRUE(ReadProgress(dir, prices, now, why)) << why;
        EXPECT_GE(now.value, last.value) << "progress went down";
        for (const auto& [type, level] : last.stationLevels) EXPECT_GE(now.stationLevels[type], level) << "station " << type;
        for (size_t i = 0; i < last.upgradeLevels.size() && i < now.upgradeLevels.size(); ++i)
            EXPECT_GE(now.upgradeLevels[i], last.upgradeLevels[i]) << game::UpgradeLevels::kFields[i].key;

        std::string text;
        ASSERT_TRUE(engine::Files::ReadAll(dump, text));
        nlohmann::json d = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(d.is_object()) << text;
        EXPECT_EQ(d["money"].get<int>(), now.save.playerMoney);
        std::map<std::string, int> levels;
        for (const auto& n : d["nodes"]) levels[n["stageType"].get<std::string>()] = n["level"].get<int>();
        if (now.save.level1.saveNodes) {
            for (const game::SaveNode& n : *now.save.level1.saveNodes)
                EXPECT_EQ(levels[game::StageTypeName(n.stageType)], n.level) << game::StageTypeName(n.stageType);
        }
        for (const auto& f : game::UpgradeLevels::kFields) EXPECT_EQ(d["upgrades"][f.key].get<int>(), now.save.level1.*f.member) << f.key;
        last = now;
    }

    std::string sim, base, dir;
    Prices prices;
    Progress last;
};

// Die right after the n-th write or right before the n-th rename, for write numbers
// spread over the start and the first minutes of play (each run counts from 1 again and
// goes on from where the last one died).
TEST_F(KillRun, KilledBetweenTwoWritesLosesAndDoublesNothing) {
    const struct KillPoint {
        const char* variable;
        int n;
    } points[] = {
        {"SNACKYARD_KILL_AFTER_WRITE", 1},   {"SNACKYARD_KILL_AFTER_WRITE", 2},   {"SNACKYARD_KILL_BEFORE_RENAME", 3},
        {"SNACKYARD_KILL_AFTER_WRITE", 7},   {"SNACKYARD_KILL_AFTER_WRITE", 8},   {"SNACKYARD_KILL_BEFORE_RENAME", 12},
        {"SNACKYARD_KILL_AFTER_WRITE", 25},  {"SNACKYARD_KILL_AFTER_WRITE", 26},  {"SNACKYARD_KILL_BEFORE_RENAME", 40},
        {"SNACKYARD_KILL_AFTER_WRITE", 60},  {"SNACKYARD_KILL_AFTER_WRITE", 61},  {"SNACKYARD_KILL_AFTER_WRITE", 90},
    };
    unsigned seed = 1;
    for (const KillPoint& p : points) {
        bool killed = RunProgram(Play(120, seed++), {{p.variable, std::to_string(p.n)}});
        CheckAfterKill(std::string(p.variable) + "=" + std::to_string(p.n) + (killed ? "" : " (ran to its end)"));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(last.value, 0) << "the runs made no progress at all";
}

// Killed at random moments of a bot run, again and again on one folder. The moment is a
// game second (the runner kills itself there, SNACKYARD_KILL_AT_SECOND), so it lands
// inside the run however fast the build plays; the save writer's thread is wherever that
// frame's files have taken it.
TEST_F(KillRun, KilledAtRandomMomentsOfABotRunLosesAndDoublesNothing) {
    std::mt19937 random(20261224);
    std::uniform_real_distribution<double> second(1.0, 590.0);
    int kills = 0;
    for (unsigned round = 0; round < 10; ++round) {
        const double at = second(random);
        if (RunProgram(Play(600, round + 1), {{"SNACKYARD_KILL_AT_SECOND", std::to_string(at)}})) ++kills;
        CheckAfterKill("random kill at game second " + std::to_string(at));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(kills, 10) << "some runs ended before they could be killed";
    EXPECT_GT(last.value, 0);
}

}  // namespace

namespace {

// A second copy of the runner on a folder in use says so, names the folder and leaves
// the first one's files alone.
TEST_F(KillRun, ASecondCopyOnTheSameFolderSaysItIsInUseAndExits) {
    pid_t first = ::fork();
    if (first == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<std::string> args = Play(3600, 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Wait until the first copy holds the lock (its lock file exists and is taken).
    for (int i = 0; i < 200 && !fs::exists(dir + "/.lock"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string err = base + "/second.txt";
    int status = std::system(("'" + sim + "' --scene Game_1 --seconds 1 --data-dir '" + dir + "' 2>'" + err + "' >/dev/null").c_str());
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string text;
    engine::Files::ReadAll(err, text);
    EXPECT_NE(text.find(dir), std::string::npos) << text;
    EXPECT_NE(text.find("in use"), std::string::npos) << text;
}

}  // namespace
