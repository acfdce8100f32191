#pragma once
// A walker on the navigation mesh (customers, staff, the robot, special customers).
// The NavSystem moves it in the crowd every frame, before Update, and writes the position
// (and, with updateRotation, the facing) back to the transform.
//
// What callers can rely on:
// - SetDestination records the target; the route is planned during the next frames, and
//   until it is known pathPending() is true (hasPath() is true as well: a route is coming;
//   remainingDistance() reads the straight distance meanwhile). Giving the same target again
//   while the route is searched or walked changes nothing.
// - A target the agent cannot reach ends with no path: hasPath() false, remainingDistance()
//   0, the agent standing still. Unreachable means no mesh near the target, or a route
//   whose end stays farther than 0.5 from it (an enclosed box, off the floor, another island).
// - On reaching the target (remaining distance <= stoppingDistance, within 0.05) the agent
//   stops dead (with autoBraking it has slowed down for it). It keeps its path: hasPath()
//   stays true and remainingDistance() reads the distance left (exactly 0 when it stands on
//   the target). An agent kept from its target by others (touching them, no progress for a
//   second close to it) stops where it is; an agent standing more than 0.3 past its stopping
//   distance from its spot (pushed, or kept off) walks back to it after a second, once nobody
//   stands on it.
// - The remaining distance is measured along the route's next corners, then straight on to
//   the end; it is exact once the end is among them (the last stretch, where it matters).
// - Moving the transform by hand while enabled, or Warp, places the agent anew there and
//   replans to the same destination.
// - Switching the component off (or hiding the object) takes the agent out of the crowd and
//   drops its path; switching it on places it at the transform's position again.
// - Speed and the other fields apply on the next frame, without replanning.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;
    float stoppingDistance = 0.f;
    float radius = 0.35f;
    float height = 2.f;
    bool autoBraking = true;     // slow down so as to stop at the stopping distance
    bool updateRotation = true;  // face the walking direction

    void Describe(Describer& d) override {
        d("speed", speed)("angularSpeed", angularSpeed)("acceleration", acceleration)(
            "stoppingDistance", stoppingDistance)("radius", radius)("height", height)(
            "autoBraking", autoBraking)("updateRotation", updateRotation);
    }

    // Always taken (true); whether the target is reachable shows once the route is planned.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    float remainingDistance() const;
    bool hasPath() const { return state_ != State::None; }
    bool pathPending() const { return state_ == State::Requested || state_ == State::Planning; }
    // Holds the agent where it is without dropping its path.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool on);
    Vector3 velocity() const { return velocity_; }
    // Places the agent at `position` (replanning to its destination). False when the mesh is
    // baked and has no ground within 1 unit of the position.
    bool Warp(const Vector3& position);
    void ResetPath();
    // In the crowd, standing on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    enum class State {
        None,       // no path
        Requested,  // destination set, not yet handed to the crowd
        Planning,   // the crowd is searching the route
        Moving,
        Arrived,
    };

    Vector3 destination_{0.f};
    Vector3 end_{0.f};          // the reachable end of the route, on the mesh
    Vector3 velocity_{0.f};
    Vector3 written_{0.f};      // where the system last put the transform
    // The crowd position it was put at and the transform's placement number after that:
    // while both stay, writing back again would change nothing.
    float writtenFrom_[3] = {0.f, 0.f, 0.f};
    uint64_t writtenPlacement_ = 0;
    float remaining_ = 0.f;
    float bestRemaining_ = 0.f; // progress watch while moving
    float noProgressTime_ = 0.f;
    float arrivedTime_ = 0.f;
    State state_ = State::None;
    int crowdIndex_ = -1;
    bool stopped_ = false;
    bool replace_ = false;      // put back into the crowd at the transform's position
    bool holding_ = false;      // the crowd was told to stand still
    float sentSpeed_ = -1.f, sentAccel_ = -1.f, sentRadius_ = -1.f, sentHeight_ = -1.f;
    unsigned char sentFlags_ = 0xff;
};

}  // namespace engine
