#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMarkers.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "poly refs are 32-bit");

namespace {

constexpr float kMaxSubStep = 0.05f;      // crowd steps stay small under long frames
constexpr float kPlaceReach = 2.f;        // how far off the mesh an agent may still be put on it
constexpr float kHeightReach = 2.f;       // targets may lie this far above or below the ground
constexpr float kRepathSlack = 0.3f;      // pushed this far past its stopping distance: walk back
constexpr float kRetryDelay = 1.f;        // ...but not sooner than this after stopping
constexpr float kBlockedTime = 1.f;       // no progress for this long near the target: stop there
constexpr float kBlockedRange = 1.5f;
constexpr float kProgressStep = 0.05f;
constexpr float kTouchSlack = 0.2f;
constexpr float kCalmRange = 1.5f;        // no avoidance steering this close to the target
constexpr float kSeparationWeight = 1.f;
constexpr float kBrakeShare = 0.8f;
constexpr float kCreepSpeed = 0.3f;       // the last centimetres are not crawled
constexpr int kMaxPathPolys = 256;

const float* F(const Vector3& v) { return &v.x; }
float* F(Vector3& v) { return &v.x; }
Vector3 V(const float* p) { return Vector3(p[0], p[1], p[2]); }

constexpr unsigned char kWalkFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

}  // namespace

NavSystem::NavSystem(World& w)
    : WorldSystem(w), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {}

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    dtFreeNavMeshQuery(query_);
    mesh_.reset();
}

// ---------------------------------------------------------------- baking

bool NavSystem::Bake() {
    std::vector<NavFloorQuad> floors;
    std::vector<NavSolidBox> solids;
    for (NavFloor* f : world_.FindObjectsOfType<NavFloor>())
        if (f->enabled()) floors.push_back(f->WorldQuad());
    for (NavObstacle* o : world_.FindObjectsOfType<NavObstacle>())
        if (o->enabled()) solids.push_back(o->WorldBox());
    return BakeFrom(std::move(floors), solids);
}

bool NavSystem::BakeFrom(std::vector<NavFloorQuad> floors, const std::vector<NavSolidBox>& solids) {
    floors_ = std::move(floors);
    NavBakeResult res = BuildNavMesh(floors_, solids, settings);

    // The crowd points into the old mesh: drop it first, then put every agent back.
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->holding_ = false;
        a->replace_ = true;
        if (a->state_ == NavMeshAgent::State::Planning || a->state_ == NavMeshAgent::State::Moving ||
            a->state_ == NavMeshAgent::State::Arrived)
            a->state_ = NavMeshAgent::State::Requested;
    }
    crowd_.reset();
    mesh_ = std::move(res.mesh);
    polygonCount_ = res.polygonCount;
    baked_ = true;
    dirty_ = false;
    if (!mesh_) {
        Log::Warning("Navigation mesh is empty: " + res.message);
        return false;
    }
    query_->init(mesh_.get(), 2048);
    return ResetCrowd();
}

void NavSystem::BakeIfNeeded() {
    if (!baked_ || dirty_) Bake();
}

bool NavSystem::ResetCrowd() {
    settled_.fill(Settled{});
    resting_.clear();
    crowd_ = std::make_unique<Crowd>();
    if (!crowd_->Init(kMaxAgents, 1.f, mesh_.get())) {
        Log::Error("Navigation crowd could not be made (out of memory)");
        crowd_.reset();
        return false;
    }
    // Medium-quality velocity sampling: enough for a dining room, cheap for thirty walkers.
    dtObstacleAvoidanceParams& p = crowd_->avoidance();
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return true;
}

// ---------------------------------------------------------------- queries

bool NavSystem::FindNearest(const Vector3& p, const Vector3& halfExtents, unsigned int& ref, Vector3& nearest) {
    if (!mesh_) return false;
    dtPolyRef r = 0;
    dtStatus st = query_->findNearestPoly(F(p), F(halfExtents), filter_.get(), &r, F(nearest));
    ref = r;
    return dtStatusSucceed(st) && r != 0;
}

