/*
 * Builds a world holding one stage node with a machine of type M beneath it, and gives tests plain
 * pointers to the parts they check. The constructor wires every reference while the world holds
 * back waking, then releases it, so the machine has already joined its node when a test gets the
 * scene. Carriers start far outside the machine's trigger and are moved in or out by position
 * alone, so a hand-out needs the world to be stepped afterwards. Fill makes items directly and
 * needs no simulated time.
 */
#pragma once
// A food machine inside its stage node, built the way a scene load builds it (fields set
// before the components wake), with stand-ins for the staff registry, the counter, the
// packing table's intake point and the guide.
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/kitchen/Machines.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/stations/StationsLinks.h"
#include "game/player/CarryTestKit.h"
#include "game/stations/StageNode.h"
#include "support/GameFakes.h"

namespace game::testkit {

// Stands in for the counter and for the packing table's intake.
struct FakePoint : engine::Component, ICounterPoint, IPackageIntake {
    // Staff sent here are given the point's own transform, so a test can compare a navigation
    // target with transform() directly.
    engine::Transform* AiTarget() const override { return transform(); }
};

using testsupport::FakeGuide;

template <class M>
struct MachineScene : Scene {
    StageNode* node = nullptr;
    M* m = nullptr;
    engine::GameObject* sign = nullptr;
    engine::GameObject* fire = nullptr;
    engine::AudioSource* sound = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleEffect* effect = nullptr;
    // Filled for the burger machine only; for the other kinds it stays empty, so Badge() must not
    // be called on them.
    std::vector<UpState*> slots;

    explicit MachineScene(int nodeLevel = 1, int nodeLevels = 5) {
        // Must come before the first AddComponent, since the node's level and the machine's
        // references are set only further down.
        world.HoldLifecycle();
        auto* nodeGo = world.CreateGameObject("BurgerMachine1");
        node = nodeGo->template AddComponent<StageNode>();
        node->nodeLevels.resize(static_cast<size_t>(nodeLevels));
        node->maxLevel = nodeLevels;
        node->currentLevel = nodeLevel;
        auto* stage = world.CreateGameObject("Level1", nodeGo->transform());
        auto* go = world.CreateGameObject("Machine", stage->transform());
        auto* vol = go->template AddComponent<engine::BoxCollider>();
        vol->isTrigger = true;
        // Three units a side, so a carrier parked at x = 30 is well outside.
        vol->size = {3.f, 3.f, 3.f};
        m = go->template AddComponent<M>();
        sign = world.CreateGameObject("Max", go->transform());
        sign->transform()->SetLocalPosition({0.f, 2.5f, 0.f});  // over the machine, as in the scenes
        sign->SetActive(false);
        fire = world.CreateGameObject("Fire", go->transform());
        fire->SetActive(false);
        sound = go->template AddComponent<engine::AudioSource>();
        animator = go->template AddComponent<engine::Animator>();
        effect = world.CreateGameObject("LevelUp", go->transform())->template AddComponent<engine::ParticleEffect>();
        m->max.Reset(sign);
        m->fire.Reset(fire);
        m->fireSource.Reset(sound);
        m->animator.Reset(animator);
        m->levelUpEffect.Reset(effect);
        m->aiTarget.Reset(world.CreateGameObject("AiTarget", go->transform())->transform());
        // The anchor fields exist only on some kinds; if constexpr drops the body for the others,
        // so one template compiles for each kind.
        if constexpr (std::is_base_of_v<ColumnMachine, M>) {
            m->leftPos.Reset(world.CreateGameObject("Left", go->transform())->transform());
            m->rightPos.Reset(world.CreateGameObject("Right", go->transform())->transform());
        }
        if constexpr (std::is_same_v<M, PizzaMachineController>)
            m->pizzaPos.Reset(world.CreateGameObject("PizzaPos", go->transform())->transform());
        if constexpr (std::is_same_v<M, BurgerMachineController>) {
            auto* row = world.CreateGameObject("Badges", go->transform())->template AddComponent<SetState>();
            for (int s = 0; s < 2; ++s) {
                auto* slot = world.CreateGameObject("Slot", row->transform())->template AddComponent<UpState>();
                // Four badge objects per slot, in the index order that Badge() reports.
                for (int b = 0; b < 4; ++b) slot->state.emplace_back(world.CreateGameObject("b", slot->transform()));
                row->state.emplace_back(slot);
                slots.push_back(slot);
            }
            m->setState.Reset(row);
        }
        // Wakes the tree from its root, so this has to follow the last Reset above.
        world.ReleaseLifecycle({nodeGo});
    }

    // Badge shown per slot: index into Max, Money, Worker, Time; -1 none, -2 several.
    int Badge(int slot) const {
        // The first active badge replaces -1 with its index and a second turns that into -2, which
        // further ones leave alone: badges 0 and 3 together go -1, 0, -2.
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (slots[static_cast<size_t>(slot)]->state[static_cast<size_t>(i)]->activeSelf())
                shown = shown == -1 ? i : -2;
        return shown;
    }

    // A carrier with a body, standing away from the machine until Enter.
    Carrier MakeBodyCarrier(bool isPlayer, const std::string& name = "") {
        Carrier c = MakeCarrier(isPlayer, name);
        c.go->AddComponent<engine::CharacterController>();
        c.go->transform()->SetPosition({30.f, 0.f, 0.f});
        return c;
    }
    void Enter(Carrier& c) { c.go->transform()->SetPosition(m->transform()->position()); }
    void Leave(Carrier& c) { c.go->transform()->SetPosition({30.f, 0.f, 0.f}); }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) m->Produce();
    }
};

}  // namespace game::testkit
