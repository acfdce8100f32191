#pragma once
// Counts the customers served during a run: a customer counts once the counter has sent
// it to a chair, which is the moment it pays. A customer keeps its chair for seconds (the
// walk, the meal, the walk out), so looking a few times a second sees every one.
//
// Only the customers seated at the last look are kept (a customer seated now and not
// then is new), so the counter's memory is bounded by the chairs, however long the run.
#include <cstddef>
#include <vector>

namespace engine {
class World;
}

namespace bot {

class ServedCounter {
public:
    // `now`: the run's game time, kept for the first customer seen served.
    void Observe(engine::World& world, double now);
    int count() const { return static_cast<int>(count_); }
    // Game time at which the first customer was seen served; negative while nobody was.
    double firstServedAt() const { return firstAt_; }
    // Customers seated at the last look (what the counter keeps).
    size_t kept() const { return seated_.size(); }

private:
    std::vector<int> seated_;  // instance ids seated at the last look, sorted
    std::vector<int> now_;     // scratch for the current look
    long count_ = 0;
    double firstAt_ = -1;
};

}  // namespace bot
