// Frame time of the renderer at 540 x 960: an empty scene, the demo restaurant and a busy
// one (a dozen tables, thirty people, piles of food), each drawn and finished on the GPU.
// The scenes report their time as a ratio to the empty scene measured in the same run.
//
// SNACK_BENCH_SCENE=Game_1 adds one of the game's scenes, loaded from the data folder in
// SNACK_BENCH_DATA (a save with every station built measures the fully built restaurant).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <memory>

#include "app/desktop/GameScene.h"
#include "app/desktop/core/DemoScene.h"
#include "engine/store/Files.h"
#include "app/desktop/core/SceneView.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/visual/Camera.h"
#include "engine/visual/FigureVisual.h"
#include "engine/visual/MeshVisual.h"

using namespace engine;

namespace {

desktop::Backend* g_backend = nullptr;
desktop::SceneView* g_view = nullptr;
std::map<std::string, double> g_emptySeconds;  // by aggregate ("" for single runs)

void AddBusyRestaurant(World& w) {
    for (int i = 0; i < 12; ++i) {
        GameObject* t = w.CreateGameObject("BusyTable");
        t->transform()->localPosition = {-5.f + (i % 4) * 3.3f, 0, -6.f + (i / 4) * 3.f};
        auto mesh = [&](const char* shape, Vector3 size, Vector3 off, Color c) {
            auto* m = t->AddComponent<MeshVisual>();
            m->shape = shape;
            m->size = size;
            m->offset = off;
            m->color = c;
        };
        mesh("cylinder", {1.5f, 0.1f, 1.5f}, {0, 0.85f, 0}, {1, 1, 1, 1});
        mesh("cylinder", {0.2f, 0.8f, 0.2f}, {0, 0.4f, 0}, {0.5f, 0.4f, 0.3f, 1});
        for (int c = 0; c < 4; ++c) {
            mesh("box", {0.6f, 0.1f, 0.6f}, {c % 2 ? 1.2f : -1.2f, 0.5f, c < 2 ? 0.4f : -0.4f}, {0.3f, 0.7f, 0.8f, 1});
            mesh("box", {0.1f, 0.7f, 0.6f}, {c % 2 ? 1.5f : -1.5f, 0.85f, c < 2 ? 0.4f : -0.4f}, {0.3f, 0.7f, 0.8f, 1});
        }
        for (int f = 0; f < 6; ++f) mesh("cylinder", {0.45f, 0.2f, 0.45f}, {0, 1.0f + f * 0.22f, 0}, {0.9f, 0.6f, 0.3f, 1});
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* p = w.CreateGameObject("BusyPerson");
        p->transform()->localPosition = {-6.f + (i % 6) * 2.4f, 0, -7.f + (i / 6) * 3.5f};
        p->AddComponent<FigureVisual>()->bodyColor = {0.2f + 0.02f * i, 0.5f, 0.8f, 1};
    }
    for (int i = 0; i < 150; ++i) {
        GameObject* b = w.CreateGameObject("BusyItem");
        b->transform()->localPosition = {4.f + (i % 5) * 0.5f, 0.1f + (i / 25) * 0.25f, 6.f + ((i / 5) % 5) * 0.5f};
        auto* m = b->AddComponent<MeshVisual>();
        m->shape = i % 3 ? "box" : "sphere";
        m->size = {0.4f, 0.2f, 0.3f};
        m->color = {0.4f, 0.8f, 0.4f, 1};
    }
}

enum class Kind { Empty, Demo, Busy, Game };

void Frame(benchmark::State& state, Kind kind) {
    World world;
    world.MakeCurrent();
    desktop::SceneHooks hooks;
    desktop::LaunchOptions options;
    if (kind == Kind::Empty) {
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        hooks.moneyText = [] { return std::string("0"); };
    } else if (kind == Kind::Game) {
        options.scene = std::getenv("SNACK_BENCH_SCENE");
        if (const char* data = std::getenv("SNACK_BENCH_DATA")) Files::SetPersistentDataPath(data);
        std::string error;
        if (!desktop::LoadGameScene(world, options, hooks, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.Run(2.f);  // let the scene come up
    } else {
        std::string error;
        desktop::BuildDemoScene(world, options, hooks, &error);
        if (kind == Kind::Busy) AddBusyRestaurant(world);
    }
    world.Step(1.f / 60.f);
    for (auto _ : state) {
        world.Step(1.f / 60.f);
        g_view->Draw(world, 540, 960, hooks, {});
        g_view->Finish();
    }
    state.counters["instances"] = g_view->renderer().stats().instances;
    state.counters["triangles"] = static_cast<double>(g_view->renderer().stats().triangles);
    state.counters["drawCalls"] = g_view->renderer().stats().drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyScene(benchmark::State& state) {
    Frame(state, Kind::Empty);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> copy = runs;
        for (Run& r : copy) {
            const double t = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("EmptyScene") != std::string::npos) {
                g_emptySeconds[r.aggregate_name] = t;
            } else {
                auto it = g_emptySeconds.find(r.aggregate_name);
                if (it != g_emptySeconds.end() && it->second > 0) r.counters["x_empty"] = t / it->second;
            }
        }
        ConsoleReporter::ReportRuns(copy);
    }
};

}  // namespace

BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, DemoRestaurant, Kind::Demo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, BusyRestaurant, Kind::Busy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // No display needed: SDL's offscreen driver draws with Mesa's software renderer.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetConsoleEnabled(false);
    auto backend = desktop::CreateSdlBackend();
    desktop::WindowConfig wc;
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
    g_backend = backend.get();
    desktop::SceneView view;
    if (!view.Init([](const char* n) { return g_backend->GlFunction(n); }, backend->IsGles(), &error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    g_view = &view;
    if (std::getenv("SNACK_BENCH_SCENE"))
        benchmark::RegisterBenchmark("Frame/GameScene", [](benchmark::State& s) { Frame(s, Kind::Game); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    view.Shutdown();
    return 0;
}
