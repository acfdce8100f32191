#pragma once
// Navigation: the mesh baked from the scene's NavFloor / NavObstacle markers, and the crowd
// that walks every enabled NavMeshAgent on it.
//
// Frame hook: BeforeUpdate. Each frame the system bakes if needed, takes in agent changes
// (enabled, moved by hand, new destinations, speed), advances the crowd by the scaled frame
// time (in steps of at most 0.05 s; a timeScale of 0 stands everyone still), then writes the
// positions back to the transforms. Update, timers and routines therefore see this frame's
// positions and path state, and a destination set during the frame is planned from the next.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine {

class Crowd;
class NavMeshAgent;

class NavSystem : public WorldSystem {
public:
    static constexpr int kMaxAgents = 128;
    // A route that ends farther than this from its target does not reach it.
    static constexpr float kReachTolerance = 0.5f;
    // Arrival slack on top of the stopping distance.
    static constexpr float kArriveTolerance = 0.05f;

    explicit NavSystem(World& w);
    ~NavSystem() override;

    // Read at the next bake.
    NavBakeSettings settings;
    // Agents standing still are set aside for a crowd update when it could not move them
    // (see Tick). Off only to check that it changes nothing.
    bool restStill = true;
    // How many agents the last crowd update set aside.
    int RestingLastUpdate() const { return restingLast_; }
    // Walkers with nobody within their collision range steer straight for one crowd update
    // instead of sampling velocities around obstacles. Off to compare.
    bool steerAloneStraight = true;
    // How many walkers the last crowd update let steer straight.
    int AloneLastUpdate() const { return aloneLast_; }
    // A walker far from its next corner looks for its corners again every this many crowd
    // updates (1: every update, as the crowd was made to); see Crowd::cornerInterval.
    int cornerInterval = 8;
    // A walker steering round others samples its velocity every this many crowd updates
    // while nobody is close (see Crowd::avoidanceInterval).
    int avoidanceInterval = 2;
    // Walls are gathered only for walkers that steer round obstacles. Off to compare.
    bool wallsOnlyForAvoidance = true;
    // How many walkers looked for their corners in the last crowd update.
    int CornerSearchesLastUpdate() const { return cornerSearchesLast_; }

    // Builds the mesh from all active, enabled markers now; agents are placed on it again.
    // False when nothing walkable came out (the reason goes to the log).
    bool Bake();
    // The same from given geometry instead of the scene's markers: for checks that plan
    // routes over a layout the scene does not hold (a restaurant with its line filled up).
    bool BakeFrom(std::vector<NavFloorQuad> floors, const std::vector<NavSolidBox>& solids);
    // Bakes the first time, and again only after MarkDirty.
    void BakeIfNeeded();
    void MarkDirty() { dirty_ = true; }
    bool HasNavMesh() const { return mesh_ != nullptr; }
    int PolygonCount() const { return polygonCount_; }

    // The corner points of the shortest route from `from` to `to` (both ends included).
    // False, with `corners` empty, when either end is off the mesh or the route cannot get
    // within kReachTolerance of `to`.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // The nearest point of the mesh within `maxDistance` of `p`.
    bool SamplePosition(const Vector3& p, float maxDistance, Vector3& out);

    // One crowd update of `dt` seconds (what BeforeUpdate does after baking); for benchmarks.
    void Tick(float dt);
    int AgentsInCrowd() const;

    void BeforeUpdate() override;
    void OnComponentRemoved(Component* c) override;

    // Called by NavMeshAgent when it becomes live / stops being live.
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);

private:
    bool ResetCrowd();
    void Sync(NavMeshAgent& a);
    int Place(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Hold(NavMeshAgent& a);
    void SendParams(NavMeshAgent& a, const dtCrowdAgent& ag, bool force);
    void Follow(NavMeshAgent& a, float dt);
    void WriteBack(NavMeshAgent& a, float dt);
    float PathLength(const dtCrowdAgent& ag);
    bool Jostled(const dtCrowdAgent& ag);
    // Exact floor height under (x, z) nearest to `y`, from the floor markers (the mesh
    // itself is only accurate to a cell height).
    float GroundHeight(float x, float y, float z) const;
    bool FindNearest(const Vector3& p, const Vector3& halfExtents, unsigned int& ref, Vector3& nearest);
    // Agents standing still are set aside for one crowd update when the crowd could only
    // work out again that they stand still (see Tick).
    void SetRestingAside(float dt);
    void WakeResting(float dt);
    bool CanRest(const NavMeshAgent& a, const dtCrowdAgent& ag) const;
    // Forgets where the agent in crowd slot `idx` stood: something about it changed.
    void Unsettle(int idx);

    // Per crowd slot: where the agent stood after the last update, whether that is known.
    struct Settled {
        float pos[3] = {0.f, 0.f, 0.f};
        bool known = false;
    };
    std::array<Settled, kMaxAgents> settled_{};
    std::vector<dtCrowdAgent*> resting_;  // set aside in the update under way
    int restingLast_ = 0;
    // Scratch of SetRestingAside: each agent in the crowd with what the test needs.
    struct Near {
        dtCrowdAgent* ag;
        float x, z, r, reach;
        bool rests;
        bool woken = false;
    };
    std::vector<Near> near_;
    std::vector<int> awake_;
    int aloneLast_ = 0;
    int cornerSearchesLast_ = 0;

    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<Crowd> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavFloorQuad> floors_;
    std::vector<NavMeshAgent*> agents_;
    int polygonCount_ = 0;
    bool baked_ = false;
    bool dirty_ = false;
    bool fullWarned_ = false;
};

}  // namespace engine