float NavSystem::GroundHeight(float x, float y, float z) const {
    float best = y, bestGap = 0.5f;
    for (const auto& q : floors_) {
        const Vector3* c = q.corners;
        Vector3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
        if (std::abs(n.y) < 1e-6f) continue;
        // Inside the quad on the ground plane, with a little slack at the edges.
        float area = 0.f;
        for (int i = 0; i < 4; ++i) {
            const Vector3& a = c[i];
            const Vector3& b = c[(i + 1) % 4];
            area += a.x * b.z - b.x * a.z;
        }
        const float sign = area >= 0 ? 1.f : -1.f;
        bool inside = true;
        for (int i = 0; i < 4 && inside; ++i) {
            const Vector3& a = c[i];
            const Vector3& b = c[(i + 1) % 4];
            float ex = b.x - a.x, ez = b.z - a.z;
            float len = std::sqrt(ex * ex + ez * ez);
            if (len < 1e-6f) continue;
            float side = sign * (ex * (z - a.z) - ez * (x - a.x)) / len;
            if (side < -0.05f) inside = false;
        }
        if (!inside) continue;
        float h = c[0].y - (n.x * (x - c[0].x) + n.z * (z - c[0].z)) / n.y;
        float gap = std::abs(h - y);
        if (gap < bestGap) {
            bestGap = gap;
            best = h;
        }
    }
    return best;
}

bool NavSystem::SamplePosition(const Vector3& p, float maxDistance, Vector3& out) {
    unsigned int ref = 0;
    Vector3 nearest;
    const float r = std::max(maxDistance, 0.f);
    if (!FindNearest(p, Vector3(r), ref, nearest)) return false;
    nearest.y = GroundHeight(nearest.x, nearest.y, nearest.z);
    if (glm::distance(nearest, p) > r) return false;
    out = nearest;
    return true;
}

bool NavSystem::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    corners.clear();
    unsigned int sref = 0, eref = 0;
    Vector3 s, e;
    if (!FindNearest(from, Vector3(kPlaceReach, kHeightReach, kPlaceReach), sref, s)) return false;
    if (!FindNearest(to, Vector3(kReachTolerance, kHeightReach, kReachTolerance), eref, e) ||
        GroundDistance(e, to) > kReachTolerance)
        return false;
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    if (dtStatusFailed(query_->findPath(sref, eref, F(s), F(e), filter_.get(), path, &n, kMaxPathPolys)) || n == 0)
        return false;
    if (path[n - 1] != eref) {
        if (dtStatusFailed(query_->closestPointOnPoly(path[n - 1], F(e), F(e), nullptr)) ||
            GroundDistance(e, to) > kReachTolerance)
            return false;
    }
    float pts[kMaxPathPolys * 3];
    int m = 0;
    if (dtStatusFailed(query_->findStraightPath(F(s), F(e), path, n, pts, nullptr, nullptr, &m, kMaxPathPolys)))
        return false;
    for (int i = 0; i < m; ++i) {
        Vector3 p = V(pts + 3 * i);
        p.y = GroundHeight(p.x, p.y, p.z);
        corners.push_back(p);
    }
    return !corners.empty();
}

// ---------------------------------------------------------------- agents

void NavSystem::Register(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
    a->replace_ = true;
}

void NavSystem::Unregister(NavMeshAgent* a) {
    auto it = std::find(agents_.begin(), agents_.end(), a);
    if (it == agents_.end()) return;
    Remove(*a);
    agents_.erase(it);
}

void NavSystem::OnComponentRemoved(Component* c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(c)) Unregister(a);
}

int NavSystem::AgentsInCrowd() const {
    int n = 0;
    for (NavMeshAgent* a : agents_) n += a->crowdIndex_ >= 0;
    return n;
}

void NavSystem::Remove(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) {
        Unsettle(a.crowdIndex_);
        crowd_->RemoveAgent(a.crowdIndex_);
        fullWarned_ = false;  // a place came free
    }
    a.crowdIndex_ = -1;
    a.holding_ = false;
    a.sentSpeed_ = -1.f;
    a.velocity_ = Vector3(0.f);
}

