// The whole road of a customer through a small restaurant, played headless: the player is
// steered by the joystick only, the customers walk on the navigation mesh, and the money
// ends up in the save file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/dining/CostumerController.h"
#include "game/dining/CounterController.h"
#include "game/dining/DoorOpen.h"
#include "game/dining/TableController.h"
#include "game/kitchen/Machines.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/stations/MoneyArea.h"

namespace {

using namespace game;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float kFrame = 1.f / 60.f;

class DiningLoop : public ::testing::Test {
protected:
    testsupport::TempDataDir dir;
    engine::World world;

    CounterController* counter = nullptr;
    TableController* table = nullptr;
    BurgerMachineController* machine = nullptr;
    DoorOpen* door = nullptr;
    MoneyArea* counterPile = nullptr;
    MoneyArea* tablePile = nullptr;
    GameObject* player = nullptr;
    CarryItemCtrl* carry = nullptr;

    // What the piles were seen to hold when the player walked into them.
    int collected = 0;
    int lastCounterPile = 0, lastTablePile = 0;
    // Things seen over the whole run.
    bool doorOpened = false, doorOutOpened = false;
    std::vector<std::function<void()>> watchers;

    void SetUp() override {
        GameSession::Start(world, 11);
        engine::ObjectPool::Instance().SetTemplateLoader([](const std::string& p) { return engine::Prefabs::Load(p); });

        SaveData save;
        save.levelCount = 1;
        save.level1.levelId = 1;
        save.level1.saveNodes = std::vector<SaveNode>{{StageType::Counter, 1, 0},
                                                      {StageType::BurgerMachine1, 1, 0},
                                                      {StageType::Table1, 1, 0}};
        SaveData::WriteSaveData(save);

        LoadScene(std::string(SNACK_SOURCE_DIR) + "/tests/scenarios/dining/data/DiningLoop.json");
        world.Step(kFrame);  // the game manager restores the stations; the counter's timer starts

        counter = CounterController::Instance.get();
        table = world.FindObjectOfType<TableController>();
        machine = world.FindObjectOfType<BurgerMachineController>();
        door = world.FindObjectOfType<DoorOpen>();
        player = world.Find("Player");
        ASSERT_TRUE(counter && table && machine && door && player);
        carry = player->GetComponent<CarryItemCtrl>();
        counterPile = counter->moneyArea.get();
        tablePile = table->moneyArea.get();
        ASSERT_TRUE(carry && counterPile && tablePile);
    }

    void TearDown() override {
        engine::Joystick::Release();
        engine::ObjectPool::Instance().SetTemplateLoader(nullptr);
    }

    void LoadScene(const std::string& file) {
        std::string text, error;
        ASSERT_TRUE(engine::Assets::ReadText(file, text, error)) << error;
        nlohmann::json doc;
        ASSERT_TRUE(engine::ParseJsonText(text, file, doc, error)) << error;
        world.HoldLifecycle();
        engine::TreeBuilder builder(world, file, [this](const std::string& path, std::string& err) {
            return world.Get<engine::PrefabStore>().Load(path, err);
        });
        builder.BuildScene(doc, nullptr);
        builder.ResolveReferences();
        ASSERT_FALSE(builder.Failed()) << builder.Error();
        world.ReleaseLifecycle(builder.Tops());
    }

    void Frame() {
        world.Step(kFrame);
        doorOpened = doorOpened || door->animator->GetBool("Open");
        doorOutOpened = doorOutOpened || door->animator->GetBool("OutOpen");
        // A pile that went empty was collected: count what it showed the frame before.
        if (counterPile->moneyCount < lastCounterPile) collected += lastCounterPile - counterPile->moneyCount;
        if (tablePile->moneyCount < lastTablePile) collected += lastTablePile - tablePile->moneyCount;
        lastCounterPile = counterPile->moneyCount;
        lastTablePile = tablePile->moneyCount;
        for (auto& w : watchers) w();
    }

    // Frames until `done` holds, at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    Vector3 PlayerAt() const { return player->transform()->position(); }

    // Pushes the stick towards `target` until the player stands within `tolerance` of it,
    // then lets go. The camera's diagonal view turns the stick by -45 degrees, so the
    // stick points 45 degrees the other way.
    bool WalkTo(Vector3 target, float tolerance = 0.2f, float seconds = 20.f) {
        bool ok = RunUntil(
            [&] {
                Vector3 to = target - PlayerAt();
                to.y = 0.f;
                if (glm::length(to) < tolerance) return true;
                Vector3 stick = PlayerController::Rotate(glm::normalize(to), 45.0);
                engine::Joystick::Set({stick.x, stick.z});
                return false;
            },
            seconds);
        engine::Joystick::Release();
        return ok;
    }

