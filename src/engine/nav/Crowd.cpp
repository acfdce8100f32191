#include "engine/nav/Crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kMaxPathResult = 256;       // polygons in a corridor
constexpr int kPathQueueNodes = 4096;     // search nodes of the route queue
constexpr int kQueryNodes = 512;          // search nodes of the quick searches
constexpr int kItersPerUpdate = 100;      // route search iterations shared by an update
constexpr int kRouteRequestsPerUpdate = 8;
constexpr int kQuickSearchIters = 20;
constexpr int kQuickSearchPolys = 32;
constexpr int kCheckLookAhead = 10;
constexpr float kTargetReplanDelay = 1.f;
constexpr float kTopologyOptTime = 0.5f;
constexpr int kGridNeighbours = 32;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionPasses = 4;

// Inserts `ag` into `queue` (at most `maxCount`, kept in falling order of `key`); the new
// count. Ties go behind those already queued.
template <typename Key>
int Enqueue(dtCrowdAgent* ag, dtCrowdAgent** queue, int count, int maxCount, Key key) {
    int slot = count;
    if (count > 0 && key(ag) <= key(queue[count - 1])) {
        if (count >= maxCount) return count;
    } else if (count > 0) {
        int i = 0;
        while (i < count && key(ag) < key(queue[i])) ++i;
        const int n = dtMin(count - i, maxCount - (i + 1));
        if (n > 0) std::memmove(&queue[i + 1], &queue[i], sizeof(dtCrowdAgent*) * static_cast<size_t>(n));
        slot = i;
    }
    queue[slot] = ag;
    return dtMin(count + 1, maxCount);
}

// Keeps the nearest `maxCount` neighbours, nearest first; the new count.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int count, int maxCount) {
    dtCrowdNeighbour* nei = nullptr;
    if (count == 0) {
        nei = &neis[0];
    } else if (dist >= neis[count - 1].dist) {
        if (count >= maxCount) return count;
        nei = &neis[count];
    } else {
        int i = 0;
        while (i < count && dist > neis[i].dist) ++i;
        const int n = dtMin(count - i, maxCount - (i + 1));
        if (n > 0) std::memmove(&neis[i + 1], &neis[i], sizeof(dtCrowdNeighbour) * static_cast<size_t>(n));
        nei = &neis[i];
    }
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(count + 1, maxCount);
}

// Steers for the first corner, bent towards the second to round the first smoothly.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// The distance to the end of the route when it is among the corners, at most `range`.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (ag.ncorners == 0) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

bool Walking(const dtCrowdAgent& ag) { return ag.state == DT_CROWDAGENT_STATE_WALKING; }
bool FollowsRoute(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

}  // namespace

Crowd::~Crowd() {
    dtFreeObstacleAvoidanceQuery(obstacles_);
    dtFreeProximityGrid(grid_);
    dtFreeNavMeshQuery(query_);
}

bool Crowd::Init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
    maxAgents_ = maxAgents;
    dtVset(placementExtents_, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    grid_ = dtAllocProximityGrid();
    if (!grid_ || !grid_->init(maxAgents * 4, maxAgentRadius * 3)) return false;
    obstacles_ = dtAllocObstacleAvoidanceQuery();
    if (!obstacles_ || !obstacles_->init(6, 8)) return false;
    avoidance_.velBias = 0.4f;
    avoidance_.weightDesVel = 2.0f;
    avoidance_.weightCurVel = 0.75f;
    avoidance_.weightSide = 0.75f;
    avoidance_.weightToi = 2.5f;
    avoidance_.horizTime = 2.5f;
    avoidance_.gridSize = 33;
    avoidance_.adaptiveDivs = 7;
    avoidance_.adaptiveRings = 2;
    avoidance_.adaptiveDepth = 5;
    pathResult_.assign(kMaxPathResult, 0);
    if (!pathQueue_.init(kMaxPathResult, kPathQueueNodes, nav)) return false;
    agents_ = std::make_unique<dtCrowdAgent[]>(static_cast<size_t>(maxAgents));
    corners_ = std::make_unique<Corners[]>(static_cast<size_t>(maxAgents));
    avoiding_ = std::make_unique<Avoiding[]>(static_cast<size_t>(maxAgents));
    for (int i = 0; i < maxAgents; ++i) {
        agents_[i].active = false;
        if (!agents_[i].corridor.init(kMaxPathResult)) return false;
    }
    active_.reserve(static_cast<size_t>(maxAgents));
    query_ = dtAllocNavMeshQuery();
    return query_ && dtStatusSucceed(query_->init(nav, kQueryNodes));
}

