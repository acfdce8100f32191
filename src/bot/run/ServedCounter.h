#pragma once
// Counts the customers served during a run: a customer counts once the counter has sent
// it to a chair, which is the moment it pays. A customer keeps its chair for seconds (the
// walk, the meal, the walk out), so looking a few times a second sees every one.
#include <unordered_set>

namespace engine {
class World;
}

namespace bot {

class ServedCounter {
public:
    // `now`: the run's game time, kept for the first customer seen served.
    void Observe(engine::World& world, double now);
    int count() const { return static_cast<int>(seen_.size()); }
    // Game time at which the first customer was seen served; negative while nobody was.
    double firstServedAt() const { return firstAt_; }

private:
    std::unordered_set<int> seen_;  // instance ids of customers already counted
    double firstAt_ = -1;
};

}  // namespace bot
