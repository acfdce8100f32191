// How fast the headless runner plays: simulated seconds per wall-clock second on restaurant
// 1 fully built (every station at its last level, every upgrade bought, five staff) with the
// bot at the stick and customers everywhere, against the same second of an empty world in
// the same run. Also the built
// restaurant with nobody at the stick (the bot's own share) and a new restaurant, and the
// time of single frames of the built restaurant with the bot: the game's logic, physics and
// navigation of one 60-fps frame against a budget of 1 % of 16.7 ms, and apart from it the
// bot's own look and steer before each frame; then, for scale, the machine's own tail for a
// fixed task of the same mean length. Frames are reported in wall time (what a player
// waits for: a stall on a lock or a thread shows here) by percentile, with the number of
// frames over the budget, for the game's frames and the fixed task alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchRatios.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/run/FullyBuilt.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

constexpr int kFps = 60;
constexpr double kWarmUp = 120;  // seconds of play before measuring: the room fills up

// Named by the process too: two benchmarks run side by side (a build and the one before it)
// must not clear each other's folder. They go when the benchmark ends.
std::string ScratchDir(const std::string& name) {
    struct Made {
        std::vector<std::string> dirs;
        ~Made() {
            std::error_code ec;
            for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Made made;
    std::string dir =
        (std::filesystem::temp_directory_path() / ("snack-bench-" + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    made.dirs.push_back(dir);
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
void SaveFullyBuilt(const std::string& dir) { bot::SaveFullyBuilt(dir, Settings(dir, false)); }

// One iteration: one simulated second.
void PlaySeconds(benchmark::State& state, bot::HeadlessRun& run) {
    for (auto _ : state) run.Advance(1.0);
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["customers_served"] = run.Served();
    const auto dump = run.Dump();
    state.counters["staff"] = dump["staff"].get<int>();
    state.SetLabel(dump["scene"].get<std::string>());
}

void BM_EmptyWorldSecond(benchmark::State& state) {
    engine::World w;
    for (auto _ : state)
        for (int f = 0; f < kFps; ++f) w.Step(1.f / kFps);
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyWorldSecond)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The fully built restaurant in a scratch folder of its own, after the warm-up; null (and
// the case marked) when it does not open.
std::unique_ptr<bot::HeadlessRun> OpenFullyBuilt(benchmark::State& state, const std::string& name, bool autoplay) {
    const std::string dir = ScratchDir(name);
    SaveFullyBuilt(dir);
    auto run = std::make_unique<bot::HeadlessRun>(Settings(dir, autoplay));
    if (!run->Open()) {
        state.SkipWithError("Game_1 does not open");
        return nullptr;
    }
    if (run->bot()) run->bot()->SetLastRestaurant(1);  // the built restaurant is the one measured
    run->Advance(kWarmUp);
    return run;
}

void BM_FullRestaurantWithBotSecond(benchmark::State& state) {
    if (auto run = OpenFullyBuilt(state, "full-bot", true)) PlaySeconds(state, *run);
}
BENCHMARK(BM_FullRestaurantWithBotSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRestaurantIdleSecond(benchmark::State& state) {
    if (auto run = OpenFullyBuilt(state, "full-idle", false)) PlaySeconds(state, *run);
}
BENCHMARK(BM_FullRestaurantIdleSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewRestaurantWithBotSecond(benchmark::State& state) {
    bot::HeadlessRun run(Settings(ScratchDir("new-bot"), true));
    if (!run.Open()) return state.SkipWithError("Game_1 does not open");
    run.Advance(kWarmUp);
    PlaySeconds(state, run);
}
BENCHMARK(BM_NewRestaurantWithBotSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration: one simulated second, each of its frames timed on its own.
struct FrameTimes {
    std::vector<double> us;
    double Percentile(double p) const {
        if (us.empty()) return 0;
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)];
    }
    size_t CountOver(double limitUs) const {
        return static_cast<size_t>(std::count_if(us.begin(), us.end(), [&](double u) { return u > limitUs; }));
    }
    double Mean() const {
        double sum = 0;
        for (double u : us) sum += u;
        return us.empty() ? 0 : sum / static_cast<double>(us.size());
    }
};
FrameTimes g_frames, g_botShare, g_cpu, g_wall;
constexpr double kBudgetUs = 16667.0 * 0.01;  // 1 % of a 60-fps frame

double WallUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Processor time of this thread: unlike the wall clock it does not count the time the
// machine gave to other programs, so a frame's worst case shows the frame, not the machine.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_FullRestaurantWithBotFrame(benchmark::State& state) {
    auto run = OpenFullyBuilt(state, "full-frames", true);
    if (!run) return;
    g_frames.us.clear();
    g_botShare.us.clear();
    g_cpu.us.clear();
    g_wall.us.clear();
    for (auto _ : state) {
        for (int f = 0; f < kFps; ++f) {
            const double wall = WallUs();
            const double cpu = ThreadCpuUs();
            run->StepFrame();
            g_cpu.us.push_back(ThreadCpuUs() - cpu);
            g_wall.us.push_back(WallUs() - wall);
            g_frames.us.push_back(run->LastFrameCost().gameUs);
            g_botShare.us.push_back(run->LastFrameCost().botUs);
        }
    }
    state.counters["mean_us"] = g_frames.Mean();
    state.counters["p99_us"] = g_frames.Percentile(0.99);
    state.counters["worst_us"] = g_frames.Percentile(1.0);
    state.counters["bot_worst_us"] = g_botShare.Percentile(1.0);
    state.counters["over_budget"] = static_cast<double>(g_wall.CountOver(kBudgetUs));
    // Which second of the run held the worst frame (a scene change shows up here).
    size_t worst = std::max_element(g_frames.us.begin(), g_frames.us.end()) - g_frames.us.begin();
    state.counters["worst_at_s"] = static_cast<double>(worst / kFps);
}
BENCHMARK(BM_FullRestaurantWithBotFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// The machine's own tail: as many frames as above of a fixed task as long as their mean
// frame, timed the same way. On a shared or virtual machine a task that never changes
// still has frames several times its mean (the processor's caches and the host's other
// guests), so the worst game frames only say something where they stand above these.
volatile uint64_t g_fixedSink;
uint64_t FixedTask(int rounds) {
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < rounds; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull + (x >> 29);
    return x;
}
FrameTimes g_fixed, g_fixedWall;

void BM_FixedTaskFrame(benchmark::State& state) {
    if (g_cpu.us.empty()) return state.SkipWithError("run BM_FullRestaurantWithBotFrame first");
    // Rounds for the logic frames' mean processor time, measured over a thousand tasks.
    const int probe = 10000;
    const double start = ThreadCpuUs();
    for (int i = 0; i < 1000; ++i) g_fixedSink = FixedTask(probe);
    const double perRound = (ThreadCpuUs() - start) / (1000.0 * probe);
    const int rounds = std::max(1, static_cast<int>(g_cpu.Mean() / perRound));
    g_fixed.us.clear();
    g_fixedWall.us.clear();
    for (auto _ : state) {
        for (size_t f = 0; f < g_cpu.us.size(); ++f) {
            const double wall = WallUs();
            const double cpu = ThreadCpuUs();
            g_fixedSink = FixedTask(rounds);
            g_fixed.us.push_back(ThreadCpuUs() - cpu);
            g_fixedWall.us.push_back(WallUs() - wall);
        }
    }
}
BENCHMARK(BM_FixedTaskFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
    // One line of wall-time figures: percentiles, worst, and the frames over the budget.
    const auto wallLine = [](const char* what, const FrameTimes& t) {
        std::printf("%s, wall time (%zu frames): mean %.1f us, 50th %.1f, 99th %.1f, 99.9th %.1f, 99.99th %.1f, "
                    "worst %.1f us; %zu frames over %.0f us\n",
                    what, t.us.size(), t.Mean(), t.Percentile(0.5), t.Percentile(0.99), t.Percentile(0.999),
                    t.Percentile(0.9999), t.Percentile(1.0), t.CountOver(kBudgetUs), kBudgetUs);
    };
    if (!g_frames.us.empty()) {
        std::printf("Logic frame of the fully built restaurant with the bot (%zu frames): mean %.1f us, "
                    "99th percentile %.1f us, worst %.1f us; budget %.0f us (worst %.2fx the budget)\n",
                    g_frames.us.size(), g_frames.Mean(), g_frames.Percentile(0.99), g_frames.Percentile(1.0),
                    kBudgetUs, g_frames.Percentile(1.0) / kBudgetUs);
        std::printf("The bot's own share of those frames: mean %.1f us, 99th percentile %.1f us, worst %.1f us\n",
                    g_botShare.Mean(), g_botShare.Percentile(0.99), g_botShare.Percentile(1.0));
        std::printf("Processor time of the same frames, bot included (time given to other programs left out): "
                    "mean %.1f us, 99th percentile %.1f us, 99.99th %.1f us, worst %.1f us\n",
                    g_cpu.Mean(), g_cpu.Percentile(0.99), g_cpu.Percentile(0.9999), g_cpu.Percentile(1.0));
        wallLine("Logic frame alone", g_frames);
        wallLine("Whole frame (the bot's taps, the logic and the hand-over of its saves)", g_wall);
    }
    if (!g_fixed.us.empty())
        std::printf("The machine's own tail, a fixed task of that mean length (%zu frames): "
                    "mean %.1f us, 99th percentile %.1f us, 99.99th %.1f us, worst %.1f us\n",
                    g_fixed.us.size(), g_fixed.Mean(), g_fixed.Percentile(0.99), g_fixed.Percentile(0.9999),
                    g_fixed.Percentile(1.0));
    if (!g_fixedWall.us.empty()) wallLine("The machine's own tail, the same fixed task", g_fixedWall);
    benchmark::Shutdown();
    return 0;
}
