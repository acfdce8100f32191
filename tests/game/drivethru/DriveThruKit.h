/*
 * Sets up stations at fixed spots in one world, so that a test can work them by placing a player
 * or staff member in a trigger volume and running frames. Each of the two station builders keeps
 * the station's object inactive while references are attached, switches it on, and runs one frame
 * before it returns. The small structs they return hold raw pointers into the kit's world together
 * with the spots to stand on, and are good only while the kit lives. Waiting is done in simulated
 * time, by stepping frames until a condition holds.
 */
#pragma once
// A drive-thru built in code for the packing-table and window tests, in the dining test
// room: a staff member, a recording staff registry, and builders for the packing table and
// the window under a stage node of a chosen level. The object pool hands out the real
// prefabs (pizzas, packages, cars).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Prefabs.h"
#include "engine/visual/LabelVisual.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/LaneTriggers.h"
#include "game/drivethru/PackagePick.h"
#include "game/drivethru/PackageTableController.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/registry/GameComponents.h"
#include "game/state/GameManager.h"
#include "game/state/StateLinks.h"
#include "game/state/TempDataDir.h"
#include "game/state/ValueTemplate.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/DiningFixture.h"

namespace drivetest {

using namespace game;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

using diningtest::kFrame;

using diningtest::FakeRegistry;
using diningtest::FakeStaff;

// The guide's camera showcase.
struct FakeShowcase : engine::Component, ICameraShowcase {
    // Targets in the order they were requested; no camera moves.
    std::vector<GameObject*> shown;
    // Registers this object as the showcase that code finds through the interface, so it has to be
    // added to a world object and wake before it is looked up.
    void Awake() override { Presence<ICameraShowcase>::Set(this); }
    void MoveCameraSoon(GameObject* target) override { shown.push_back(target); }
};

// The dining test room (a player, economy values) with the car prices and a recording
// staff registry.
struct Kit : diningtest::Dining {
    FakeRegistry* registry = nullptr;

    explicit Kit(int seed = 5) : Dining(seed) {
        // The four numbers all differ, so a price worked out from the wrong base or ratio does not
        // pass by chance.
        values->carBasePrice = 20;
        values->carLevelRatio = 4;
        values->vipCarBasePrice = 50;
        values->vipCarLevelRatio = 10;
        // Sits on the same object as the economy values and belongs to the world; the kit keeps
        // just a pointer.
        registry = values->gameObject()->AddComponent<FakeRegistry>();
    }

