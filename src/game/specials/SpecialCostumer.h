#pragma once
// The special customer, kind 1 of the special orders: made at the scheduler's birthPos,
// walks to the waiting spot (`endPos`), takes up to 25 food items from the player there
// and holds them stacked in its hands, and walks back out when the HUD has paid its order
// or its time has run out. One exists at a time.
#include "game/specials/OrderGuest.h"

namespace game {

class SpecialCostumer : public OrderGuest {
public:
    inline static ItemStack orderBurger;  // the delivered items

    // Walks in to the scheduler's end position.
    void MoveToEndPos();

    ItemStack& OrderStack() override { return orderBurger; }
    void PlayAngry() override { Play(angryEffect); }
    void OrderPaid() override;
    void OrderTimedOut(int burgerNum) override;

    void Describe(engine::Describer& d) override { DescribeGuest(d); }

protected:
    void OnArrive() override;
};

}  // namespace game