// Stopping in the crowd is a zero velocity request: a cleared move target would keep the
// last steering velocity.
void NavSystem::Hold(NavMeshAgent& a) {
    if (a.holding_ || a.crowdIndex_ < 0) return;
    const float zero[3] = {0.f, 0.f, 0.f};
    crowd_->RequestMoveVelocity(a.crowdIndex_, zero);
    Unsettle(a.crowdIndex_);
    a.holding_ = true;
}

void NavSystem::SendParams(NavMeshAgent& a, const dtCrowdAgent& ag, bool force) {
    using S = NavMeshAgent::State;
    const bool walking = !a.holding_ && (a.state_ == S::Planning || a.state_ == S::Moving);
    float maxSpeed = std::max(a.speed, 0.f);
    const float accel = std::max(a.acceleration, 0.f);
    const float radius = std::max(a.radius, 0.05f);
    const float height = std::max(a.height, 0.1f);
    if (walking && a.autoBraking && a.state_ == S::Moving) {
        // Slow down in time to stop at the stopping distance (a little under full braking
        // power so the crowd's velocity can keep up with the curve). The crowd scales the
        // speed down by itself within two radii of the end; that is undone here, or the
        // two together would crawl.
        float left = std::max(a.remaining_ - a.stoppingDistance, 0.f);
        float want = std::min(maxSpeed, std::max(std::sqrt(2.f * kBrakeShare * accel * left), kCreepSpeed));
        float crowdScale = std::min(1.f, a.remaining_ / (2.f * radius));
        maxSpeed = want / std::max(crowdScale, 0.05f);
    }
    unsigned char flags = 0;
    if (walking) {
        flags = kWalkFlags;
        // Avoidance and spreading out help on the way. Near the target they would keep
        // neighbours from settling into their places (a queue stands 1 unit apart), and the
        // coarse velocity sampling would stall the slow last steps.
        if (a.state_ == S::Planning || a.remaining_ > a.stoppingDistance + kCalmRange)
            flags |= DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    if (!force && maxSpeed == a.sentSpeed_ && accel == a.sentAccel_ && radius == a.sentRadius_ &&
        height == a.sentHeight_ && flags == a.sentFlags_)
        return;
    dtCrowdAgentParams p = ag.params;
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = accel;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = std::max(radius * 8.f, 2.5f);
    p.pathOptimizationRange = radius * 30.f;
    p.separationWeight = kSeparationWeight;
    p.updateFlags = flags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    crowd_->UpdateAgentParameters(a.crowdIndex_, p);
    Unsettle(a.crowdIndex_);
    a.sentSpeed_ = maxSpeed;
    a.sentAccel_ = accel;
    a.sentRadius_ = radius;
    a.sentHeight_ = height;
    a.sentFlags_ = flags;
}

// 1 placed, 0 no ground near the transform, -1 the crowd is full.
int NavSystem::Place(NavMeshAgent& a) {
    Transform* t = a.transform();
    unsigned int ref = 0;
    Vector3 nearest;
    if (!FindNearest(t->position(), Vector3(kPlaceReach, kHeightReach, kPlaceReach), ref, nearest)) return 0;
    dtCrowdAgentParams p{};
    p.radius = 0.35f;
    p.height = 2.f;
    int idx = crowd_->AddAgent(F(nearest), p);
    if (idx < 0) {
        if (!fullWarned_) Log::Warning("Navigation crowd is full (128 agents); an agent waits for a place");
        fullWarned_ = true;
        return -1;
    }
    a.crowdIndex_ = idx;
    a.holding_ = false;
    SendParams(a, *crowd_->Agent(idx), true);
    Hold(a);
    nearest.y = GroundHeight(nearest.x, nearest.y, nearest.z);
    t->SetPosition(nearest);
    a.written_ = t->position();
    return 1;
}

void NavSystem::Sync(NavMeshAgent& a) {
    using S = NavMeshAgent::State;
    if (!crowd_) {
        a.crowdIndex_ = -1;
        if (baked_ && a.state_ != S::None) {
            a.state_ = S::None;
            a.remaining_ = 0.f;
        }
        return;
    }
    Transform* t = a.transform();
    if (a.crowdIndex_ >= 0 && !a.replace_ && glm::distance(t->position(), a.written_) > 1e-3f) a.replace_ = true;
    if (a.replace_ || a.crowdIndex_ < 0) {
        Remove(a);
        int placed = Place(a);
        if (placed < 0) return;  // tried again next frame
        a.replace_ = false;
        if (placed == 0) {
            a.state_ = S::None;
            a.remaining_ = 0.f;
            return;
        }
        if (a.state_ == S::Planning || a.state_ == S::Moving || a.state_ == S::Arrived) a.state_ = S::Requested;
    }
    if (a.state_ == S::Requested && !a.stopped_) {
        unsigned int ref = 0;
        Vector3 nearest;
        if (!FindNearest(a.destination_, Vector3(kReachTolerance, kHeightReach, kReachTolerance), ref, nearest) ||
            GroundDistance(nearest, a.destination_) > kReachTolerance) {
            a.state_ = S::None;
            a.remaining_ = 0.f;
        } else {
            crowd_->RequestMoveTarget(a.crowdIndex_, ref, F(nearest));
            Unsettle(a.crowdIndex_);
            a.holding_ = false;
            a.state_ = S::Planning;
            a.end_ = nearest;
            a.bestRemaining_ = 1e30f;
            a.noProgressTime_ = 0.f;
        }
    }
    if (a.state_ == S::None || a.state_ == S::Arrived || a.state_ == S::Requested || a.stopped_) Hold(a);
    SendParams(a, *crowd_->Agent(a.crowdIndex_), false);
}

// Along the corners the crowd steers by (a few ahead), then straight on to the end: exact
// once the end is among them, which is where the arrival test needs it; before that it
// may only read short round the far corners.
float NavSystem::PathLength(const dtCrowdAgent& ag) {
    const float* pos = ag.npos;
    const float* end = ag.corridor.getTarget();
    if (ag.ncorners == 0) return dtVdist(pos, end);
    float sum = dtVdist(pos, ag.cornerVerts);
    for (int i = 1; i < ag.ncorners; ++i) sum += dtVdist(ag.cornerVerts + 3 * (i - 1), ag.cornerVerts + 3 * i);
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        sum += dtVdist(ag.cornerVerts + 3 * (ag.ncorners - 1), end);
    return sum;
}

// Another agent touches this one.
bool NavSystem::Jostled(const dtCrowdAgent& ag) {
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* nb = crowd_->Agent(ag.neis[i].idx);
        if (dtVdist2D(nb->npos, ag.npos) < nb->params.radius + ag.params.radius + kTouchSlack) return true;
    }
    return false;
}

