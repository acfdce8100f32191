// Trigger contacts per fixed step with 300 colliders over a 40 x 40 restaurant: 150 trigger
// volumes (stations, pads, money piles) and 150 walking bodies (customers, staff), against
// world steps measured in the same run. Also the mover and a camera ray among them.
#include <benchmark/benchmark.h>

#include "BenchRatios.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Fills a world with stations and walkers, with or without colliders, and times world steps, the
// trigger pass, a character mover and raycasts in it. The Restaurant constructor does the setup
// and a warm-up before any timed loop starts. During a world step Walk moves the bodies and
// Station receives the trigger callbacks, so both are part of the step's time. main compares the
// cases with an empty world, then subtracts the run without colliders from the run with them to
// get the cost of physics.
constexpr float kStep = 0.02f;  // one frame = exactly one fixed step
constexpr float kHalf = 20.f;

// Walks straight and turns back at the edge of the area, in the fixed step.
class Walk : public Component {
public:
    Vector3 velocity{0.f};
    // The position past the edge is still stored; only the next step turns back. At velocity 2 a
    // step is 0.04, so a walker at 19.98 goes to 20.02, flips, and is at 19.98 again one step
    // later. Because that step lands inside, the velocity does not flip twice.
    void FixedUpdate() override {
        Vector3 p = transform()->localPosition() + velocity * kStep;
        if (p.x < -kHalf || p.x > kHalf) velocity.x = -velocity.x;
        if (p.z < -kHalf || p.z > kHalf) velocity.z = -velocity.z;
        transform()->SetLocalPosition(p);
    }
};

// Counts what a station hears.
class Station : public Component {
public:
    // A tally of callbacks, not the number of bodies inside: one enter, three stays and one exit
    // leave it at 3.
    int stays = 0;
    void OnTriggerEnter(Collider&) override { ++stays; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { --stays; }
};

struct Restaurant {
    World world;
    std::mt19937 rng{3};

