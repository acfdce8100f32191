#pragma once
// A small dining room built in code for the counter, customer and table tests: economy
// values, a stage manager, a player, and builders for a counter and tables. The object
// pool hands out the real prefabs. Without a navigation floor customers stay where they
// are put (their agents find no path), so a test moves them by hand; with Floor() they
// walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMarkers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Prefabs.h"
#include "engine/visual/LabelVisual.h"
#include "game/dining/CostumerController.h"
#include "game/dining/CounterController.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/SellingAreaController.h"
#include "game/dining/TableController.h"
#include "game/dining/TrashBoxController.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/session/GameSession.h"
#include "game/state/StateLinks.h"
#include "game/registry/GameComponents.h"
#include "game/state/GameManager.h"
#include "game/state/TempDataDir.h"
#include "game/state/ValueTemplate.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageManager.h"
#include "support/GameFakes.h"

namespace diningtest {

using namespace game;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.f / 60.f;

using testsupport::FakeRegistry;

using testsupport::FakeStaff;

using testsupport::FakeRobot;

// The big eater: walks nowhere, records what it is told.
struct FakeBigEater : engine::Component, IBigEater {
    std::vector<Vector3> navs, forwards;
    Transform* chair = nullptr;
    int leaves = 0, cleaned = 0;
    void Awake() override { Presence<IBigEater>::Set(this); }
    void SetNavagent(const Vector3& t) override { navs.push_back(t); }
    void MoveForward(const Vector3& v) override { forwards.push_back(v); }
    void MoveToTable(Transform* c) override {
        chair = c;
        transform()->SetParent(c);
    }
    void Leave() override { ++leaves; }
    void CleanPeople() override {
        ++cleaned;
        world().Destroy(gameObject());
    }
};

// The special-order scheduler's side of the big eater.
struct FakeOrders : engine::Component, ISpecialOrders {
    bool due = false;
    int made = 0;
    void Awake() override { Presence<ISpecialOrders>::Set(this); }
    bool IsCreatBigStomachKing() const override { return due; }
    void SetCreatBigStomachKing(bool d) override { due = d; }
    GameObject* SpecialCustomer(Transform*) override {
        ++made;
        GameObject* go = world().CreateGameObject("BigStomachKing");
        go->AddComponent<FakeBigEater>();
        return go;
    }
};

struct Dining {
    testsupport::TempDataDir dir;
    engine::World world;
    GameManager* gm = nullptr;
    ValueTemplate* values = nullptr;
    StageManager* stages = nullptr;
    GameObject* player = nullptr;
    engine::CharacterController* playerBody = nullptr;
    engine::Animator* playerAnim = nullptr;
    CarryItemCtrl* playerCarry = nullptr;

    explicit Dining(int seed = 7) {
        GameSession::Start(world, static_cast<unsigned>(seed));
        engine::ObjectPool::Instance().SetTemplateLoader([](const std::string& path) { return engine::Prefabs::Load(path); });

        // Levels and money without a restore of its own.
        GameObject* state = world.CreateGameObject("GameState");
        state->SetActive(false);
        gm = state->AddComponent<GameManager>();
        GameManager::instance = gm;

        GameObject* managers = world.CreateGameObject("Managers");
        values = managers->AddComponent<ValueTemplate>();
        values->burgerPrice = 5;
        values->profitsLevelRatio = 2;
        values->vipBurgerPrice = 20;
        values->vipProfitsLevelRatio = 4;
        values->tipRandomMin = 1;
        values->tipRandomMax = 4;
        stages = managers->AddComponent<StageManager>();

        player = world.CreateGameObject("Player");
        player->tag = "Player";
        player->transform()->SetLocalPosition({0.f, 50.f, 0.f});  // away from every volume
        playerBody = player->AddComponent<engine::CharacterController>();
        playerAnim = player->AddComponent<engine::Animator>();
        GameObject* hand = world.CreateGameObject("Hand", player->transform());
        playerCarry = player->AddComponent<CarryItemCtrl>();
        playerCarry->isPlayer = true;
        playerCarry->hand.Reset(hand->transform());
        playerCarry->max = 60;
        auto* pc = player->AddComponent<PlayerController>();
        pc->anim.Reset(playerAnim);
    }
    ~Dining() {
        engine::Joystick::Release();
        engine::ObjectPool::Instance().SetTemplateLoader(nullptr);
        GameManager::instance.Reset();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Run(float seconds) { world.Run(seconds, kFrame); }

    GameObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3(0.f)) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(at);
        return go;
    }

    MoneyArea* Pile(const std::string& name, Transform* parent, Vector3 at) {
        GameObject* go = Child(name, parent, at);
        auto* pile = go->AddComponent<MoneyArea>();
        pile->moneyPos.Reset(go->transform());
        return pile;
    }

