// Frame time of the renderer at 540 x 960 on the game's own scenes: an empty scene (a
// camera and nothing else), restaurant 1 new, and restaurant 1 fully built (every station
// at its last level, every upgrade bought, five staff) after two minutes of the bot's
// play, so the room is full of customers. Each frame is drawn and finished on the GPU; the
// restaurants report their time as a ratio to the empty scene measured in the same run.
//
// On Mesa's software renderer the program measures twice in one run: with every thread
// the renderer would use, then again in a child process with LP_NUM_THREADS=2 (a two-core
// phone or laptop). SNACK_BENCH_THREADS=N measures with N threads only. "cpuMs" is the CPU
// time of the whole process per frame (the software renderer's threads included), which
// stays meaningful on a machine busy with other work; SNACK_BENCH_SHOT=DIR keeps a picture
// of each case's last frame; SNACK_BENCH_WHOLE_SHADOWS=1 draws every shadow caster anew in
// each frame instead of keeping the still ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatios.h"
#include "app/desktop/core/Backend.h"
#include "app/desktop/core/SceneView.h"
#include "bot/run/FullyBuilt.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/visual/Camera.h"
#include "render/Png.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
desktop::SceneView* g_view = nullptr;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string ScratchDir(const std::string& name) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("snack-render-bench-" + std::to_string(getpid()) + "-" + name))
            .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bot::RunSettings Settings(const std::string& dir) {
    bot::RunSettings s;
    s.scene = "Game_1";
    s.dataDir = dir;
    s.autoplay = true;
    s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return s;
}

void Counters(benchmark::State& state) {
    const render::RenderStats& s = g_view->renderer().stats();
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowMap"] = s.shadowMapSize;
    state.counters["shadowKept"] = s.shadowKept;  // casters of the last frame taken from the kept map
    state.counters["planMs"] = s.planMs;  // CPU: sorting the frame into batches
    // Where the GPU's time went (timer queries; absent on OpenGL ES).
    const render::GpuTimes& g = g_view->renderer().gpuTimes();
    if (g.valid) {
        state.counters["gpuShadowMs"] = g.shadowMs;
        state.counters["gpuSceneMs"] = g.opaqueMs + g.blendedMs;
        state.counters["gpuUiMs"] = g.uiMs;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Draws `world` as the game does, one frame per iteration, the world stepping between.
// PauseTiming costs a little; the empty scene pays it too, so the ratios stay fair.
void DrawFrames(benchmark::State& state, const char* name, World& world, const std::function<void()>& step) {
    desktop::SceneHooks hooks;
    g_view->Draw(world, kWidth, kHeight, hooks, {});
    g_view->Finish();
    double cpu = 0;  // the whole process, the software renderer's threads included
    for (auto _ : state) {
        // The world moves between frames, but only the drawing is timed.
        state.PauseTiming();
        step();
        state.ResumeTiming();
        const double before = ProcessCpuSeconds();
        g_view->Draw(world, kWidth, kHeight, hooks, {});
        g_view->Finish();
        cpu += ProcessCpuSeconds() - before;
    }
    Counters(state);
    // SNACK_BENCH_SHOT=DIR keeps the last frame of each case, to see what was measured.
    if (const char* dir = std::getenv("SNACK_BENCH_SHOT")) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        std::string error;
        const std::string path = std::string(dir) + "/" + name + ".png";
        if (!g_view->renderer().ReadPixels(px, w, h) || !render::WritePng(path, px, w, h, &error))
            std::fprintf(stderr, "bench_render: cannot write %s: %s\n", path.c_str(), error.c_str());
    }
    // CPU time of a frame: on a software renderer, what a machine of its own would spend,
    // whatever else the machine is busy with.
    if (state.iterations() > 0) state.counters["cpuMs"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}

void BM_EmptyScene(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    DrawFrames(state, "empty", world, [&] { world.Step(1.f / 60.f); });
}

void Restaurant(benchmark::State& state, bool built) {
    const std::string dir = ScratchDir(built ? "built" : "new");
    if (built && !bot::SaveFullyBuilt(dir, Settings(dir))) return state.SkipWithError("Game_1 does not open");
    bot::HeadlessRun run(Settings(dir));
    std::string error;
    if (!run.Open(&error)) return state.SkipWithError(error.c_str());
    if (run.bot()) run.bot()->SetLastRestaurant(1);  // the built restaurant is the one measured
    run.Advance(built ? 120.0 : 10.0);
    run.world().MakeCurrent();
    DrawFrames(state, built ? "fully-built" : "new", run.world(), [&] { run.StepFrame(); });
    std::filesystem::remove_all(dir);
}

void BM_NewRestaurant(benchmark::State& state) { Restaurant(state, false); }
void BM_FullyBuiltRestaurant(benchmark::State& state) { Restaurant(state, true); }

BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewRestaurant)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullyBuiltRestaurant)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs this program again with LP_NUM_THREADS=2 and the same arguments; its report follows ours.
int RunWithTwoThreads(int argc, char** argv) {
    std::string cmd = "LP_NUM_THREADS=2 SNACK_BENCH_THREADS=2 '" + std::string(argv[0]) + "'";
    for (int i = 1; i < argc; ++i) cmd += " '" + std::string(argv[i]) + "'";
    std::fflush(stdout);
    return std::system(cmd.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // No display needed: SDL's offscreen driver draws with Mesa's software renderer.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetConsoleEnabled(false);
    const char* threads = std::getenv("SNACK_BENCH_THREADS");
    if (threads) setenv("LP_NUM_THREADS", threads, 1);
    std::vector<char*> args(argv, argv + argc);  // benchmark::Initialize takes its flags out
    auto backend = desktop::CreateSdlBackend();
    desktop::WindowConfig wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.hidden = true;
    wc.vsync = false;
    // SNACK_MSAA=4 measures with multisampling even on a software renderer.
    if (const char* m = std::getenv("SNACK_MSAA")) {
        wc.msaa = std::atoi(m);
        wc.msaaOnSoftware = true;
    }
    std::string error;
    if (!backend->Open(wc, &error)) {
        std::fprintf(stderr, "bench_render: no window: %s\n", error.c_str());
        return 1;
    }
    static desktop::Backend* s_backend = backend.get();
    desktop::SceneView view;
    if (!view.Init([](const char* n) { return s_backend->GlFunction(n); }, backend->IsGles(), &error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    g_view = &view;
    // SNACK_BENCH_WHOLE_SHADOWS=1: every caster drawn into the shadow map each frame, to
    // compare with keeping the still ones.
    if (const char* whole = std::getenv("SNACK_BENCH_WHOLE_SHADOWS"); whole && *whole && *whole != '0')
        view.renderer().keepStillShadows = false;
    const std::string renderer = view.renderer().Describe();
    const bool software = renderer.find("llvmpipe") != std::string::npos;
    std::printf("bench_render: %s%s\n", renderer.c_str(),
                threads ? (std::string(", LP_NUM_THREADS=") + threads).c_str() : "");
    int argcCopy = argc;
    benchmark::Initialize(&argcCopy, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchsupport::PrintRatios(reporter, "BM_EmptyScene", {"BM_NewRestaurant", "BM_FullyBuiltRestaurant"});
    if (const double t = reporter.Seconds("BM_FullyBuiltRestaurant"); t > 0)
        std::printf("fully built restaurant: %.1f fps (%s threads; the goal is 120 fps with 2)\n", 1.0 / t,
                    threads ? threads : "all");
    benchmark::Shutdown();
    view.Shutdown();
    backend->Close();
    if (software && !threads) return RunWithTwoThreads(argc, args.data());
    return 0;
}
