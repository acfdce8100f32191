/*
 * Records a run as a series of samples and draws them as one SVG picture. Sample reads the world
 * and appends a point, plus an unlock entry for each newly built station or restaurant change. Svg
 * only reads those two lists, stacking one panel per series over a shared time axis, and Write
 * stores the result. Samples have to come in time order, because the last point sets the width of
 * the axis.
 */
#include "bot/run/PacingChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/run/HeadlessRun.h"
#include "bot/run/StateDump.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "game/state/GameManager.h"
#include "game/state/StageType.h"
#include "game/stations/StageNode.h"
#include "game/workforce/StaffManager.h"

namespace bot {

namespace {

// Works in one pass over the input, so the ampersand of an entity it has just written is not
// escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A round step for about `want` ticks up to `top`.
double NiceStep(double top, int want) {
    // The lower bound keeps log10 away from zero when `top` is 0.
    const double raw = std::max(top / want, 1e-9);
    // `mag` is the power of ten at or below `raw`. For top 130 and want 4, raw is 32.5 and mag is
    // 10, so 10 and 20 are too small and the step is 50.
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

}  // namespace

void PacingChart::Sample(HeadlessRun& run) {
    engine::World& world = run.world();
    game::GameManager* gm = game::GameManager::instance.get();
    const double money = gm ? gm->playerMoney : 0;
    const double held = money + InvestedMoney(world);
    // Only rises of the sum count as earnings; a fall just lowers the baseline. Held amounts of
    // 100, 80 and 130 add 50. A negative `lastHeld_` means there is no baseline yet.
    if (lastHeld_ >= 0 && held > lastHeld_) earned_ += held - lastHeld_;
    lastHeld_ = held;

    // A scene change (the bot opens the next restaurant from the map) starts the count anew.
    engine::SceneManager* scenes = world.Find<engine::SceneManager>();
    const std::string scene = scenes ? scenes->Active().name : std::string();
    if (scene != scene_) {
        // The scene of the first sample is where the run began, so it is not listed as opened.
        if (!scene_.empty()) unlocks_.push_back({run.GameSeconds(), "opened " + scene});
        scene_ = scene;
        levels_.clear();
    }
    const auto nodes = world.FindObjectsOfType<game::StageNode>();
    // True on the sample that noted a scene change: stations already built there must not be
    // listed as unlocked now. It has to be worked out before the resize below fills `levels_`.
    const bool fresh = levels_.empty() && !unlocks_.empty() && unlocks_.back().t == run.GameSeconds();
    levels_.resize(nodes.size(), 0);
    int unlocked = 0;
    // Levels are matched by index, which relies on the search returning the stations in the same
    // order at each sample.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int level = nodes[i]->currentLevel;
        if (level > 0) ++unlocked;
        // With no points yet this is the first sample, and stations built before the run are left
        // out for the same reason.
        if (level > 0 && levels_[i] == 0 && !points_.empty() && !fresh)
            unlocks_.push_back({run.GameSeconds(), game::StageTypeName(nodes[i]->stageType)});
        levels_[i] = level;
    }
    game::StaffManager* office = game::StaffManager::instance.get();
    points_.push_back({run.GameSeconds(), money, earned_, static_cast<double>(unlocked),
                       static_cast<double>(run.Served()), office ? static_cast<double>(office->HiredCount()) : 0.0});
}

std::string PacingChart::Svg(const std::string& title) const {
    const double left = 80, right = 30, top = 200, panel = 120, gap = 16, width = 960;
    struct Series {
        const char* name;
        double Point::*value;
        const char* color;
    };
    // Each row becomes a panel; the picture's height and the drawing loop follow from the number
    // of rows.
    const Series series[] = {{"money in hand", &Point::money, "#d4a017"},
                             {"money earned", &Point::earned, "#2e8b57"},
                             {"stations unlocked", &Point::unlocked, "#1f77b4"},
                             {"customers served", &Point::served, "#c0392b"},
                             {"staff hired", &Point::staff, "#8e44ad"}};
    const int count = static_cast<int>(std::size(series));
    const double height = top + count * (panel + gap) + 40;
    // At least one second, so X never divides by zero when there are no points or only one at time
    // 0.
    const double tEnd = points_.empty() ? 1.0 : std::max(points_.back().t, 1.0);
    const double plotW = width - left - right;
    // The plot is 850 wide, so in an 1800 second run t = 900 lands at 80 + 425 = 505.
    auto X = [&](double t) { return left + plotW * t / tEnd; };

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<title>" + Escape(title) + "</title>\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + Num(left) + "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" + Escape(title) + "</text>\n";

    // The unlocks: a dashed line through every panel, the station's name above.
    s += "<g id=\"unlocks\" stroke=\"#999\" stroke-dasharray=\"3,3\">\n";
    for (const Unlock& u : unlocks_) {
        const double x = X(u.t);
        s += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(top - 6) + "\" x2=\"" + Num(x) + "\" y2=\"" +
             Num(top + count * (panel + gap) - gap) + "\"><title>" + Escape(u.station) + " at " + Num(u.t) +
             " s</title></line>\n";
    }
    // Unlocks close together share one label.
    s += "</g>\n<g id=\"unlock-names\" fill=\"#555\" font-size=\"10\">\n";
    for (size_t i = 0; i < unlocks_.size();) {
        const double x = X(unlocks_[i].t);
        std::string names = unlocks_[i].station;
        size_t j = i + 1;
        // Distance is measured from the group's first unlock, not the previous one: with x at 100,
        // 108 and 115, the second joins the label and the third starts a new one.
        for (; j < unlocks_.size() && X(unlocks_[j].t) - x < 12; ++j) names += ", " + unlocks_[j].station;
        s += "<text transform=\"translate(" + Num(x + 3) + "," + Num(top - 8) + ") rotate(-45)\">" + Escape(names) +
             "</text>\n";
        i = j;
    }
    s += "</g>\n";

    for (int k = 0; k < count; ++k) {
        const Series& se = series[k];
        const double y0 = top + k * (panel + gap);
        // Starting at 1 gives an empty or all-zero series a usable scale.
        double peak = 1;
        for (const Point& p : points_) peak = std::max(peak, p.*(se.value));
        const double step = std::max(1.0, NiceStep(peak, 4));  // every series counts whole things
        // The top is the peak rounded up to a whole step: a peak of 130 with step 50 gives 150.
        const double yTop = std::ceil(peak / step) * step;
        // SVG y grows downwards, so 0 sits on the panel's bottom edge and `yTop` on its upper
        // edge.
        auto Y = [&](double v) { return y0 + panel - panel * v / yTop; };
        s += "<g id=\"" + std::string(se.name) + "\">\n";
        s += "<text x=\"" + Num(left + 6) + "\" y=\"" + Num(y0 + 15) + "\" fill=\"" + se.color +
             "\" font-weight=\"bold\">" + se.name + "</text>\n";
        s += "<rect x=\"" + Num(left) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(plotW) + "\" height=\"" +
             Num(panel) + "\" fill=\"none\" stroke=\"#ccc\"/>\n";
        // The half step of slack keeps the top tick if adding steps drifts slightly past `yTop`.
        for (double v = 0; v <= yTop + step * 0.5; v += step) {
            char label[32];
            std::snprintf(label, sizeof label, "%g", v);
            s += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\" fill=\"#666\">" +
                 label + "</text>\n";
        }
        // Runs of one value need only their two ends.
        std::string path;
        for (size_t i = 0; i < points_.size(); ++i) {
            const double v = points_[i].*(se.value);
            // The first and last points are always kept. In 0, 0, 0, 5 only the second is dropped;
            // the third stays so the line is flat until the rise begins.
            const bool same = i > 0 && i + 1 < points_.size() && points_[i - 1].*(se.value) == v &&
                              points_[i + 1].*(se.value) == v;
            if (!same) path += (path.empty() ? "M" : " L") + Num(X(points_[i].t)) + "," + Num(Y(v));
        }
        if (!path.empty())
            s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + se.color + "\" stroke-width=\"1.5\"/>\n";
        s += "</g>\n";
    }
    // The time axis, in minutes of game time.
    const double axisY = top + count * (panel + gap) - gap;
    // A 30 minute run gives a raw step of 3, rounded up to 5, so the ticks run 0, 5, 10 up to 30.
    const double minutes = tEnd / 60.0, mStep = NiceStep(minutes, 10);
    s += "<g id=\"time\" fill=\"#666\" text-anchor=\"middle\">\n";
    for (double m = 0; m <= minutes + 1e-9; m += mStep) {
        char label[32];
        std::snprintf(label, sizeof label, "%g", m);
        s += "<text x=\"" + Num(X(m * 60)) + "\" y=\"" + Num(axisY + 16) + "\">" + label + "</text>\n";
    }
    s += "<text x=\"" + Num(left + plotW / 2) + "\" y=\"" + Num(axisY + 32) + "\">game time (minutes)</text>\n";
    s += "</g>\n</svg>\n";
    return s;
}

bool PacingChart::Write(const std::string& path, const std::string& title, std::string* error) const {
    return engine::Files::WriteAtomic(path, Svg(title), error);
}

}  // namespace bot