    // withColliders false builds the same objects and walkers without any collider.
    explicit Restaurant(bool withColliders) {
        RegisterPhysicsComponents();
        std::uniform_real_distribution<float> pos(-kHalf, kHalf), size(1.f, 3.f), speed(-2.f, 2.f);
        for (int i = 0; i < 150; ++i) {
            GameObject* go = world.CreateGameObject("Station");
            go->transform()->SetLocalPosition(Vector3(pos(rng), 0.5f, pos(rng)));
            go->AddComponent<Station>();
            if (!withColliders) continue;
            // Every third station is a sphere, which gives 50 spheres and 100 boxes. Halving the
            // drawn size makes the radius 0.5 to 1.5, so spheres are as wide as boxes.
            if (i % 3 == 0) {
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = size(rng) * 0.5f;
                s->isTrigger = true;
            } else {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = Vector3(size(rng), 1.f, size(rng));
                b->isTrigger = true;
            }
        }
        for (int i = 0; i < 150; ++i) {
            GameObject* go = world.CreateGameObject("Walker");
            go->tag = i % 2 ? "Customer" : "Worker";
            go->transform()->SetLocalPosition(Vector3(pos(rng), 0.9f, pos(rng)));
            go->AddComponent<Walk>()->velocity = Vector3(speed(rng), 0.f, speed(rng));
            if (!withColliders) continue;
            // Kinematic, because Walk sets the position itself.
            go->AddComponent<Rigidbody>()->isKinematic = true;
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.3f;
            c->height = 1.8f;
        }
        // 50 steps of 0.02 make one simulated second.
        for (int i = 0; i < 50; ++i) world.Step(kStep);  // contacts under way
    }
};

void BM_EmptyWorldStep(benchmark::State& state) {
    World w;
    for (auto _ : state) w.Step(kStep);
}
BENCHMARK(BM_EmptyWorldStep);

void BM_WorldStepWalkersNoColliders(benchmark::State& state) {
    Restaurant r(false);
    for (auto _ : state) r.world.Step(kStep);
}
BENCHMARK(BM_WorldStepWalkersNoColliders);

void BM_WorldStepWalkers300Colliders(benchmark::State& state) {
    Restaurant r(true);
    for (auto _ : state) r.world.Step(kStep);
    state.counters["contacts"] = static_cast<double>(r.world.Get<PhysicsSystem>().ContactCount());
}
BENCHMARK(BM_WorldStepWalkers300Colliders);

// The trigger pass alone, bodies standing still.
void BM_TriggerPass300(benchmark::State& state) {
    Restaurant r(true);
    PhysicsSystem& ps = r.world.Get<PhysicsSystem>();
    // Calling the system directly goes around World::Step, so Walk does not move anything between
    // passes.
    for (auto _ : state) ps.FixedStep();
    state.counters["contacts"] = static_cast<double>(ps.ContactCount());
}
BENCHMARK(BM_TriggerPass300);

// One mover walking among the 300 with a few walls.
void BM_MoverMove(benchmark::State& state) {
    Restaurant r(true);
    for (int i = 0; i < 8; ++i) {
        GameObject* wall = r.world.CreateGameObject("Wall");
        wall->transform()->SetLocalPosition(Vector3(-16.f + 4.f * i, 1.f, 0.f));
        wall->AddComponent<BoxCollider>()->size = Vector3(0.3f, 2.f, 6.f);
    }
    // The floor's top lies at y = 0 (centre -0.5, height 1). It reaches 22 each way, 2 past the
    // line where the mover turns, so the mover still has ground under it when it overshoots.
    GameObject* floor = r.world.CreateGameObject("Floor");
    floor->transform()->SetLocalPosition(Vector3(0.f, -0.5f, 0.f));
    floor->AddComponent<BoxCollider>()->size = Vector3(44.f, 1.f, 44.f);
    GameObject* player = r.world.CreateGameObject("Player");
    player->transform()->SetLocalPosition(Vector3(0.f, 1.f, 3.f));
    auto* mover = player->AddComponent<CharacterController>();
    // The displacement for one call, with no time step applied. The small negative y keeps
    // pressing the mover down onto the floor. With nothing in the way, x passes 20 on the 223rd
    // call (223 * 0.09 = 20.07) and then turns back.
    Vector3 dir(0.09f, -0.003f, 0.02f);
    for (auto _ : state) {
        mover->Move(dir);
        Vector3 p = player->transform()->localPosition();
        if (p.x < -kHalf || p.x > kHalf) dir.x = -dir.x;
        if (p.z < -kHalf || p.z > kHalf) dir.z = -dir.z;
    }
}
BENCHMARK(BM_MoverMove);

// A tap: a ray from the camera down into the restaurant.
void BM_CameraRay(benchmark::State& state) {
    Restaurant r(true);
    std::uniform_real_distribution<float> pos(-kHalf, kHalf);
    std::mt19937 rng(5);
    RaycastHit hit;
    for (auto _ : state) {
        Vector3 target(pos(rng), 0.f, pos(rng));
        // The eye keeps a fixed offset from the target, so each ray has the same direction, (10,
        // -14, 10), and only its place changes. That vector is about 19.9 long and is passed
        // without being normalised.
        Vector3 eye = target + Vector3(-10.f, 14.f, -10.f);
        benchmark::DoNotOptimize(Physics::Raycast(eye, target - eye, hit));
    }
}
BENCHMARK(BM_CameraRay);

using benchsupport::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchsupport::PrintRatios(reporter, "BM_EmptyWorldStep",
                              {"BM_WorldStepWalkersNoColliders", "BM_WorldStepWalkers300Colliders",
                               "BM_TriggerPass300", "BM_MoverMove", "BM_CameraRay"});
    auto& s = reporter.seconds;
    // Looked up with find, because a filter on the command line can leave either case out, and
    // then the line is not printed. Each iteration is one fixed step, so the difference is the
    // cost per fixed step: 50 us with colliders and 10 us without would print 5.0x and 40.00 us.
    auto with = s.find("BM_WorldStepWalkers300Colliders"), without = s.find("BM_WorldStepWalkersNoColliders");
    if (with != s.end() && without != s.end() && without->second > 0)
        std::printf("300 colliders make the same world step %.1fx as long (physics %.2f us per fixed step)\n",
                    with->second / without->second, (with->second - without->second) * 1e6);
    benchmark::Shutdown();
    return 0;
}
