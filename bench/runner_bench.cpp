// How fast the headless runner plays: simulated seconds per wall-clock second on restaurant
// 1 fully built (every station at its last level, every upgrade bought, five staff) with the
// bot at the stick and customers everywhere, against the same second of an empty world in
// the same run. Also the built
// restaurant with nobody at the stick (the bot's own share) and a new restaurant.
#include <benchmark/benchmark.h>

#include "BenchRatios.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/state/SaveData.h"
#include "game/stations/StageNode.h"

namespace {

constexpr int kFps = 60;
constexpr double kWarmUp = 120;  // seconds of play before measuring: the room fills up

std::string ScratchDir(const std::string& name) {
    std::string dir = (std::filesystem::temp_directory_path() / ("snack-bench-" + name)).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bot::RunSettings Settings(const std::string& dir, bool autoplay) {
    bot::RunSettings s;
    s.scene = "Game_1";
    s.dataDir = dir;
    s.autoplay = autoplay;
    s.fps = kFps;
    s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return s;
}

// A save with every station of restaurant 1 at its last level and every upgrade bought:
// five staff members walk in.
void SaveFullyBuilt(const std::string& dir) {
    std::vector<game::SaveNode> nodes;
    {
        bot::HeadlessRun probe(Settings(dir, false));
        if (!probe.Open()) return;
        for (game::StageNode* n : probe.world().FindObjectsOfType<game::StageNode>())
            nodes.push_back({n->stageType, static_cast<int>(n->nodeLevels.size()), 0});
    }
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Files::SetPersistentDataPath(dir);
    game::SaveData save;
    save.levelCount = 1;
    save.level1.levelId = 1;
    save.level1.saveNodes = nodes;
    save.level1.playerMoveSpeedLevel = save.level1.playerCapacityLevel = save.level1.playerProfitsLevel = 5;
    save.level1.staffMoveSpeedLevel = save.level1.staffCapacityLevel = save.level1.staffEmployLevel = 5;
    game::SaveData::WriteSaveData(save);
}

// One iteration: one simulated second.
void PlaySeconds(benchmark::State& state, bot::HeadlessRun& run) {
    for (auto _ : state) run.Advance(1.0);
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["customers_served"] = run.Served();
    state.counters["staff"] = run.Dump()["staff"].get<int>();
}

void BM_EmptyWorldSecond(benchmark::State& state) {
    engine::World w;
    for (auto _ : state)
        for (int f = 0; f < kFps; ++f) w.Step(1.f / kFps);
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyWorldSecond)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FullRestaurantWithBotSecond(benchmark::State& state) {
    const std::string dir = ScratchDir("full-bot");
    SaveFullyBuilt(dir);
    bot::HeadlessRun run(Settings(dir, true));
    if (!run.Open()) return state.SkipWithError("Game_1 does not open");
    run.Advance(kWarmUp);
    PlaySeconds(state, run);
}
BENCHMARK(BM_FullRestaurantWithBotSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRestaurantIdleSecond(benchmark::State& state) {
    const std::string dir = ScratchDir("full-idle");
    SaveFullyBuilt(dir);
    bot::HeadlessRun run(Settings(dir, false));
    if (!run.Open()) return state.SkipWithError("Game_1 does not open");
    run.Advance(kWarmUp);
    PlaySeconds(state, run);
}
BENCHMARK(BM_FullRestaurantIdleSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewRestaurantWithBotSecond(benchmark::State& state) {
    bot::HeadlessRun run(Settings(ScratchDir("new-bot"), true));
    if (!run.Open()) return state.SkipWithError("Game_1 does not open");
    run.Advance(kWarmUp);
    PlaySeconds(state, run);
}
BENCHMARK(BM_NewRestaurantWithBotSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Seconds("BM_EmptyWorldSecond");
    if (base > 0) {
        for (const char* name :
             {"BM_FullRestaurantWithBotSecond", "BM_FullRestaurantIdleSecond", "BM_NewRestaurantWithBotSecond"}) {
            const double t = reporter.Seconds(name);
            if (t <= 0) continue;
            std::printf("%s: %.0f simulated s per wall s, %.0fx the empty world (%.0f simulated s per wall s)\n", name,
                        1.0 / t, t / base, 1.0 / base);
        }
    }
    benchmark::Shutdown();
    return 0;
}
