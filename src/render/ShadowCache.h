#pragma once
// Casters that stand still, kept in a depth map of their own between frames.
//
// Most of what casts a shadow in a restaurant stands still: walls, stations, tables, trees.
// Those are drawn once into a kept map; a frame's shadow map is then a copy of that map with
// the few casters that moved drawn over it. A depth map holds the nearest depth of whatever
// is drawn into it, in any order, so this is the very map that drawing every caster gives.
//
// The kept map stays good while the light's matrix is bit for bit the same and every caster
// in it is still there, unmoved. Otherwise it is drawn again from the casters that have
// stood still for kStillFrames frames or more (a caster is known by its shape and placement).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "render/Batches.h"

namespace render {

class ShadowCache {
public:
    static constexpr uint64_t kStillFrames = 10;

    struct Frame {
        bool rebuild = false;  // draw the kept map again, from the first `kept` of each shadow draw
        bool use = false;      // copy the kept map into the shadow map before drawing the rest
        // Per draw of the plan (0 for the other passes): how many of its first instances the
        // kept map holds; the rest are drawn over the copy.
        std::vector<size_t> kept;
        size_t keptInstances = 0;  // in all shadow draws
    };

    // Looks at this frame's shadow draws and reorders the instances of each one so that
    // those in the kept map come first. Only the order within a shadow draw changes.
    const Frame& Plan(BatchPlan& plan, const glm::mat4& lightViewProj);

    // The kept map's contents are gone (the device's maps were made anew, or a frame was
    // drawn without it): the next frame starts afresh.
    void Forget();

private:
    static uint64_t KeyOf(const BatchDraw& draw, const engine::ShapeInstance& instance);

    struct Caster {
        uint64_t key;
        uint64_t since;  // the frame since which it has stood there
    };
    Frame frame_;
    uint64_t frameNumber_ = 0;
    std::vector<uint64_t> keys_;    // per instance of the plan (shadow draws only)
    std::vector<Caster> current_;   // this frame's casters, by key
    std::vector<Caster> previous_;  // the last frame's, by key
    std::vector<uint64_t> kept_;    // what the kept map holds, sorted
    glm::mat4 light_{0.f};            // the light the kept map was drawn with
    bool built_ = false;
};

}  // namespace render
