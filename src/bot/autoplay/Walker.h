#pragma once
// How the bot walks: it plans a route over the navigation mesh (the one the customers walk
// on), follows its corners and turns the wanted floor direction into a stick direction the
// way a thumb would, undoing the camera's diagonal: the player walks along the stick
// turned by -45 degrees, so the stick is the floor direction turned by +45.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace bot {

class Walker {
public:
    // Stick direction for a wanted floor direction (x, z); zero stays zero.
    static engine::Vector2 StickFor(const engine::Vector3& floorDirection);

    // Stick direction that brings the player at `from` towards `target` this frame. `now`
    // is the game time; a new route is planned when the target moves, now and then while
    // walking, and when the player stops making headway.
    engine::Vector2 Toward(engine::World& world, const engine::Vector3& from, const engine::Vector3& target,
                           double now);
    // Forget the route (a new goal).
    void Reset();
    // The player stands still on purpose; headway is judged afresh once it walks again.
    void Hold() { watchPos_ = engine::Vector3(1e9f); }

    const std::vector<engine::Vector3>& route() const { return route_; }

private:
    void Plan(engine::World& world, const engine::Vector3& from, const engine::Vector3& target, double now);

    std::vector<engine::Vector3> route_;
    size_t next_ = 0;
    engine::Vector3 planned_{1e9f};  // the target the route was planned for
    double plannedAt_ = -1e9;
    // Headway watch.
    engine::Vector3 watchPos_{1e9f};
    double watchTime_ = 0;
    int stalls_ = 0;
    double sidestepUntil_ = -1;
    engine::Vector3 sidestep_{0.f};
};

}  // namespace bot
