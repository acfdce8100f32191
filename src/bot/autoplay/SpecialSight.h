#pragma once
// What the bot sees of a special order, as a player would: a special customer (or the big
// eater at its table) waiting for its 25 items in this restaurant, how many it has, and the
// collect button once the delivery panel offers it.
#include "bot/autoplay/Sight.h"

namespace engine {
class Button;
}

namespace bot {

struct SpecialSight {
    bool serving = false;  // an order of this restaurant runs and its customer takes food
    int delivered = 0;
    engine::Component* customer = nullptr;
    Spot spot;                         // the customer's trigger volume
    engine::Button* collect = nullptr;  // the plain collect button, while it is on screen

    static constexpr int kOrderSize = 25;
    bool WantsFood() const { return serving && delivered < kOrderSize; }

    static SpecialSight Read();
};

}  // namespace bot