int Crowd::AddAgent(const float* pos, const dtCrowdAgentParams& params) {
    int idx = 0;
    while (idx < maxAgents_ && agents_[idx].active) ++idx;
    if (idx == maxAgents_) return -1;
    dtCrowdAgent& ag = agents_[idx];
    ag.params = params;
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, pos);
    if (dtStatusFailed(query_->findNearestPoly(pos, placementExtents_, &filter_, &ref, nearest))) {
        dtVcopy(nearest, pos);
        ref = 0;
    }
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVcopy(ag.npos, nearest);
    ag.desiredSpeed = 0;
    ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    ag.active = true;
    RouteChanged(ag);
    avoiding_[idx] = Avoiding{};
    return idx;
}

void Crowd::RemoveAgent(int idx) {
    if (Valid(idx)) agents_[idx].active = false;
}

void Crowd::UpdateAgentParameters(int idx, const dtCrowdAgentParams& params) {
    if (Valid(idx)) agents_[idx].params = params;
}

bool Crowd::RequestMoveTarget(int idx, unsigned int ref, const float* pos) {
    if (!Valid(idx) || !ref) return false;
    dtCrowdAgent& ag = agents_[idx];
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, pos);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    RouteChanged(ag);
    return true;
}

bool Crowd::RequestMoveVelocity(int idx, const float* vel) {
    if (!Valid(idx)) return false;
    dtCrowdAgent& ag = agents_[idx];
    ag.targetRef = 0;
    dtVcopy(ag.targetPos, vel);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
    return true;
}

// The same target again, keeping as much of the route walked so far as still leads there.
void Crowd::RequestReplan(dtCrowdAgent& ag) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

// ---------------------------------------------------------------- routes

// A route whose known part ends short of the target, close ahead, is searched again (a
// second after the last search). Polygons cannot go stale: the mesh stays as it was.
void Crowd::CheckRoutes(float dt) {
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        ag->targetReplanTime += dt;
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        if (ag->targetReplanTime > kTargetReplanDelay && ag->corridor.getPathCount() < kCheckLookAhead &&
            ag->corridor.getLastPoly() != ag->targetRef)
            RequestReplan(*ag);
    }
}

