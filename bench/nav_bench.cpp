// Navigation cost per frame: one crowd update with 30 walkers on a 30 x 30 dining room
// with furniture, against an empty world step measured in the same run.
#include <benchmark/benchmark.h>

#include "BenchRatios.h"

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMarkers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"

using namespace engine;

namespace {

// Builds a room of obstacles and moving agents, then times the navigation tick alone, a whole
// world step, and the bake itself. Room does its setup in the constructor, outside the timed
// loops, and the order there matters: floor and boxes first, then the bake, then the walkers,
// whose places and goals are sampled from the baked mesh. Retarget runs inside the timed loops, so
// the cost of asking for new paths is part of both crowd figures.
constexpr float kDt = 1.f / 60.f;

// pos is the point on the floor under the box: the centre is raised by half the height, so a table
// 0.8 high reaches from 0 to 0.8.
void AddBox(World& w, const Vector3& pos, const Vector3& size) {
    auto* o = w.CreateGameObject("Box")->AddComponent<NavObstacle>();
    o->transform()->SetLocalPosition(pos);
    o->size = size;
    o->center = Vector3(0.f, size.y * 0.5f, 0.f);
}

// The room: counter, machines along the back wall, two rows of tables, a half wall.
struct Room {
    World world;
    std::vector<NavMeshAgent*> walkers;
    std::mt19937 rng{7};

    explicit Room(int count) {
        RegisterNavComponents();
        auto* f = world.CreateGameObject("Floor")->AddComponent<NavFloor>();
        f->size = Vector3(30.f, 0.f, 30.f);
        AddBox(world, Vector3(-10.f, 0.f, 0.f), Vector3(1.f, 1.f, 8.f));
        for (int i = 0; i < 4; ++i) AddBox(world, Vector3(-13.f, 0.f, -9.f + 6.f * i), Vector3(1.5f, 1.5f, 1.5f));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) AddBox(world, Vector3(-2.f + 5.f * c, 0.f, -6.f + 12.f * r), Vector3(2.f, 0.8f, 2.f));
        AddBox(world, Vector3(6.f, 0.f, 0.f), Vector3(12.f, 1.2f, 0.3f));
        NavSystem& nav = world.Get<NavSystem>();
        nav.Bake();
        for (int i = 0; i < count; ++i) {
            auto* go = world.CreateGameObject("Walker");
            go->transform()->SetLocalPosition(FreeSpot());
            auto* a = go->AddComponent<NavMeshAgent>();
            a->SetDestination(FreeSpot());
            walkers.push_back(a);
        }
        world.Run(2.f, kDt);  // everyone under way
    }

    // Draws points until one lies within 0.05 of the mesh, and returns the point written to out
    // rather than the draw. There is no retry limit, so it needs a baked mesh with open floor
    // between -14 and 14.
    Vector3 FreeSpot() {
        std::uniform_real_distribution<float> u(-14.f, 14.f);
        NavSystem& nav = world.Get<NavSystem>();
        for (;;) {
            Vector3 p(u(rng), 0.f, u(rng)), out;
            if (nav.SamplePosition(p, 0.05f, out)) return out;
        }
    }

    // Walkers that got there (or could not) set off again, as customers and staff do.
    void Retarget() {
        // An agent still waiting for its path is left alone, so its request is not replaced before
        // it is answered. The 0.2 margin counts an agent as arrived a little early: with a
        // stoppingDistance of 0.5 it sets off again at 0.7.
        for (auto* a : walkers)
            if (!a->pathPending() && (!a->hasPath() || a->remainingDistance() <= a->stoppingDistance + 0.2f))
                a->SetDestination(FreeSpot());
    }
};

void BM_EmptyWorldStep(benchmark::State& state) {
    World w;
    for (auto _ : state) w.Step(kDt);
}
BENCHMARK(BM_EmptyWorldStep);

// One crowd update of the room, as the game runs it (`everyUpdate` false) or with every walker
// looking for its corners, gathering its walls and sampling its velocity in every update, as
// the crowd was made to.
void CrowdUpdate(benchmark::State& state, bool everyUpdate) {
    Room room(30);
    NavSystem& nav = room.world.Get<NavSystem>();
    if (everyUpdate) {
        nav.cornerInterval = 1;
        nav.avoidanceInterval = 1;
        nav.wallsOnlyForAvoidance = false;
    }
    double corners = 0;
    for (auto _ : state) {
        nav.Tick(kDt);
        corners += nav.CornerSearchesLastUpdate();
        room.Retarget();
    }
    state.counters["inCrowd"] = nav.AgentsInCrowd();
    state.counters["cornerSearches"] = corners / static_cast<double>(state.iterations());
}
void BM_CrowdUpdate30(benchmark::State& state) { CrowdUpdate(state, false); }
BENCHMARK(BM_CrowdUpdate30);
void BM_CrowdUpdate30EveryUpdate(benchmark::State& state) { CrowdUpdate(state, true); }
BENCHMARK(BM_CrowdUpdate30EveryUpdate);

void BM_WorldStepWithCrowd30(benchmark::State& state) {
    Room room(30);
    for (auto _ : state) {
        room.world.Step(kDt);
        room.Retarget();
    }
}
BENCHMARK(BM_WorldStepWithCrowd30);

void BM_Bake30x30(benchmark::State& state) {
    // No walkers here. The constructor has already baked once, so each iteration bakes the same
    // furniture again.
    Room room(0);
    NavSystem& nav = room.world.Get<NavSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_Bake30x30)->Unit(benchmark::kMillisecond);

using benchsupport::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchsupport::PrintRatios(reporter, "BM_EmptyWorldStep", {"BM_CrowdUpdate30", "BM_CrowdUpdate30EveryUpdate", "BM_WorldStepWithCrowd30"});
    benchmark::Shutdown();
    return 0;
}