    // A counter at the origin facing +Z, its line running along -X from slot 0 at (0, 0, 2).
    // It is built with the lifecycle held, so it wakes with its fields set (and, having no
    // stage node, at level 1). Its creation timer is stopped unless `creates`.
    CounterController* MakeCounter(bool creates = false) {
        world.HoldLifecycle();
        GameObject* root = world.CreateGameObject("Counter");
        auto* trigger = root->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.f, 2.f, 2.f};
        auto* c = root->AddComponent<CounterController>();
        Transform* t = root->transform();
        c->burgerPos.Reset(Child("BurgerPos", t, {0.f, 1.f, 0.f})->transform());
        GameObject* line = Child("CustomerLine", t, {0.f, 0.f, 2.f});
        line->transform()->SetLocalRotation(engine::QuatEuler(0.f, -90.f, 0.f));  // forward = -X
        c->customerLine.Reset(line->transform());
        c->birthPos.Reset(Child("BirthPos", t, {-12.f, 0.f, 2.f})->transform());
        c->firstPos.Reset(Child("FirstPos", t, {-3.f, 0.f, 2.f})->transform());
        c->distanceBetweenCostumer = 1.2f;
        GameObject* spot = Child("SellingArea", t, {2.f, 0.f, 0.f});
        auto* spotTrigger = spot->AddComponent<engine::BoxCollider>();
        spotTrigger->isTrigger = true;
        spot->AddComponent<engine::Animator>();
        c->sellingArea.Reset(spot);
        GameObject* worker = Child("Worker", t, {0.f, 0.f, -1.f});
        worker->SetActive(false);
        c->worker.Reset(worker);
        c->workerAni.Reset(worker->AddComponent<engine::Animator>());
        GameObject* noSeat = Child("NoSeat", t, {0.f, 3.f, 0.f});
        noSeat->SetActive(false);
        c->NoSeat.Reset(noSeat);
        GameObject* bubble = Child("WantToEat", t, {0.f, 3.f, 2.f});
        bubble->SetActive(false);
        c->wantToEat.Reset(bubble);
        c->wantToEatText.Reset(Child("Number", bubble->transform())->AddComponent<engine::LabelVisual>());
        GameObject* maxIcon = Child("MaxIcon", t, {0.f, 3.f, 0.f});
        maxIcon->SetActive(false);
        c->maxIcon.Reset(maxIcon);
        c->moneyArea.Reset(Pile("CounterMoney", t, {3.f, 0.f, -2.f}));
        c->aiTarget.Reset(Child("AiTarget", t, {0.f, 0.f, -1.5f})->transform());
        c->lookAtPos.Reset(Child("LookAtPos", t, {2.f, 0.f, 1.f})->transform());
        world.ReleaseLifecycle({root});
        if (!creates) {
            world.Step(0.f);  // its Start starts the timer
            c->CancelInvoke("CreateCustomer");
        }
        return c;
    }

    // A table with `chairs` seat points around it, its money pile and three trash places.
    TableController* MakeTable(int chairs, Vector3 at, const std::string& name = "Table") {
        world.HoldLifecycle();
        GameObject* root = world.CreateGameObject(name);
        root->tag = "Table";
        root->transform()->SetLocalPosition(at);
        auto* trigger = root->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {3.f, 2.f, 3.f};
        auto* table = root->AddComponent<TableController>();
        Transform* t = root->transform();
        table->maxCustomerNum = chairs;
        table->burgerPos.Reset(Child("BurgerPos", t, {0.f, 1.f, 0.f})->transform());
        for (int i = 0; i < chairs; ++i) {
            float side = i % 2 == 0 ? -1.f : 1.f;
            float along = static_cast<float>(i / 2) * 1.2f;
            GameObject* chair = Child("Chair" + std::to_string(i), t, {side * 1.1f, 0.f, along});
            chair->transform()->SetLocalRotation(engine::QuatEuler(0.f, 10.f * static_cast<float>(i), 0.f));
            table->chairs.emplace_back(chair->transform());
            GameObject* seat = Child("Seat" + std::to_string(i), t, {side * 1.1f, 0.f, along});
            seat->transform()->SetLocalRotation(engine::QuatEuler(0.f, side < 0.f ? 90.f : -90.f, 0.f));
            table->chairsPos.emplace_back(seat->transform());
        }
        for (int k = 0; k < 3; ++k)
            table->Pos.emplace_back(Child("TrashPos" + std::to_string(k), t, {-0.3f + 0.3f * k, 1.f, 0.3f})->transform());
        table->moneyArea.Reset(Pile(name + "Money", t, {0.f, 0.f, -2.f}));
        world.ReleaseLifecycle({root});
        stages->UpdateTableList();
        return table;
    }

    // A walkable floor around the origin (the mesh is baked on the next frame).
    void Floor() {
        GameObject* floor = world.CreateGameObject("Floor");
        floor->AddComponent<engine::NavFloor>()->size = {40.f, 0.f, 40.f};
    }

    // A customer from the pool standing at `at` (created there, so that is its birthPos).
    CostumerController* Customer(Vector3 at, Transform* parent = nullptr, const char* key = "Prefabs/Customer") {
        GameObject* go = engine::ObjectPool::Instance().GetObj(key);
        go->transform()->SetPosition(at);
        if (parent) go->transform()->SetParent(parent);
        auto* c = go->GetComponent<CostumerController>();
        c->Create(at);
        return c;
    }

    // The player holds `n` burgers.
    void GiveFood(int n) {
        ItemStack pile;
        for (int i = 0; i < n; ++i) pile.Push(engine::ObjectPool::Instance().GetObj("Prefabs/Burger"));
        for (int i = 0; i < n; ++i) ASSERT_TRUE(playerCarry->Carry(ItemType::Burger, pile));
    }

    // The player drops everything it holds on the counter (one item per open gate).
    void DropAll(CounterController* c) {
        for (int guard = 0; guard < 2000 && playerCarry->carryCount > 0; ++guard) {
            c->OnTriggerStay(*playerBody);
            Frame();
        }
    }

    // The player stands still on the selling spot / walks off it.
    void StandOnSpot(CounterController* c) {
        c->sellingAreaController->OnTriggerEnter(*playerBody);
        c->sellingAreaController->OnTriggerStay(*playerBody);
    }
    void LeaveSpot(CounterController* c) { c->sellingAreaController->OnTriggerExit(*playerBody); }

    // The customer at the head of the counter's line steps up to slot 0.
    static void StepUp(CostumerController* c) { c->transform()->SetLocalPosition(Vector3(0.f)); }
};

}  // namespace diningtest