// New targets get a quick search towards them at once; a route that it does not finish goes
// to the shared queue, which works on the longest-waiting ones first.
void Crowd::UpdateMoveRequests() {
    dtCrowdAgent* queue[kRouteRequestsPerUpdate];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state == DT_CROWDAGENT_STATE_INVALID || !FollowsRoute(*ag)) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float reqPos[3];
            dtPolyRef reqPath[kQuickSearchPolys];
            int reqPathCount = 0;
            query_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, &filter_);
            query_->updateSlicedFindPath(kQuickSearchIters, nullptr);
            const dtStatus status =
                ag->targetReplan ? query_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, kQuickSearchPolys)
                                 : query_->finalizeSlicedFindPath(reqPath, &reqPathCount, kQuickSearchPolys);
            if (!dtStatusFailed(status) && reqPathCount > 0) {
                if (reqPath[reqPathCount - 1] != ag->targetRef) {
                    // Not there yet: aim inside the last polygon found.
                    if (dtStatusFailed(query_->closestPointOnPoly(reqPath[reqPathCount - 1], ag->targetPos, reqPos, nullptr)))
                        reqPathCount = 0;
                } else {
                    dtVcopy(reqPos, ag->targetPos);
                }
            } else {
                reqPathCount = 0;
            }
            if (reqPathCount == 0) {
                dtVcopy(reqPos, ag->npos);
                reqPath[0] = path[0];
                reqPathCount = 1;
            }
            ag->corridor.setCorridor(reqPos, reqPath, reqPathCount);
            RouteChanged(*ag);
            ag->boundary.reset();
            ag->partial = false;
            if (reqPath[reqPathCount - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = Enqueue(ag, queue, nqueue, kRouteRequestsPerUpdate,
                             [](const dtCrowdAgent* a) { return a->targetReplanTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->targetPathqRef =
            pathQueue_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(), ag->targetPos, &filter_);
        if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    pathQueue_.update(kItersPerUpdate);

    for (dtCrowdAgent* ag : active_) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = pathQueue_.getRequestStatus(ag->targetPathqRef);
        if (dtStatusFailed(status)) {
            // Search again while the target is still there.
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0;
            continue;
        }
        if (!dtStatusSucceed(status)) continue;
        const dtPolyRef* path = ag->corridor.getPath();
        const int npath = ag->corridor.getPathCount();
        float targetPos[3];
        dtVcopy(targetPos, ag->targetPos);
        dtPolyRef* res = pathResult_.data();
        int nres = 0;
        status = pathQueue_.getPathResult(ag->targetPathqRef, res, &nres, kMaxPathResult);
        bool valid = !dtStatusFailed(status) && nres > 0;
        ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        // The search started where the known part of the route ends: join the two.
        if (valid && path[npath - 1] != res[0]) valid = false;
        if (valid) {
            if (npath > 1) {
                if ((npath - 1) + nres > kMaxPathResult) nres = kMaxPathResult - (npath - 1);
                std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<size_t>(nres));
                std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<size_t>(npath - 1));
                nres += npath - 1;
                // Drop the back-and-forths the join may leave.
                for (int j = 0; j < nres; ++j) {
                    if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                        std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * static_cast<size_t>(nres - (j + 1)));
                        nres -= 2;
                        j -= 2;
                    }
                }
            }
            if (res[nres - 1] != ag->targetRef) {
                float nearest[3];
                if (dtStatusSucceed(query_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr)))
                    dtVcopy(targetPos, nearest);
                else
                    valid = false;
            }
        }
        if (valid) {
            ag->corridor.setCorridor(targetPos, res, nres);
            RouteChanged(*ag);
            ag->boundary.reset();
            ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        } else {
            ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
        }
        ag->targetReplanTime = 0.0;
    }
}

// Every half second of walking an agent's route is straightened over the mesh; one agent an
// update, the one waiting longest.
void Crowd::OptimizeTopology(float dt) {
    dtCrowdAgent* queue[1];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag) || !FollowsRoute(*ag) || !(ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kTopologyOptTime)
            nqueue = Enqueue(ag, queue, nqueue, 1, [](const dtCrowdAgent* a) { return a->topologyOptTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        if (queue[i]->corridor.optimizePathTopology(query_, &filter_)) RouteChanged(*queue[i]);
        queue[i]->topologyOptTime = 0;
    }
}

// ---------------------------------------------------------------- steering

