// Cost of saving the game: GameManager::SaveGameData with a full restaurant (25 stations,
// all three slots filled) against a bare write-and-rename of the same bytes, each with the
// plain atomic write and with the synced one (fsync before the rename and of the folder
// after it). Like for like: a SaveGameData outside a frame returns once its file is on
// disk, as the bare write does. Also what the main thread pays for a save made in a frame
// (the write itself then happens on the store's writer thread). Prints the ratios at the end. The data folder is a fresh folder under the
// working directory (set SAVE_BENCH_DIR to measure another disk).
#include <benchmark/benchmark.h>

#include "BenchRatios.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/StateLinks.h"

namespace {

using engine::Files;

class BenchNode : public engine::Component, public game::IStageNodeState {
public:
    game::StageType stageType = game::StageType::HRUP;
    int currentLevel = 0;
    int spentMoney = 0;
    game::StageType GetStageType() const override { return stageType; }
    int GetCurrentLevel() const override { return currentLevel; }
    int GetSpentMoney() const override { return spentMoney; }
    void Init(int level, int money) override {
        currentLevel = level;
        spentMoney = money;
    }
    void RefreshArea() override {}
};

struct Restaurant {
    engine::World world;
    game::GameManager* gm = nullptr;

    Restaurant() {
        std::string dir = std::getenv("SAVE_BENCH_DIR") ? std::getenv("SAVE_BENCH_DIR") : "save-bench-data";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Files::SetPersistentDataPath(std::filesystem::absolute(dir).string());
        engine::PlayerPrefs::Reload();

        // Three restaurants of 25 stations each already in the file.
        game::SaveData full;
        full.playerMoney = 123456;
        full.levelCount = 3;
        for (int slot = 1; slot <= 3; ++slot) {
            game::GameLevel& g = *full.Slot(slot);
            g.levelId = slot;
            g.saveNodes.emplace();
            for (int t = 0; t < game::kStageTypeCount; ++t)
                g.saveNodes->push_back({static_cast<game::StageType>(t), t % 4, 1000 + 37 * t});
            g.playerMoveSpeedLevel = g.staffEmployLevel = 3;
            g.offlineTime = 86400;
        }
        game::SaveData::WriteSaveData(full);

        for (int t = 0; t < game::kStageTypeCount; ++t) {
            auto* n = world.CreateGameObject("Node")->AddComponent<BenchNode>();
            n->stageType = static_cast<game::StageType>(t);
        }
        gm = world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
        gm->currentLevel = 1;
        world.Step(1.f / 60.f);
    }
};

Restaurant& R() {
    static Restaurant r;
    return r;
}

void SaveGameData(benchmark::State& state, Files::Durability d) {
    Restaurant& r = R();
    const Files::Durability chosen = game::SaveData::durability;
    game::SaveData::durability = d;
    for (auto _ : state) {
        r.gm->playerMoney++;
        r.gm->SaveGameData();
    }
    game::SaveData::durability = chosen;
}

void BareWrite(benchmark::State& state, Files::Durability d) {
    R();
    std::string bytes = game::SaveData::ToJson(game::SaveData::ReadSaveData());
    std::string path = game::SaveData::FilePath();
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        if (!Files::WriteAtomic(path, bytes, nullptr, d)) state.SkipWithError("write failed");
    }
}

// A frame that saves once, as a pad spending a coin does; the writer thread's work is
// waited for outside the timing.
struct SavingFrame : engine::Component {
    bool save = false;
    void Update() override {
        if (save) game::GameManager::instance->SaveGameData();
    }
};

void BM_SaveGameData_MainThreadInFrame_Synced(benchmark::State& state) {
    Restaurant& r = R();
    static SavingFrame* saver = r.world.CreateGameObject("Saver")->AddComponent<SavingFrame>();
    r.world.Step(1.f / 60.f);
    for (auto _ : state) {
        saver->save = true;
        r.gm->playerMoney++;
        r.world.Step(1.f / 60.f);
        state.PauseTiming();
        engine::WriteBehind::Flush();
        state.ResumeTiming();
    }
    saver->save = false;
}

void BM_EmptyFrame(benchmark::State& state) {
    Restaurant& r = R();
    for (auto _ : state) r.world.Step(1.f / 60.f);
}

void BM_SaveGameData_Atomic(benchmark::State& s) { SaveGameData(s, Files::Durability::Atomic); }
void BM_BareWriteRename_Atomic(benchmark::State& s) { BareWrite(s, Files::Durability::Atomic); }
void BM_SaveGameData_Synced(benchmark::State& s) { SaveGameData(s, Files::Durability::Synced); }
void BM_BareWriteRename_Synced(benchmark::State& s) { BareWrite(s, Files::Durability::Synced); }

BENCHMARK(BM_SaveGameData_Atomic);
BENCHMARK(BM_BareWriteRename_Atomic);
BENCHMARK(BM_SaveGameData_Synced)->Iterations(300);
BENCHMARK(BM_BareWriteRename_Synced)->Iterations(300);
BENCHMARK(BM_SaveGameData_MainThreadInFrame_Synced)->Iterations(300);
BENCHMARK(BM_EmptyFrame);

using benchsupport::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        double sa = reporter.Seconds(a), sb = reporter.Seconds(b);
        if (sa <= 0 || sb <= 0) return;
        std::printf("%s / %s = %.2f\n", a, b, sa / sb);
    };
    ratio("BM_SaveGameData_Atomic", "BM_BareWriteRename_Atomic");
    ratio("BM_SaveGameData_Synced", "BM_BareWriteRename_Synced");
    ratio("BM_SaveGameData_Synced", "BM_SaveGameData_Atomic");
    ratio("BM_BareWriteRename_Synced", "BM_BareWriteRename_Atomic");
    ratio("BM_SaveGameData_MainThreadInFrame_Synced", "BM_BareWriteRename_Synced");
    ratio("BM_SaveGameData_MainThreadInFrame_Synced", "BM_EmptyFrame");
    benchmark::Shutdown();
    engine::WriteBehind::Flush();  // the writer must be done with the folder before it goes
    std::filesystem::remove_all(std::getenv("SAVE_BENCH_DIR") ? std::getenv("SAVE_BENCH_DIR") : "save-bench-data");
    return 0;
}
