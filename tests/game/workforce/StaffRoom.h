#pragma once
// The staff test restaurant (data/StaffRoom.json) loaded the way a scene load does it, with
// a save file that sets the head count and the staff levels. GameManager's start restores
// it, which hires the staff through the staff office.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/physics/CharacterController.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"
#include "game/dining/CounterController.h"
#include "game/dining/TableController.h"
#include "game/dining/TrashBoxController.h"
#include "game/kitchen/Machines.h"
#include "game/player/CarryItemCtrl.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/workforce/StaffController.h"
#include "game/workforce/StaffManager.h"

namespace stafftest {

using namespace game;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.f / 60.f;

struct Levels {
    int employ = 0;
    int speed = 0;
    int capacity = 0;
};

struct StaffRoom {
    testsupport::TempDataDir dir;
    engine::World world;
    StaffManager* manager = nullptr;
    BurgerMachineController* machine = nullptr;
    CounterController* counter = nullptr;
    TableController* table = nullptr;
    TrashBoxController* trashBox = nullptr;
    GameObject* player = nullptr;
    CarryItemCtrl* playerCarry = nullptr;

    explicit StaffRoom(Levels levels = {}, int seed = 11) {
        GameSession::Start(world, static_cast<unsigned>(seed));

        SaveData save;
        save.levelCount = 1;
        save.level1.levelId = 1;
        save.level1.staffEmployLevel = levels.employ;
        save.level1.staffMoveSpeedLevel = levels.speed;
        save.level1.staffCapacityLevel = levels.capacity;
        SaveData::WriteSaveData(save);

        Load();
        Frame();  // the starts: GameManager restores, the staff walk in
        manager = StaffManager::instance.get();
        machine = world.Find("BurgerMachine")->GetComponent<BurgerMachineController>();
        counter = world.Find("Counter")->GetComponent<CounterController>();
        table = world.Find("Table")->GetComponent<TableController>();
        trashBox = world.Find("TrashBox")->GetComponent<TrashBoxController>();
        player = world.Find("Player");
        playerCarry = player->GetComponent<CarryItemCtrl>();
        counter->CancelInvoke("CreateCustomer");  // no customers: the staff have the floor
    }

    void Load() {
        std::string file = (std::filesystem::path(__FILE__).parent_path() / "data" / "StaffRoom.json").string();
        std::string text, error;
        ASSERT_TRUE(engine::Assets::ReadText(file, text, error)) << error;
        nlohmann::json doc;
        ASSERT_TRUE(engine::ParseJsonText(text, file, doc, error)) << error;
        auto& store = world.Get<engine::PrefabStore>();
        world.HoldLifecycle();
        engine::TreeBuilder builder(world, file,
                                    [&store](const std::string& path, std::string& e) { return store.Load(path, e); });
        builder.BuildScene(doc, nullptr);
        if (!builder.Failed()) builder.ResolveReferences();
        ASSERT_FALSE(builder.Failed()) << builder.Error();
        world.ReleaseLifecycle(builder.Tops());
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Run(float seconds) { world.Run(seconds, kFrame); }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    StaffController* Staff(size_t i) const { return manager->staffs.at(i).get(); }
    static CarryItemCtrl* Stack(StaffController* s) { return s->carryItemCtrl.get(); }
    static bool Sleeping(StaffController* s) { return s->sleepEffect && s->sleepEffect->activeSelf(); }
    static float Ground(const Vector3& a, const Vector3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    float DistanceTo(StaffController* s, const Transform* point) const {
        return Ground(s->transform()->position(), point->position());
    }

    // The machine, counter and trash box points, and the table itself as its own point.
    Transform* MachinePoint() const { return machine->aiTarget.get(); }
    Transform* CounterPoint() const { return counter->aiTarget.get(); }
    Transform* TrashPoint() const { return trashBox->aiTarget.get(); }
    Transform* TablePoint() const { return table->transform(); }

    // Quiets the machine: no more production and no more offers.
    void StopMachine() {
        machine->CancelInvoke("SetWork");
        machine->CancelInvoke("Produce");
    }
    void FillMachine(int n) {
        for (int i = 0; i < n; ++i) machine->Produce();
    }
    // The meal at the table is over: `pieces` of trash lie on it and it offers itself.
    void DirtyTable(int pieces) {
        table->burgerNum = pieces;
        table->ChairRotate();
        table->CreateTrash();
    }
    void PlayerTo(const Vector3& p) { player->transform()->SetPosition(p); }
};

}  // namespace stafftest