void NavSystem::Follow(NavMeshAgent& a, float dt) {
    using S = NavMeshAgent::State;
    dtCrowdAgent* ag = crowd_->EditableAgent(a.crowdIndex_);
    a.velocity_ = V(ag->vel);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        a.replace_ = true;  // lost the mesh under it; placed anew next frame
        return;
    }
    if (a.stopped_ || (a.holding_ && a.state_ != S::Arrived)) return;

    // Stops dead: what is left of the speed when braking ends is small, and coasting on
    // would carry the agent past its spot.
    auto halt = [&] {
        Unsettle(a.crowdIndex_);
        Hold(a);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        a.velocity_ = Vector3(0.f);
    };
    auto unreachable = [&] {
        a.state_ = S::None;
        a.remaining_ = 0.f;
        halt();
    };
    auto arrive = [&] {
        a.state_ = S::Arrived;
        a.arrivedTime_ = 0.f;
        halt();
    };

    if (a.state_ == S::Planning || a.state_ == S::Moving) {
        const unsigned char ts = ag->targetState;
        if (ts == DT_CROWDAGENT_TARGET_FAILED || ts == DT_CROWDAGENT_TARGET_NONE) return unreachable();
        if (ts != DT_CROWDAGENT_TARGET_VALID) return;  // still searching (or replanning)
        const Vector3 end = V(ag->corridor.getTarget());
        if (GroundDistance(end, a.destination_) > kReachTolerance) return unreachable();
        a.state_ = S::Moving;
        a.end_ = end;
        a.remaining_ = PathLength(*ag);
        if (a.remaining_ <= a.stoppingDistance + kArriveTolerance) {
            arrive();
        } else if (a.remaining_ < a.bestRemaining_ - kProgressStep || !Jostled(*ag)) {
            a.bestRemaining_ = std::min(a.bestRemaining_, a.remaining_);
            a.noProgressTime_ = 0.f;
        } else if ((a.noProgressTime_ += dt) >= kBlockedTime &&
                   a.remaining_ <= a.stoppingDistance + kBlockedRange) {
            arrive();  // someone stands in the way; wait here
        }
    }
    if (a.state_ == S::Arrived) {
        const float d = GroundDistance(V(ag->npos), a.end_);
        a.remaining_ = d <= kArriveTolerance ? 0.f : d;
        a.arrivedTime_ += dt;
        if (d > a.stoppingDistance + kRepathSlack && a.arrivedTime_ >= kRetryDelay) {
            // Pushed away or kept off the spot: go back once nobody stands on it.
            bool taken = false;
            for (int i = 0; i < ag->nneis && !taken; ++i) {
                const dtCrowdAgent* nb = crowd_->Agent(ag->neis[i].idx);
                taken = GroundDistance(V(nb->npos), a.end_) < nb->params.radius + ag->params.radius;
            }
            if (!taken) a.state_ = S::Requested;
        }
    }
}

