#pragma once
// One dining table with a fixed number of chairs. The stage manager hands its chairs out
// in order; the customers sit down and put their food on it; once every chair is filled
// the table eats one item per `eatSpeed` seconds and pays a tip per item onto its own
// money pile. Then the customers leave, the chairs stand askew and one piece of trash per
// eaten item lies on the table, which offers itself to the staff and the robot. Whoever
// takes the last piece makes the table free again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/ItemStack.h"
#include "game/stations/StationsLinks.h"
#include "game/stations/MoneyArea.h"

namespace game {

class TableController : public engine::Component, public ITableSeats {
public:
    bool isAvailable = true;
    int customerNum = 0;     // chairs handed out
    int customerOnSeat = 0;  // customers seated
    int maxCustomerNum = 0;  // chairs of the table
    engine::Ref<engine::Transform> burgerPos;                 // base of the food pile
    std::vector<engine::Ref<engine::Transform>> chairs;       // the chair models
    std::vector<engine::Ref<engine::Transform>> chairsPos;    // seat points, in hand-out order
    std::vector<float> chairRotateY;                          // the turns given to `chairs`
    std::vector<engine::Ref<engine::Transform>> Pos;          // the places for trash
    ItemStack burgerStack;
    ItemStack trashStack;
    int burgerNum = 0;     // items when the meal started; also the trash made
    float eatSpeed = 3.f;  // seconds per eaten item; from the chair count where it is known
    engine::Ref<engine::Collider> tableCollider;  // the cleaning trigger
    engine::Ref<MoneyArea> moneyArea;

    static constexpr const char* kTrashKey = "Prefabs/Trash";
    static constexpr float kFoodStep = 0.3f;
    static constexpr float kFoodJump = 2.f;
    static constexpr float kFoodJumpTime = 0.5f;
    static constexpr float kBigEaterInterval = 1.f;
    static constexpr int kTrashPlaces = 3;

    // Seconds per item for a table of `chairs` chairs; `fallback` for other counts.
    static float EatSpeedFor(int chairs, float fallback);

    // ITableSeats (the stage manager).
    bool IsAvailable() const override { return isAvailable; }
    void SetAvailable(bool available) override { isAvailable = available; }
    int CustomerNum() const override { return customerNum; }
    engine::Transform* GetChair() override;
    int TrashCount() const override { return trashStack.Count(); }

    // Customers and the big eater.
    void PutFooOnTable(engine::GameObject* item);
    void SeatDown();
    void SpeicalCustomerSeatDown();
    void SpecialClear();
    void CreateTrash();
    void ChairRotate();
    void RecoverChair();

    bool Eating() const { return static_cast<bool>(meal_) && IsRunning(meal_); }

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    engine::Routine EatBurger();
    void StartMeal();
    void ClearTable();
    engine::GameObject* SeatedOn(size_t chair) const;

    engine::RoutineHandle meal_;
};

}  // namespace game
