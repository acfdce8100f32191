#pragma once
// The pacing of a run, for whoever tunes the economy: sampled over game time, money in
// hand, money earned (every rise of the money in hand and of what lies paid into the
// stations, added up), stations unlocked, customers served and staff hired, with the
// moment each station was unlocked; drawn as an SVG chart, one panel per series sharing
// the time axis, a dashed line at each unlock (and at each restaurant opened from the map).
#include <string>
#include <vector>

namespace bot {

class HeadlessRun;

class PacingChart {
public:
    // Looks at the run now (call at a steady period of game time).
    void Sample(HeadlessRun& run);
    // The chart as SVG text; `title` goes at the top.
    std::string Svg(const std::string& title) const;
    bool Write(const std::string& path, const std::string& title, std::string* error) const;

    struct Point {
        double t;
        double money, earned, unlocked, served, staff;
    };
    struct Unlock {
        double t;
        std::string station;
    };
    const std::vector<Point>& points() const { return points_; }
    const std::vector<Unlock>& unlocks() const { return unlocks_; }

private:
    std::vector<Point> points_;
    std::vector<Unlock> unlocks_;
    std::vector<int> levels_;  // per stage node, at the last sample
    std::string scene_;        // the scene of the last sample
    double lastHeld_ = -1;     // money in hand + paid into stations, at the last sample
    double earned_ = 0;
};

}  // namespace bot