    void Stand(float seconds) {
        engine::Joystick::Release();
        RunUntil([] { return false; }, seconds);
    }
};

TEST_F(DiningLoop, OneCustomersWholeRoad) {
    const Vector3 machineSpot{6.f, 0.f, -3.6f};
    const Vector3 sellingSpot{0.f, 0.f, 1.5f};

    // The first two customers made, watched over the whole run.
    Ref<CostumerController> first, second;
    watchers.push_back([&] {
        for (engine::Transform* t : counter->customerLine->children()) {
            auto* c = t->gameObject()->GetComponent<CostumerController>();
            if (!c) continue;
            if (!first && counter->total == 1) first = c;
            else if (!second && counter->total == 2 && c != first.get()) second = c;
        }
    });
    // Every item a customer receives is handed over while the player stands still on the spot.
    int firstHad = 0, secondHad = 0, handedWhileMoving = 0;
    watchers.push_back([&] {
        for (auto [who, had] : {std::pair{&first, &firstHad}, std::pair{&second, &secondHad}}) {
            if (!*who) continue;
            int now = (*who)->carryCount;
            if (now > *had && (engine::Joystick::Direction() != engine::Vector2(0.f) || !counter->isSelling))
                ++handedWhileMoving;
            if ((*who)->transform()->parent() == counter->customerLine.get()) *had = now;
            else *had = 1000;  // seated customers put their food down; no more receiving
        }
    });
    // The counter's pile grows only when a served customer has got its chair.
    int paidWithoutChair = 0, counterPaid = 0, pileBefore = 0;
    watchers.push_back([&] {
        if (counterPile->moneyCount > pileBefore) {
            counterPaid += counterPile->moneyCount - pileBefore;
            bool seated = false;
            for (auto* who : {&first, &second})
                if (*who && (*who)->seat && (*who)->transform()->parent() == (*who)->seat.get()) seated = true;
            if (!seated) ++paidWithoutChair;
        }
        pileBefore = counterPile->moneyCount;
    });

    // Fetch food and sell until both customers of the two-chair table sit.
    for (int trip = 0; trip < 6 && table->customerOnSeat < 2; ++trip) {
        if (counter->burgerCount < 2) {
            ASSERT_TRUE(WalkTo(machineSpot)) << "trip " << trip;
            ASSERT_TRUE(RunUntil([&] { return carry->carryCount == carry->MaxCount; }, 12.f)) << "trip " << trip;
            ASSERT_TRUE(WalkTo(sellingSpot)) << "trip " << trip;
        }
        RunUntil([&] { return table->customerOnSeat == 2 || (counter->burgerCount == 0 && counter->need > 0); }, 14.f);
    }
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(RunUntil([&] { return table->customerOnSeat == 2; }, 10.f));
    EXPECT_EQ(handedWhileMoving, 0);
    EXPECT_EQ(paidWithoutChair, 0);
    EXPECT_GT(counterPaid, 0);
    EXPECT_EQ(first->seat.get(), table->chairsPos[0].get());
    EXPECT_EQ(second->seat.get(), table->chairsPos[1].get());
    const int eaten = table->burgerNum;
    ASSERT_GE(eaten, 2);
    EXPECT_EQ(counterPaid, eaten * 5);

    // The meal: one item per 3 s, a tip each onto the table's pile.
    Vector3 firstBirth = first->birthPos, secondBirth = second->birthPos;
    EXPECT_LT(glm::distance(firstBirth, world.Find("BirthPos")->transform()->position()), 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return table->TrashCount() > 0; }, 3.f * static_cast<float>(eaten) + 1.f));
    const int tips = tablePile->moneyCount;
    EXPECT_GE(tips, eaten * 1);
    EXPECT_LT(tips, eaten * 3);
    EXPECT_EQ(table->TrashCount(), eaten);
    EXPECT_FALSE(table->isAvailable);

    // They walk out through the door and are gone at the point they were made.
    Vector3 firstLast = first->transform()->position(), secondLast = second->transform()->position();
    watchers.push_back([&] {
        if (first) firstLast = first->transform()->position();
        if (second) secondLast = second->transform()->position();
    });
    ASSERT_TRUE(RunUntil([&] { return !first && !second; }, 20.f));
    EXPECT_LT(glm::distance(firstLast, firstBirth), 0.5f);
    EXPECT_LT(glm::distance(secondLast, secondBirth), 0.5f);
    EXPECT_TRUE(doorOpened);
    EXPECT_TRUE(doorOutOpened);

    // The player clears the table into the trash box.
    ASSERT_TRUE(WalkTo({7.f, 0.f, 6.9f}));
    ASSERT_TRUE(RunUntil([&] { return table->TrashCount() == 0; }, 2.f));
    EXPECT_EQ(carry->itemType, ItemType::Trash);
    EXPECT_EQ(carry->carryCount, eaten);
    EXPECT_TRUE(table->isAvailable);
    ASSERT_TRUE(WalkTo({-5.f, 0.f, -2.f}, 0.4f));
    Stand(1.f);
    EXPECT_EQ(carry->carryCount, 0);
    EXPECT_EQ(engine::ObjectPool::Instance().ParkedCount("Prefabs/Trash"), static_cast<size_t>(eaten));

    // Both piles, and the money in the save file is what they showed.
    ASSERT_TRUE(WalkTo({7.f, 0.f, 4.4f}));
    ASSERT_TRUE(WalkTo({3.f, 0.f, 1.5f}));
    Stand(0.5f);
    EXPECT_EQ(tablePile->moneyCount, 0);
    EXPECT_EQ(counterPile->moneyCount, 0);
    EXPECT_GE(collected, counterPaid + tips);
    EXPECT_EQ(GameManager::instance->playerMoney, collected);

    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(SaveData::FilePath(), text));
    nlohmann::json saved = nlohmann::json::parse(text);
    EXPECT_EQ(saved.at("playerMoney").get<int>(), collected);
}

}  // namespace
