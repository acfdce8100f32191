// Memory over many game hours: restaurant 1 played by the bot from a new game for
// SNACK_SOAK_HOURS game hours (default 6), resident memory sampled every game hour. The
// first hour (the restaurant being built) is the baseline; the hours after it must stay
// flat. Reported: resident memory after hour 1 and at the end, the growth per hour after
// hour 1, and the customers served.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/log/Log.h"

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int SoakHours() {
    const char* v = std::getenv("SNACK_SOAK_HOURS");
    int h = v ? std::atoi(v) : 6;
    return h < 2 ? 2 : h;
}

std::vector<double> g_hourly;  // resident MB after each game hour, for the table at the end

void BM_SoakBotGameHours(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("snack-bench-soak-" + std::to_string(::getpid()))).string();
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        bot::RunSettings s;
        s.scene = "Game_1";
        s.dataDir = dir;
        s.autoplay = true;
        s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
        bot::HeadlessRun run(s);
        if (!run.Open()) {
            state.SkipWithError("cannot open Game_1");
            return;
        }
        g_hourly.clear();
        for (int h = 0; h < SoakHours(); ++h) {
            run.Advance(3600);
            g_hourly.push_back(ResidentMb());
        }
        const double hours = static_cast<double>(g_hourly.size() - 1);
        state.counters["rss_mb_after_hour_1"] = g_hourly.front();
        state.counters["rss_mb_at_end"] = g_hourly.back();
        state.counters["growth_kb_per_hour_after_hour_1"] = (g_hourly.back() - g_hourly.front()) * 1024.0 / hours;
        state.counters["customers_served"] = run.Served();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SoakBotGameHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_hourly.size() >= 2) {
        std::printf("resident memory per game hour (MB):");
        for (double mb : g_hourly) std::printf(" %.1f", mb);
        std::printf("\nat the end against after hour 1: %.3fx\n", g_hourly.back() / g_hourly.front());
    }
    benchmark::Shutdown();
    return 0;
}