// Every agent, walking or set aside, goes into the grid; walking ones collect the walls and
// the nearest agents around them.
void Crowd::FindNeighbours() {
    grid_->clear();
    for (size_t i = 0; i < active_.size(); ++i) {
        const float* p = active_[i]->npos;
        const float r = active_[i]->params.radius;
        grid_->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        const float range = ag->params.collisionQueryRange;
        unsigned short ids[kGridNeighbours];
        const float* pos = ag->npos;
        const int nids = grid_->queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, kGridNeighbours);
        int n = 0;
        for (int i = 0; i < nids; ++i) {
            const dtCrowdAgent* other = active_[ids[i]];
            if (other == ag) continue;
            float diff[3];
            dtVsub(diff, pos, other->npos);
            if (dtMathFabsf(diff[1]) >= (ag->params.height + other->params.height) / 2.0f) continue;
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr > dtSqr(range)) continue;
            n = AddNeighbour(IndexOf(other), distSqr, ag->neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
        }
        ag->nneis = n;
        if (wallsOnlyForAvoidance && !Avoids(*ag)) continue;
        // The walls are gathered again once the agent has gone a quarter of its range from
        // where they were gathered (or its route changed): one that stands keeps them.
        const float updateThr = range * 0.25f;
        if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr))
            ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos, range, query_, &filter_);
    }
}

// The next corners of each route, with a shortcut to the one after the next when it can be
// seen from here.
bool Crowd::CornersDue(int idx, const dtCrowdAgent& ag, float dt) {
    Corners& c = corners_[idx];
    if (c.stale || ag.ncorners == 0 || ++c.age >= cornerInterval) return true;
    // On the last stretch the end stays the next corner however it is walked.
    if (ag.cornerFlags[0] & DT_STRAIGHTPATH_END) return false;
    // A corner it may reach before the next search is looked for now: past it, the route
    // turns to the following one.
    const float reach = static_cast<float>(cornerInterval - c.age + 1) * dt * ag.params.maxSpeed + ag.params.radius;
    return dtVdist2DSqr(ag.npos, ag.cornerVerts) <= dtSqr(reach);
}

void Crowd::FindCorners(float dt) {
    cornerSearches_ = 0;
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag) || !FollowsRoute(*ag)) continue;
        const int idx = IndexOf(ag);
        if (!CornersDue(idx, *ag, dt)) continue;
        corners_[idx] = Corners{0, false};
        ++cornerSearches_;
        ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, query_, &filter_);
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0) {
            const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
            ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, query_, &filter_);
        }
    }
}

// The velocity each agent wants: along its route (slowing down over the last two radii),
// or the one it was given; pushed away from close neighbours with separation.
void Crowd::Steer() {
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag) || ag->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
        float dvel[3] = {0, 0, 0};
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            dtVcopy(dvel, ag->targetPos);
            ag->desiredSpeed = dtVlen(ag->targetPos);
        } else {
            if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
                SmoothSteerDirection(*ag, dvel);
            else
                StraightSteerDirection(*ag, dvel);
            const float slowDownRadius = ag->params.radius * 2;
            const float speedScale = DistanceToGoal(*ag, slowDownRadius) / slowDownRadius;
            ag->desiredSpeed = ag->params.maxSpeed;
            dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
        }
        if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
            const float separationDist = ag->params.collisionQueryRange;
            const float invSeparationDist = 1.0f / separationDist;
            const float separationWeight = ag->params.separationWeight;
            float w = 0;
            float disp[3] = {0, 0, 0};
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent& nei = agents_[ag->neis[j].idx];
                float diff[3];
                dtVsub(diff, ag->npos, nei.npos);
                diff[1] = 0;
                const float distSqr = dtVlenSqr(diff);
                if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
                const float dist = dtMathSqrtf(distSqr);
                const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                dtVmad(disp, disp, diff, weight / dist);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dtVmad(dvel, dvel, disp, 1.0f / w);
                const float speedSqr = dtVlenSqr(dvel);
                const float desiredSqr = dtSqr(ag->desiredSpeed);
                if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
            }
        }
        dtVcopy(ag->dvel, dvel);
    }
}