void NavSystem::WriteBack(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->Agent(a.crowdIndex_);
    Transform* t = a.transform();
    const Vector3 v(ag->vel[0], 0.f, ag->vel[2]);
    const bool turns = a.updateRotation && glm::length(v) >= 0.1f;
    // An agent standing where it was put, its transform untouched since: nothing to write.
    if (!turns && std::memcmp(a.writtenFrom_, ag->npos, sizeof(a.writtenFrom_)) == 0 &&
        a.writtenPlacement_ != 0 && t->PlacementVersion() == a.writtenPlacement_)
        return;
    Vector3 p = V(ag->npos);
    p.y = GroundHeight(p.x, p.y, p.z);
    t->SetPosition(p);
    a.written_ = t->position();
    std::memcpy(a.writtenFrom_, ag->npos, sizeof(a.writtenFrom_));
    a.writtenPlacement_ = turns ? 0 : t->PlacementVersion();
    if (!turns) return;
    const Quaternion want = LookRotation(glm::normalize(v));
    const Quaternion now = t->rotation();
    const float cosHalf = std::min(std::abs(glm::dot(now, want)), 1.f);
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    const float step = std::max(a.angularSpeed, 0.f) * dt;
    t->SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(now, want, step / angle));
}

// ---------------------------------------------------------------- agents at rest
//
// Most agents stand still most of the time: customers in the queue or at a table, staff
// waiting for work. For such an agent the crowd update finds again, at the full price of an
// agent (neighbour search, wall segments, collisions, a move along the mesh), that it does
// not move. An agent is therefore set aside for one update (marked as not walking, which
// the crowd skips) when that update could not move it:
// - it was told to stand (a zero velocity), has no speed, wanted or planned, left, steers
//   without separation or avoidance, and the last update, made with what it was told now,
//   left it where it is;
// - no other agent touches it, and none that may move in this update can come near enough
//   to push it: an awake agent reaches at most its speed and acceleration over the step
//   plus what the four collision passes may push it, and an agent it wakes reaches as far.
// Set-aside agents stay in the crowd's neighbour grid, so the others still see and avoid
// them exactly as before; walking agents come out the same, bit for bit.

void NavSystem::Unsettle(int idx) {
    if (idx >= 0 && idx < kMaxAgents) settled_[idx].known = false;
}

bool NavSystem::CanRest(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
    const Settled& was = settled_[a.crowdIndex_];
    auto zero = [](const float* v) { return v[0] == 0.f && v[1] == 0.f && v[2] == 0.f; };
    if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
    if (ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY || !zero(ag.targetPos)) return false;
    if (!zero(ag.vel) || !zero(ag.dvel) || !zero(ag.nvel)) return false;
    if (ag.params.updateFlags & (DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE)) return false;
    if (!was.known || std::memcmp(was.pos, ag.npos, sizeof(was.pos)) != 0) return false;
    // An agent pushed off its spot looks at its neighbours after the update (Follow).
    return a.state_ != NavMeshAgent::State::Arrived ||
           GroundDistance(V(ag.npos), a.end_) <= a.stoppingDistance + kRepathSlack;
}

