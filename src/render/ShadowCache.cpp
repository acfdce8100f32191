#include "render/ShadowCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace render {

uint64_t ShadowCache::KeyOf(const BatchDraw& draw, const engine::ShapeInstance& instance) {
    // FNV-1a over what decides a caster's depth: its mesh and its placement (not its colour).
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    const int mesh[3] = {static_cast<int>(draw.shape), static_cast<int>(draw.detail), draw.mirrored ? 1 : 0};
    mix(mesh, sizeof(mesh));
    mix(&instance.model, sizeof(instance.model));
    return h;
}

const ShadowCache::Frame& ShadowCache::Plan(BatchPlan& plan, const glm::mat4& lightViewProj) {
    frame_.rebuild = frame_.use = false;
    frame_.kept.assign(plan.draws.size(), 0);
    frame_.keptInstances = 0;

    ++frameNumber_;
    keys_.assign(plan.instances.size(), 0);
    current_.clear();
    for (const BatchDraw& d : plan.draws) {
        if (d.pass != Pass::Shadow) continue;
        for (size_t i = d.first; i < d.first + d.count; ++i) {
            keys_[i] = KeyOf(d, plan.instances[i]);
            current_.push_back({keys_[i], frameNumber_});
        }
    }
    auto byKey = [](const Caster& a, const Caster& b) { return a.key < b.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Caster& a, const Caster& b) { return a.key == b.key; }),
                   current_.end());
    // How long each has stood where it is: since it was first seen there, in an unbroken run.
    for (Caster& c : current_) {
        auto it = std::lower_bound(previous_.begin(), previous_.end(), c, byKey);
        if (it != previous_.end() && it->key == c.key) c.since = it->since;
    }

    const bool sameLight = built_ && std::memcmp(&light_, &lightViewProj, sizeof(light_)) == 0;
    bool intact = sameLight;
    for (size_t i = 0, j = 0; intact && i < kept_.size(); ++i) {
        while (j < current_.size() && current_[j].key < kept_[i]) ++j;
        intact = j < current_.size() && current_[j].key == kept_[i];
    }
    if (!intact) {
        // Drawn again from what has stood still for a while: what has only just stopped
        // (a walker between steps) would soon spoil it again.
        kept_.clear();
        for (const Caster& c : current_)
            if (frameNumber_ - c.since >= kStillFrames) kept_.push_back(c.key);
        built_ = !kept_.empty();
        light_ = lightViewProj;
        frame_.rebuild = built_;
    }
    frame_.use = built_;
    if (built_) {
        for (size_t di = 0; di < plan.draws.size(); ++di) {
            const BatchDraw& d = plan.draws[di];
            if (d.pass != Pass::Shadow) continue;
            // The kept ones to the front; the order within a draw does not change its depth.
            size_t lo = d.first, hi = d.first + d.count;
            while (lo < hi) {
                if (std::binary_search(kept_.begin(), kept_.end(), keys_[lo])) {
                    ++lo;
                } else {
                    --hi;
                    std::swap(plan.instances[lo], plan.instances[hi]);
                    std::swap(keys_[lo], keys_[hi]);
                }
            }
            frame_.kept[di] = lo - d.first;
            frame_.keptInstances += lo - d.first;
        }
    }
    std::swap(previous_, current_);
    return frame_;
}

void ShadowCache::Forget() {
    built_ = false;
    kept_.clear();
}

}  // namespace render
