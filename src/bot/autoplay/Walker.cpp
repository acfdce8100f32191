#include "bot/autoplay/Walker.h"

#include "bot/autoplay/Flat.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace bot {

namespace {

constexpr float kCornerReached = 0.3f;   // a corner closer than this is passed
constexpr float kReplanMove = 0.5f;      // the target moved this far: plan again
constexpr double kReplanPeriod = 1.5;    // plan again this often while walking
constexpr double kHeadwayWindow = 0.75;  // seconds over which headway is judged
constexpr float kHeadway = 0.15f;        // less than this in the window is a stall
constexpr double kSidestepTime = 0.4;
constexpr float kMeshSearch = 4.f;       // how far from a target the mesh is looked for

}  // namespace

engine::Vector2 Walker::StickFor(const engine::Vector3& d) {
    float len = FlatLength(d.x, d.z);
    if (len < 1e-6f) return {0.f, 0.f};
    // Turn by +45 degrees about the vertical (the inverse of the player's -45); its cosine and
    // sine written out, not asked of the C library (see Flat.h).
    const double c = 0.70710678118654752440, s = c;
    double x = d.x / len, z = d.z / len;
    return {static_cast<float>(x * c - z * s), static_cast<float>(x * s + z * c)};
}

void Walker::Reset() {
    route_.clear();
    next_ = 0;
    planned_ = engine::Vector3(1e9f);
    plannedAt_ = -1e9;
    stalls_ = 0;
    sidestepUntil_ = -1;
    watchPos_ = engine::Vector3(1e9f);
}

void Walker::Plan(engine::World& world, const engine::Vector3& from, const engine::Vector3& target, double now) {
    route_.clear();
    next_ = 0;
    planned_ = target;
    plannedAt_ = now;
    engine::NavSystem* nav = world.Find<engine::NavSystem>();
    if (nav && nav->HasNavMesh()) {
        engine::Vector3 start = from, end = target;
        bool haveStart = nav->SamplePosition(from, kMeshSearch, start);
        bool haveEnd = nav->SamplePosition(target, kMeshSearch, end);
        std::vector<engine::Vector3> corners;
        if (haveStart && haveEnd && nav->CalculatePath(start, end, corners) && corners.size() >= 2)
            route_.assign(corners.begin() + 1, corners.end());
    }
    // The last stretch goes straight to the target itself (a pad on an empty table spot,
    // a bin whose middle is not walkable): the player's capsule stops where it must.
    if (route_.empty() || FlatDistance(route_.back(), target) > 0.05f) route_.push_back(target);
}

engine::Vector2 Walker::Toward(engine::World& world, const engine::Vector3& from, const engine::Vector3& target,
                               double now) {
    if (FlatDistance(target, planned_) > kReplanMove || now - plannedAt_ > kReplanPeriod) Plan(world, from, target, now);

    // Headway: standing still while pushing means something is in the way.
    if (FlatDistance(from, watchPos_) > kHeadway) {
        watchPos_ = from;
        watchTime_ = now;
        stalls_ = 0;
    } else if (now - watchTime_ > kHeadwayWindow) {
        watchTime_ = now;
        ++stalls_;
        Plan(world, from, target, now);
        if (stalls_ >= 2) {
            // Slide sideways for a moment, alternating sides.
            engine::Vector3 d = target - from;
            engine::Vector3 side = (stalls_ % 2 == 0) ? engine::Vector3(-d.z, 0.f, d.x) : engine::Vector3(d.z, 0.f, -d.x);
            sidestep_ = side;
            sidestepUntil_ = now + kSidestepTime;
        }
    }
    if (now < sidestepUntil_) return StickFor(sidestep_);

    while (next_ + 1 < route_.size() && FlatDistance(from, route_[next_]) < kCornerReached) ++next_;
    if (route_.empty()) return StickFor(target - from);
    return StickFor(route_[next_] - from);
}

}  // namespace bot