void NavSystem::SetRestingAside(float dt) {
    resting_.clear();
    near_.clear();
    if (!restStill) return;
    float widest = 0.f;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->EditableAgent(a->crowdIndex_);
        widest = std::max(widest, ag->params.radius);
        near_.push_back({ag, ag->npos[0], ag->npos[2], ag->params.radius, 0.f, CanRest(*a, *ag)});
    }
    size_t resting = 0;
    for (const Near& n : near_) resting += n.rests;
    if (resting == 0) return;
    constexpr float kPushShare = 4 * 0.35f;  // four collision passes, each at most 0.35 of an overlap
    for (Near& n : near_)
        n.reach = dtVlen(n.ag->vel) * dt + n.ag->params.maxAcceleration * dt * dt + kPushShare * (n.r + widest) + 1e-3f;
    auto dist2 = [](const Near& p, const Near& q) { return (p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z); };
    // Resting agents that touch each other push each other.
    for (size_t i = 0; i < near_.size(); ++i) {
        if (!near_[i].rests) continue;
        for (size_t j = i + 1; j < near_.size(); ++j) {
            if (!near_[j].rests) continue;
            const float sum = near_[i].r + near_[j].r + 1e-3f;
            if (dist2(near_[i], near_[j]) <= sum * sum) near_[i].woken = near_[j].woken = true;
        }
    }
    // Then every awake agent, woken ones included, wakes those it may reach.
    awake_.clear();
    for (size_t i = 0; i < near_.size(); ++i) {
        if (near_[i].woken) near_[i].rests = false;
        if (!near_[i].rests) awake_.push_back(static_cast<int>(i));
    }
    for (size_t w = 0; w < awake_.size(); ++w) {
        const Near& mover = near_[awake_[w]];
        for (size_t i = 0; i < near_.size(); ++i) {
            Near& r = near_[i];
            if (!r.rests) continue;
            const float d = mover.r + r.r + mover.reach;
            if (dist2(mover, r) > d * d) continue;
            r.rests = false;
            awake_.push_back(static_cast<int>(i));
        }
    }
    for (const Near& n : near_) {
        if (!n.rests) continue;
        n.ag->state = DT_CROWDAGENT_STATE_INVALID;
        resting_.push_back(n.ag);
    }
}

void NavSystem::WakeResting(float dt) {
    restingLast_ = static_cast<int>(resting_.size());
    for (dtCrowdAgent* ag : resting_) {
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        // The one clock the crowd keeps running for a standing agent: the time since its
        // last route, which ranks route requests when several agents ask at once.
        ag->targetReplanTime += dt;
    }
    resting_.clear();
}

// ---------------------------------------------------------------- frame

void NavSystem::Tick(float dt) {
    for (NavMeshAgent* a : agents_) Sync(*a);
    if (!crowd_ || dt <= 0.f) return;
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubStep)));
    const float h = dt / steps;
    for (int i = 0; i < steps; ++i) {
        SetRestingAside(h);
        crowd_->steerAloneStraight = steerAloneStraight;
        crowd_->cornerInterval = std::max(cornerInterval, 1);
        crowd_->wallsOnlyForAvoidance = wallsOnlyForAvoidance;
        crowd_->avoidanceInterval = std::max(avoidanceInterval, 1);
        crowd_->Update(h);
        aloneLast_ = crowd_->AloneLastUpdate();
        cornerSearchesLast_ = crowd_->CornerSearchesLastUpdate();
        WakeResting(h);
        for (NavMeshAgent* a : agents_) {
            if (a->crowdIndex_ < 0) continue;
            Settled& now = settled_[a->crowdIndex_];
            std::memcpy(now.pos, crowd_->Agent(a->crowdIndex_)->npos, sizeof(now.pos));
            now.known = true;
        }
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        Follow(*a, dt);
        WriteBack(*a, dt);
    }
}

void NavSystem::BeforeUpdate() {
    BakeIfNeeded();
    Tick(world_.time.deltaTime);
}

}  // namespace engine