// With avoidance, the velocity is sampled around the wanted one against the neighbours
// and the walls; without, it is the wanted one.
void Crowd::PlanVelocities() {
    aloneLast_ = 0;
    avoidSamplings_ = 0;
    for (dtCrowdAgent* ag : active_) {
        Avoiding& av = avoiding_[IndexOf(ag)];
        av.was = av.now;
        av.now = false;
    }
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        if (!Avoids(*ag)) {
            aloneLast_ += (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
            dtVcopy(ag->nvel, ag->dvel);
            continue;
        }
        Avoiding& av = avoiding_[IndexOf(ag)];
        if (!AvoidanceDue(*ag, av)) {
            // In between, it keeps the way round the others it found, on its wanted velocity as
            // that is now.
            dtVadd(ag->nvel, ag->dvel, av.offset);
            const float len = dtVlen(ag->nvel);
            if (len > ag->desiredSpeed && len > 0.f) dtVscale(ag->nvel, ag->nvel, ag->desiredSpeed / len);
            av.now = true;
            continue;
        }
        av.age = 0;
        av.now = true;
        obstacles_->reset();
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent& nei = agents_[ag->neis[j].idx];
            obstacles_->addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
        }
        for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
            const float* s = ag->boundary.getSegment(j);
            if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
            obstacles_->addSegment(s, s + 3);
        }
        obstacles_->sampleVelocityAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel, ag->nvel,
                                           &avoidance_, nullptr);
        ++avoidSamplings_;
        dtVsub(av.offset, ag->nvel, ag->dvel);
    }
}

// Sampled at once when it starts steering round others or one of them is close, else every
// avoidanceInterval updates.
bool Crowd::AvoidanceDue(const dtCrowdAgent& ag, Avoiding& av) const {
    if (!av.was || ++av.age >= avoidanceInterval) return true;
    if (ag.nneis == 0) return false;
    const dtCrowdAgent& nearest = agents_[ag.neis[0].idx];
    return ag.neis[0].dist < dtSqr(2.f * (ag.params.radius + nearest.params.radius));
}

void Crowd::Integrate(float dt) {
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        const float maxDelta = ag->params.maxAcceleration * dt;
        float dv[3];
        dtVsub(dv, ag->nvel, ag->vel);
        const float ds = dtVlen(dv);
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(ag->vel, ag->vel, dv);
        if (dtVlen(ag->vel) > 0.0001f)
            dtVmad(ag->npos, ag->npos, ag->vel, dt);
        else
            dtVset(ag->vel, 0, 0, 0);
    }
}

// Overlapping agents push each other apart, a share of the overlap in each of four passes.
void Crowd::ResolveCollisions() {
    for (int iter = 0; iter < kCollisionPasses; ++iter) {
        for (dtCrowdAgent* ag : active_) {
            if (!Walking(*ag)) continue;
            const int idx0 = IndexOf(ag);
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent& nei = agents_[ag->neis[j].idx];
                const int idx1 = ag->neis[j].idx;
                float diff[3];
                dtVsub(diff, ag->npos, nei.npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei.params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei.params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part sideways, each to its own side.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) dtVscale(ag->disp, ag->disp, 1.0f / w);
        }
        for (dtCrowdAgent* ag : active_)
            if (Walking(*ag)) dtVadd(ag->npos, ag->npos, ag->disp);
    }
}

// The moves are kept on the mesh; an agent steering by velocity keeps only the polygon it
// stands on.
void Crowd::MoveAlongMesh() {
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        ag->corridor.movePosition(ag->npos, query_, &filter_);
        dtVcopy(ag->npos, ag->corridor.getPos());
        if (!FollowsRoute(*ag)) {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    }
}

void Crowd::Update(float dt) {
    active_.clear();
    for (int i = 0; i < maxAgents_; ++i)
        if (agents_[i].active) active_.push_back(&agents_[i]);
    CheckRoutes(dt);
    UpdateMoveRequests();
    OptimizeTopology(dt);
    FindNeighbours();
    FindCorners(dt);
    Steer();
    PlanVelocities();
    Integrate(dt);
    ResolveCollisions();
    MoveAlongMesh();
}

}  // namespace engine
