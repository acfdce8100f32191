#pragma once
// The crowd that walks the NavSystem's agents: DetourCrowd's agents, corridors, neighbour
// grid, path queue and velocity sampling, driven by an update step of our own. It moves
// every agent the way DetourCrowd's own update does, but leaves out the work a baked room
// never needs: the mesh of a crowd does not change while the crowd lives (a new bake makes a
// new crowd), so polygon references, corridors and wall segments stay valid and are not
// checked again every step, and there are no off-mesh links to jump.
#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtProximityGrid;

namespace engine {

class Crowd {
public:
    Crowd() = default;
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // False when the mesh cannot be searched (out of memory).
    bool Init(int maxAgents, float maxAgentRadius, dtNavMesh* nav);

    dtObstacleAvoidanceParams& avoidance() { return avoidance_; }

    // A walker with no other agent within its collision range has nobody to avoid: it steers
    // straight at its corners for that update, and the mesh still keeps it off the walls.
    bool steerAloneStraight = true;
    int AloneLastUpdate() const { return aloneLast_; }
    // How often, in updates, a walker looks for its next corners again (and for a shortcut to
    // the one after) while its route stays as it was and its next corner is farther than it
    // can walk meanwhile. The corners of a route do not move as it is walked, so in between it
    // steers for the ones it found. 1: every update.
    int cornerInterval = 1;
    // The walls around a walker are only gathered when it steers round obstacles (they serve
    // nothing else); otherwise every walker keeps them up to date.
    bool wallsOnlyForAvoidance = false;
    // How many walkers looked for their corners in the last update.
    int CornerSearchesLastUpdate() const { return cornerSearches_; }
    // How often, in updates, a walker steering round others samples its velocity again while
    // nobody is within two body widths of it; in between it keeps the way round them it found
    // (the same offset from its wanted velocity). 1: every update.
    int avoidanceInterval = 1;
    // How many walkers sampled their velocity in the last update.
    int AvoidanceSamplingsLastUpdate() const { return avoidSamplings_; }

    // The slot of a new agent at the mesh point nearest `pos`, or -1 when every slot is taken.
    int AddAgent(const float* pos, const dtCrowdAgentParams& params);
    void RemoveAgent(int idx);
    const dtCrowdAgent* Agent(int idx) const { return Valid(idx) ? &agents_[idx] : nullptr; }
    dtCrowdAgent* EditableAgent(int idx) { return Valid(idx) ? &agents_[idx] : nullptr; }
    void UpdateAgentParameters(int idx, const dtCrowdAgentParams& params);

    // A route to `pos` on polygon `ref`, searched during the next updates.
    bool RequestMoveTarget(int idx, unsigned int ref, const float* pos);
    // Steers by this velocity, with no route.
    bool RequestMoveVelocity(int idx, const float* vel);

    // Advances every walking agent by `dt` seconds.
    void Update(float dt);

private:
    struct Avoiding;
    bool Valid(int idx) const { return idx >= 0 && idx < maxAgents_; }
    int IndexOf(const dtCrowdAgent* ag) const { return static_cast<int>(ag - agents_.get()); }
    void RequestReplan(dtCrowdAgent& ag);
    void CheckRoutes(float dt);
    void UpdateMoveRequests();
    void OptimizeTopology(float dt);
    void FindNeighbours();
    void FindCorners(float dt);
    void Steer();
    void PlanVelocities();
    // Samples velocities round its neighbours and walls in this update.
    bool Avoids(const dtCrowdAgent& ag) const {
        return (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && !(steerAloneStraight && ag.nneis == 0);
    }
    bool CornersDue(int idx, const dtCrowdAgent& ag, float dt);
    bool AvoidanceDue(const dtCrowdAgent& ag, Avoiding& av) const;
    void RouteChanged(const dtCrowdAgent& ag) { corners_[IndexOf(&ag)].stale = true; }
    void Integrate(float dt);
    void ResolveCollisions();
    void MoveAlongMesh();

    // Each agent's corridor owns its polygon list: the agents are made in place, never copied.
    std::unique_ptr<dtCrowdAgent[]> agents_;
    // Per slot: the updates since its corners were found, and whether its route changed since.
    struct Corners {
        int age = 0;
        bool stale = true;
    };
    std::unique_ptr<Corners[]> corners_;
    // Per slot: the updates since its velocity was sampled, whether it steered round others in
    // the last update / this one, and the sampled velocity less the wanted one.
    struct Avoiding {
        int age = 0;
        bool was = false, now = false;
        float offset[3] = {0.f, 0.f, 0.f};
    };
    std::unique_ptr<Avoiding[]> avoiding_;
    int avoidSamplings_ = 0;
    int maxAgents_ = 0;
    int aloneLast_ = 0;
    int cornerSearches_ = 0;
    std::vector<dtCrowdAgent*> active_;  // the active agents of the update under way
    std::vector<unsigned int> pathResult_;
    dtPathQueue pathQueue_;
    dtNavMeshQuery* query_ = nullptr;
    dtProximityGrid* grid_ = nullptr;
    dtObstacleAvoidanceQuery* obstacles_ = nullptr;
    dtQueryFilter filter_;
    dtObstacleAvoidanceParams avoidance_{};
    float placementExtents_[3] = {0.f, 0.f, 0.f};
};

}  // namespace engine
