#pragma once
// One level step of a stage node: its price and the scene objects it shows.
#include <cstdint>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"

namespace game {

struct NodeLevel {
    uint32_t level = 0;   // a label for the scene's author; the logic ignores it
    int needMoney = 0;    // negative: bought by watching a rewarded advertisement
    engine::Ref<engine::GameObject> posStage;  // shown from this step on

    void Describe(engine::Describer& d) {
        int l = static_cast<int>(level);
        d("level", l)("needMoney", needMoney)("posStage", posStage);
        level = static_cast<uint32_t>(l);
    }
};

}  // namespace game
