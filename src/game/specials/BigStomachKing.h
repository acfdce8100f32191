#pragma once
// The big eater, kind 2 of the special orders. The counter makes it as its next new
// customer and moves it up its line like anybody else; at the head of the line it is
// given a whole free table (the first chair of a table nobody sits at, reserved so that
// nobody else is seated there), walks to it, turns, sits down and takes its 25-item order
// at the table. When the order ends it eats what it has been given at one item per second,
// with no tips, and leaves the table with the trash; timed out with nothing received it
// frees the table and walks out at once.
#include "engine/core/Routine.h"
#include "game/dining/DiningLinks.h"
#include "game/specials/OrderGuest.h"

namespace game {

class TableController;

class BigStomachKing : public OrderGuest, public IBigEater {
public:
    inline static engine::Ref<BigStomachKing> Instance;
    inline static ItemStack orderBurger;  // the delivered items; emptied onto the table

    bool isToTable = false;
    engine::Ref<engine::Transform> seat;
    engine::Ref<TableController> table;
    engine::Ref<engine::GameObject> liveBalloon;  // the waiting balloon over its head
    engine::Ref<engine::ParticleEffect> phoneAngryEffect;
    engine::Ref<engine::ParticleEffect> phoneHappyAngry;
    float smileCD = 0.f;

    static constexpr float kTurnTime = 0.5f;
    static constexpr float kServeStep = 0.05f;
    static constexpr float kPauseMin = 3.f;
    static constexpr float kPauseMax = 5.f;

    // IBigEater (the counter and the table).
    void SetNavagent(const engine::Vector3& target) override { OrderGuest::SetNavagent(target); }
    void MoveForward(const engine::Vector3& direction) override;
    void MoveToTable(engine::Transform* chair) override;
    void Leave() override;
    void CleanPeople() override;
    // Out of the counter's line (or its wait beside it), off a table it was walking to.
    void OrderDropped() override;

    void MoveToEndPos();
    // Turns to the seat and sits down.
    void Round();
    // Eats what it has: the items go onto the table, which eats them.
    void SeatDownTrigger();
    // Timed out with nothing to eat: the table is free again at once and it walks out.
    void TimeOverLeave();
    void ClosedCollider();
    void SetLiveBalloon(bool show);
    // Sits at `chair` straight away (an order restored after a scene load).
    void SitAt(engine::Transform* chair);

    ItemStack& OrderStack() override { return orderBurger; }
    void PlayAngry() override;
    void OrderPaid() override;
    void OrderTimedOut(int burgerNum) override;

    void Awake() override;
    void OnDestroy() override;
    void OnDespawn() override;
    void Describe(engine::Describer& d) override;

protected:
    void OnArrive() override;

private:
    // No longer the scene's big eater (destroyed, or back in the pool).
    void StopBeingTheBigEater();
    engine::Routine Rounds();
    engine::Routine Eat();
    engine::Routine ServeTable();
    void StandUp();
    void FindTable(engine::Transform* chair);

    engine::RoutineHandle eating_;
    engine::RoutineHandle serving_;
    bool orderEnded_ = false;  // the HUD has paid or timed out its order
};

}  // namespace game
