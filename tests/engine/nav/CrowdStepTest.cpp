// Our crowd step against DetourCrowd's own on the same mesh, agents and requests.
#include <gtest/gtest.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/Crowd.h"
#include "engine/nav/NavMeshBuilder.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

NavFloorQuad Quad(float x0, float z0, float x1, float z1) {
    return {{Vector3(x0, 0.f, z0), Vector3(x1, 0.f, z0), Vector3(x1, 0.f, z1), Vector3(x0, 0.f, z1)}};
}
NavSolidBox Box(const Vector3& center, const Vector3& size) {
    NavSolidBox b;
    b.toWorld = glm::scale(glm::translate(glm::mat4(1.f), center + Vector3(0.f, size.y * 0.5f, 0.f)), size);
    return b;
}

// A 24 x 16 dining room: counter, a row of tables, a half wall with a gap.
NavMeshPtr Room() {
    std::vector<NavSolidBox> boxes{Box(Vector3(-8.f, 0.f, 0.f), Vector3(1.f, 1.f, 6.f))};
    for (int i = 0; i < 4; ++i) boxes.push_back(Box(Vector3(-3.f + 4.f * i, 0.f, 4.f), Vector3(1.6f, 0.8f, 1.6f)));
    boxes.push_back(Box(Vector3(2.f, 0.f, -2.f), Vector3(8.f, 1.2f, 0.3f)));
    boxes.push_back(Box(Vector3(9.f, 0.f, -2.f), Vector3(2.f, 1.2f, 0.3f)));
    NavBakeResult r = BuildNavMesh({Quad(-12.f, -8.f, 12.f, 8.f)}, boxes, NavBakeSettings{});
    return std::move(r.mesh);
}

dtCrowdAgentParams Params(bool avoid) {
    dtCrowdAgentParams p{};
    p.radius = 0.35f;
    p.height = 2.f;
    p.maxAcceleration = 8.f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 2.8f;
    p.pathOptimizationRange = 10.5f;
    p.separationWeight = 1.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid) p.updateFlags |= DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    return p;
}

dtObstacleAvoidanceParams Avoidance(const dtObstacleAvoidanceParams& from) {
    dtObstacleAvoidanceParams p = from;
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

// The same room walked by both crowds: twelve walkers sent across it and back through the
// gap and round the tables, two standing in their way (held still), and halfway through
// the walkers get new targets and some of them lose avoidance, as near their targets.
struct Scene {
    NavMeshPtr mesh = Room();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;

    Scene() { query->init(mesh.get(), 512); }
    ~Scene() { dtFreeNavMeshQuery(query); }

    unsigned int Nearest(const float* p, float* out) {
        const float ext[3] = {0.5f, 2.f, 0.5f};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, ext, &filter, &ref, out);
        return ref;
    }
    static Vector3 Start(int i) { return Vector3(-6.f + (i % 6) * 3.f, 0.f, i < 6 ? -6.f : 6.5f); }
    static Vector3 Target(int i, int round) {
        const Vector3 s = Start((i + 3 * round + 1) % 12);
        return Vector3(-s.x, 0.f, -s.z);
    }

    // Plays the scene through either crowd's calls (add, request, hold, change, update) and
    // hands over each update to `seen`.
    template <typename Add, typename Request, typename Hold, typename Change, typename Update, typename Seen>
    void Play(int updates, Add add, Request request, Hold hold, Change change, Update update, Seen seen) {
        std::vector<int> ids;
        for (int i = 0; i < 14; ++i) {
            const Vector3 at = i < 12 ? Start(i) : Vector3(9.f + (i - 12) * 0.8f, 0.f, -0.5f);
            ids.push_back(add(&at.x, Params(true)));
        }
        for (int i = 0; i < 12; ++i) Send(ids[i], Target(i, 0), request);
        for (int i = 12; i < 14; ++i) hold(ids[i]);
        for (int u = 0; u < updates; ++u) {
            if (u == updates / 2) {
                for (int i = 0; i < 12; ++i) {
                    if (i % 3 == 0) change(ids[i], Params(false));
                    Send(ids[i], Target(i, 1), request);
                }
            }
            update(kDt);
            seen(u, ids);
        }
    }
    template <typename Request>
    void Send(int id, const Vector3& to, Request request) {
        float onMesh[3];
        const unsigned int ref = Nearest(&to.x, onMesh);
        ASSERT_NE(ref, 0u);
        request(id, ref, onMesh);
    }
};

struct Track {
    std::vector<std::vector<float>> pos;  // per update, x y z of every agent
};

Track PlayDetour(Scene& s, int updates) {
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(128, 1.f, s.mesh.get());
    const dtObstacleAvoidanceParams p = Avoidance(*crowd->getObstacleAvoidanceParams(0));
    crowd->setObstacleAvoidanceParams(0, &p);
    Track t;
    const float zero[3] = {0.f, 0.f, 0.f};
    s.Play(
        updates, [&](const float* at, const dtCrowdAgentParams& ap) { return crowd->addAgent(at, &ap); },
        [&](int id, unsigned int ref, const float* at) { crowd->requestMoveTarget(id, ref, at); },
        [&](int id) { crowd->requestMoveVelocity(id, zero); },
        [&](int id, const dtCrowdAgentParams& ap) { crowd->updateAgentParameters(id, &ap); },
        [&](float dt) { crowd->update(dt, nullptr); },
        [&](int, const std::vector<int>& ids) {
            std::vector<float>& row = t.pos.emplace_back();
            for (int id : ids) row.insert(row.end(), crowd->getAgent(id)->npos, crowd->getAgent(id)->npos + 3);
        });
    dtFreeCrowd(crowd);
    return t;
}