    template <class F>
    bool RunUntil(F done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // test after the loop catches a change made by the last frame, and with zero seconds it is
        // the only one.
        for (float t = 0.f; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // The default centre lifts the box by one unit, so a volume two units high reaches from the
    // floor at 0 up to 2.
    static void Trigger(GameObject* go, Vector3 size, Vector3 center = Vector3(0.f, 1.f, 0.f)) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        box->center = center;
    }
    // A stage node at `at` whose station is told `level`.
    StageNode* Node(const std::string& name, int level, Vector3 at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetLocalPosition(at);
        auto* node = go->AddComponent<StageNode>();
        // The list has as many entries as the highest level, and the two must be changed together.
        // The level is written straight in, with no upgrade played.
        node->nodeLevels.resize(5);
        node->maxLevel = 5;
        node->currentLevel = level;
        return node;
    }

    // n items from the pool under `key`, as a station's pile.
    ItemStack Items(const std::string& key, int n) {
        ItemStack s;
        for (int i = 0; i < n; ++i) s.Push(engine::ObjectPool::Instance().GetObj(key));
        return s;
    }
    // The player holds n items of `type`.
    void PlayerHolds(ItemType type, int n) {
        // A type other than trash or package is filled with pizzas, whatever type the caller
        // names. The loop ends when the pile is empty, so each call to Carry has to take something
        // from it.
        ItemStack s = Items(type == ItemType::Trash ? "Prefabs/Trash"
                            : type == ItemType::Package ? "Prefabs/PizzaPackage" : "Prefabs/Pizza", n);
        while (!s.Empty()) playerCarry->Carry(type, s);
    }

    // A staff member at `at`, ready, carrying at most `max`.
    FakeStaff* Staff(Vector3 at, int max = 3) {
        GameObject* go = world.CreateGameObject("Staff");
        go->tag = "Worker";
        go->transform()->SetLocalPosition(at);
        // Kinematic and free of gravity, so the staff member stays at its spot instead of falling
        // or being pushed away.
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        auto* staff = go->AddComponent<FakeStaff>();
        GameObject* hand = Child("Hand", go->transform(), {0.f, 1.1f, 0.4f});
        auto* carry = go->AddComponent<CarryItemCtrl>();
        carry->hand.Reset(hand->transform());
        // The limit is set directly here, so a test can choose a small load without going through
        // staff upgrades.
        carry->max = max;
        return staff;
    }
    // Starts from the component's game object, so a pointer to the staff fake is enough to reach
    // the stack beside it.
    static CarryItemCtrl* Carry(engine::Component* c) { return c->gameObject()->GetComponent<CarryItemCtrl>(); }

    // The packing table at the origin under a node of `level`: the intake point at
    // (-3, 0, -3), the pick-up point at (3, 0, -3), the table's own volume at (0, 0, 3).
    struct Table {
        StageNode* node = nullptr;
        PackageTableController* table = nullptr;
        PackagePick* intake = nullptr;
        PackagePick* pickUp = nullptr;
        engine::Animator* packer = nullptr;
        Vector3 intakeSpot{-3.f, 0.f, -3.f}, pickUpSpot{3.f, 0.f, -3.f}, tableSpot{0.f, 0.f, 3.f};
    };
    Table PackingTable(int level) {
        Table t;
        t.node = Node("Package", level, {0.f, 0.f, 0.f});
        GameObject* go = world.CreateGameObject("Table", t.node->transform());
        // Switched off until the references, piles and points below exist, so the table does not
        // start half wired.
        go->SetActive(false);
        // The centre is moved 3 along z to match tableSpot, which gives a volume from z 2 to 4.
        // The intake and pick-up volumes span z -4 to -2 on opposite sides of x, so standing at
        // one spot touches only one of the three.
        Trigger(go, {2.f, 2.f, 2.f}, {0.f, 1.f, 3.f});
        auto* table = go->AddComponent<PackageTableController>();
        GameObject* packingPos = Child("PackingPos", go->transform(), {0.f, 1.f, 0.f});
        // Four places stacked upwards, at 0.06, 0.14, 0.22 and 0.30 above the packing position.
        for (int k = 0; k < 4; ++k)
            table->foodPos.emplace_back(Child("Food" + std::to_string(k), packingPos->transform(),
                                              {0.f, 0.06f + 0.08f * k, 0.f})->transform());
        table->packingPos.Reset(packingPos->transform());
        table->burgerPos.Reset(Child("IntakePile", go->transform(), {-1.f, 1.f, 0.f})->transform());
        table->packagePos.Reset(Child("PickupPile", go->transform(), {1.f, 1.f, 0.f})->transform());
        GameObject* packer = Child("Packer", go->transform(), {0.f, 0.f, 1.f});
        // The packer starts hidden, so a test can tell whether the table's level brings it out.
        packer->SetActive(false);
        t.packer = packer->AddComponent<engine::Animator>();
        table->packWorker.Reset(packer);
        GameObject* ring = Child("Ring", go->transform());
        ring->AddComponent<engine::Animator>();
        table->bottomRound.Reset(ring);
        table->maxBurger.Reset(Child("IntakeMax", go->transform()));
        table->maxPackage.Reset(Child("PickupMax", go->transform()));
        // The two points are built alike and no field here says which is which; the object's name
        // is what sets the storage point apart.
        for (const char* name : {PackagePick::kStorageName, "PackageTablePickup"}) {
            // Wrapped in a string so that the names are compared by their text and not by the
            // address of the literal.
            bool storage = std::string(name) == PackagePick::kStorageName;
            GameObject* point = Child(name, go->transform(), storage ? t.intakeSpot : t.pickUpSpot);
            Trigger(point, {2.f, 2.f, 2.f});
            auto* pick = point->AddComponent<PackagePick>();
            pick->aiTarget.Reset(point->transform());
            (storage ? t.intake : t.pickUp) = pick;
        }
        // Switching on comes last, and the frame after it lets the table begin before a test looks
        // at it.
        go->SetActive(true);
        t.table = table;
        Frame();
        return t;
    }

    // The drive-thru under a node of `level`: the window's volume at (-5, 0, 0), its money
    // pile at (-5, 0, -4); the lane runs along +z from (0, 0, -20) past the stop at the
    // origin to its end at (0, 0, 20).
    struct Window {
        StageNode* node = nullptr;
        DriveCarCounterController* window = nullptr;
        MoneyArea* pile = nullptr;
        engine::Animator* clerk = nullptr;
        Vector3 spot{-5.f, 0.f, 0.f};
    };
    Window DriveThru(int level) {
        Window w;
        w.node = Node("DriveCar", level, {0.f, 0.f, 0.f});
        GameObject* go = world.CreateGameObject("Window", w.node->transform());
        // The node stands at the origin, so this local offset is also the world position that
        // tests move the player to.
        go->transform()->SetLocalPosition(w.spot);
        go->SetActive(false);
        Trigger(go, {2.f, 2.f, 2.f});
        auto* window = go->AddComponent<DriveCarCounterController>();
        window->stageNode.Reset(w.node);
        window->aiTarget.Reset(go->transform());
        window->sellPackagePos.Reset(Child("Shelf", go->transform(), {1.f, 1.f, 0.f})->transform());
        window->lookAtPos.Reset(Child("LookAt", go->transform())->transform());
        // A quarter turn about the vertical points forward along +x, from the window at x = -5
        // towards the lane at x = 0.
        window->lookAtPos->SetRotation(engine::QuatEuler(0.f, 90.f, 0.f));
        GameObject* clerk = Child("Clerk", go->transform());
        clerk->SetActive(false);
        w.clerk = clerk->AddComponent<engine::Animator>();
        window->sellWorker.Reset(clerk);
        window->maxIcon.Reset(Child("ShelfMax", go->transform()));
        // Hung on the node and not on the window, so its offset counts from the lane and puts it 3
        // units above the stopping place.
        GameObject* bubble = Child("Bubble", w.node->transform(), {0.f, 3.f, 0.f});
        window->wantToEat.Reset(bubble);
        window->textNum.Reset(bubble->AddComponent<engine::LabelVisual>());
        w.pile = Pile("MoneyPile", w.node->transform(), {-5.f, 0.f, -4.f});
        window->moneyArea.Reset(w.pile);
        window->carsLine.Reset(Child("CarsLine", w.node->transform())->transform());
        window->finishCarLine.Reset(Child("FinishCarLine", w.node->transform())->transform());
        window->carCreatPos.Reset(Child("Birth", w.node->transform(), {0.f, 0.f, -20.f})->transform());
        GameObject* stop = Child("Stop", w.node->transform());
        // Thin along the lane, from z -0.3 to 0.3, so a car sets it off close to the stop and not
        // well before it.
        Trigger(stop, {2.f, 2.f, 0.6f});
        stop->AddComponent<CarStopTrigger>();
        window->carStopPos.Reset(stop->transform());
        GameObject* end = Child("End", w.node->transform(), {0.f, 0.f, 20.f});
        // Covers z 19.5 to 20.5 at the lane's end and is wider than the stop's volume, 4 units
        // against 2.
        Trigger(end, {4.f, 2.f, 1.f});
        end->AddComponent<CarEndTrigger>();
        go->SetActive(true);
        w.window = window;
        Frame();
        return w;
    }
    // `n` packages on the window's shelf, put there by the player.
    void Shelve(const Window& w, int n) {
        // The player needs empty hands before this call, since the wait below looks for a carry
        // count of zero. Afterwards the player is still standing at the window.
        PlayerHolds(ItemType::Package, n);
        PlayerTo(w.spot);
        // Allows 0.2 seconds a package plus half a second, so five packages get 1.5 seconds. The
        // result is not passed on, so a test that depends on a full shelf has to check it.
        RunUntil([&] { return playerCarry->carryCount == 0; }, 0.2f * static_cast<float>(n) + 0.5f);
    }

    // Moves the transform alone; the stations notice the player in the frames that follow.
    void PlayerTo(const Vector3& p) { player->transform()->SetPosition(p); }
    // Fifty units up is far above the volumes built here, which reach no higher than 2.
    void PlayerAway() { PlayerTo({0.f, 50.f, 0.f}); }
};

}  // namespace drivetest
