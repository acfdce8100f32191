#pragma once
// A food machine: produces one item every `time` seconds onto a small pile beside it, up
// to `MaxCount`; the player and staff members standing in its trigger volume take from
// the pile, one item per 0.05 s for everybody together. It is the station of a stage node,
// whose level sets its period and capacity, and it offers itself to the staff every 3 s.
//
// The four machines differ only in what they make and how their pile is stacked; each
// kind is one small class below this one.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/ItemStack.h"
#include "game/stations/StationsLinks.h"

namespace engine {
class Collider;
}

namespace game {

class StageNode;
class CarryItemCtrl;

class FoodMachine : public engine::Component, public INodeBase {
public:
    // What one kind of machine makes and how it stacks it.
    struct Kind {
        const char* poolKey;     // "Prefabs/Burger", ...
        float heightStep;        // vertical spacing on the pile
        bool guideHoldsPlayer;   // the guide's stopCarryItem keeps the player from taking
    };

    int level = 1;
    float time = 2.f;  // production period, seconds
    int Count = 0;     // items on the pile
    int MaxCount = 8;
    engine::Ref<engine::GameObject> max;  // the full sign, raised over the pile when it is taller
    float coolDown = 0.f;                 // hand-out gate: items go out only while exactly 0
    engine::Ref<engine::GameObject> burger;  // the item made last
    ItemStack burgerStack;
    engine::Ref<engine::Animator> animator;          // bool "On": working
    engine::Ref<engine::GameObject> fire;            // the working effect
    engine::Ref<engine::AudioSource> fireSource;     // the working sound
    engine::Ref<engine::Transform> aiTarget;         // where a staff member stands
    engine::Ref<StageNode> stageNode;
    engine::Ref<engine::ParticleSystem> levelUpEffect;

    static constexpr float kCoolDown = 0.05f;
    static constexpr float kOfferPeriod = 3.f;
    // How far the full sign stands above the top item of a pile that reaches past its place.
    static constexpr float kFullSignGap = 0.7f;

    // Production period and capacity of a level: 2 x 0.75^(level - 1) s, 6 x level + 2.
    static float TimeOfLevel(int level);
    static int MaxCountOfLevel(int level);

    void LevelUp(int i) override;
    void Produce();
    void SetWork();
    void Push(engine::GameObject* item);
    engine::Routine CoolDown();

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    const Kind& kind() const { return kind_; }
    bool FullShown() const { return fullShown_; }

protected:
    explicit FoodMachine(Kind kind) : kind_(kind) {}
    // Places a new item on the pile; `n` is Count before the item is counted.
    virtual void Place(engine::GameObject* item, int n) = 0;
    // An item was taken from the pile.
    virtual void OnTaken() {}
    // Runs at the end of LevelUp.
    virtual void AfterLevelUp() {}

private:
    void Taken();
    void SendOn(engine::GameObject* staffObject, CarryItemCtrl& carry);
    void ShowFull(bool full);
    // The full sign at its scene place, or, when the pile reaches past it, just over the top
    // item: it stays in sight above the pile it labels.
    void RaiseFullSign();

    Kind kind_;
    bool fullShown_ = false;
    engine::Vector3 fullSignPlace_{0.f};  // the full sign's scene place, under its parent
};

// Machines whose pile grows in pairs, alternating between a left and a right column.
class ColumnMachine : public FoodMachine {
public:
    engine::Ref<engine::Transform> leftPos;
    engine::Ref<engine::Transform> rightPos;
    bool isLeft = true;  // the column that receives the next item

    void Describe(engine::Describer& d) override;

protected:
    using FoodMachine::FoodMachine;
    void Place(engine::GameObject* item, int n) override;
    void OnTaken() override { isLeft = !isLeft; }
};

}  // namespace game