struct Ours {
    Track track;
    long cornerSearches = 0;
    long samplings = 0;
    int updates = 0;
};

Ours PlayOurs(Scene& s, int updates, int cornerInterval, bool wallsOnlyForAvoidance, int avoidanceInterval = 1) {
    Crowd crowd;
    EXPECT_TRUE(crowd.Init(128, 1.f, s.mesh.get()));
    crowd.avoidance() = Avoidance(crowd.avoidance());
    crowd.steerAloneStraight = false;
    crowd.cornerInterval = cornerInterval;
    crowd.wallsOnlyForAvoidance = wallsOnlyForAvoidance;
    crowd.avoidanceInterval = avoidanceInterval;
    Ours o;
    const float zero[3] = {0.f, 0.f, 0.f};
    s.Play(
        updates, [&](const float* at, const dtCrowdAgentParams& ap) { return crowd.AddAgent(at, ap); },
        [&](int id, unsigned int ref, const float* at) { crowd.RequestMoveTarget(id, ref, at); },
        [&](int id) { crowd.RequestMoveVelocity(id, zero); },
        [&](int id, const dtCrowdAgentParams& ap) { crowd.UpdateAgentParameters(id, ap); },
        [&](float dt) { crowd.Update(dt); },
        [&](int, const std::vector<int>& ids) {
            std::vector<float>& row = o.track.pos.emplace_back();
            for (int id : ids) row.insert(row.end(), crowd.Agent(id)->npos, crowd.Agent(id)->npos + 3);
            o.cornerSearches += crowd.CornerSearchesLastUpdate();
            o.samplings += crowd.AvoidanceSamplingsLastUpdate();
            ++o.updates;
        });
    return o;
}

constexpr int kUpdates = 60 * 16;

// Looking for corners every update and keeping everyone's walls, our step is DetourCrowd's:
// every agent at the same place after every update, bit for bit (the baked room's
// polygons never go stale, so leaving out their checks changes nothing).
TEST(CrowdStep, MovesEveryAgentExactlyAsDetourCrowdDoes) {
    Scene s;
    ASSERT_TRUE(s.mesh);
    const Track theirs = PlayDetour(s, kUpdates);
    const Ours ours = PlayOurs(s, kUpdates, 1, false);
    ASSERT_EQ(theirs.pos.size(), ours.track.pos.size());
    for (size_t u = 0; u < theirs.pos.size(); ++u)
        for (size_t k = 0; k < theirs.pos[u].size(); k += 3)
            ASSERT_EQ(std::memcmp(&theirs.pos[u][k], &ours.track.pos[u][k], 3 * sizeof(float)), 0)
                << "agent " << k / 3 << " after update " << u;
    // The scene really moves: every walker gets far from where it started.
    for (size_t k = 0; k < 12 * 3; k += 3) {
        float farthest = 0.f;
        for (const auto& row : theirs.pos)
            farthest = std::max(farthest, std::hypot(row[k] - theirs.pos.front()[k], row[k + 2] - theirs.pos.front()[k + 2]));
        EXPECT_GT(farthest, 3.f) << "agent " << k / 3;
    }
}

// The closest two agents came to each other over the run.
float ClosestApproach(const Track& t) {
    float best = 1e9f;
    for (const auto& row : t.pos)
        for (size_t i = 0; i < row.size(); i += 3)
            for (size_t j = i + 3; j < row.size(); j += 3)
                best = std::min(best, std::hypot(row[i] - row[j], row[i + 2] - row[j + 2]));
    return best;
}

// Looking for corners every few updates (and gathering walls only for avoidance), and
// sampling velocities round others every few updates while nobody is close, walks the same
// routes: everyone ends where DetourCrowd's step has them, nobody strays far from its way
// (who passes on which side of whom may differ), bodies keep as far apart as they do there,
// and a third or more of the corner searches (a quarter of the samplings) are saved.
TEST(CrowdStep, CornersAndAvoidanceEveryFewUpdatesWalkTheSameRoutes) {
    Scene s;
    ASSERT_TRUE(s.mesh);
    const Track theirs = PlayDetour(s, kUpdates);
    const Ours every = PlayOurs(s, kUpdates, 1, false);
    const float apart = ClosestApproach(theirs);
    struct Case {
        int corners, avoidance;
    };
    for (const Case c : {Case{4, 1}, Case{8, 1}, Case{8, 2}, Case{8, 3}}) {
        SCOPED_TRACE(testing::Message() << "corners every " << c.corners << ", avoidance every " << c.avoidance);
        const Ours ours = PlayOurs(s, kUpdates, c.corners, true, c.avoidance);
        float worst = 0.f;
        for (size_t u = 0; u < theirs.pos.size(); ++u)
            for (size_t k = 0; k < theirs.pos[u].size(); k += 3)
                worst = std::max(worst, std::hypot(theirs.pos[u][k] - ours.track.pos[u][k],
                                                   theirs.pos[u][k + 2] - ours.track.pos[u][k + 2]));
        EXPECT_LT(worst, 3.f);
        for (size_t k = 0; k < theirs.pos.back().size(); k += 3)
            EXPECT_LT(std::hypot(theirs.pos.back()[k] - ours.track.pos.back()[k],
                                 theirs.pos.back()[k + 2] - ours.track.pos.back()[k + 2]),
                      0.3f)
                << "agent " << k / 3;
        EXPECT_GT(ClosestApproach(ours.track), apart - 0.05f);
        EXPECT_LT(ours.cornerSearches * 3, every.cornerSearches * 2);
        if (c.avoidance > 1) {
            EXPECT_LT(ours.samplings * 4, every.samplings * 3);
        }
    }
}

}  // namespace
