#pragma once
// The special-order scheduler of a restaurant. A special order is one order of 25 food
// items by a special customer, with 300 s to deliver once the customer has taken its place.
// Kind 1 is the special customer (SpecialCostumer), who walks to a fixed waiting spot;
// kind 2 is the big eater (BigStomachKing), whom the counter sends through its line and
// who then takes a whole table. 240 s after an order ends the next one comes, its kind
// drawn at random.
//
// All of its state is in the special-order preference keys, shared by every restaurant:
// an order belongs to the restaurant that made it ("CreatLevel"); its customer is made
// only there, while its delivery countdown (run by the HUD's DeliveryPanel) goes on
// wherever the player is. Coming back to that restaurant restores the customer at its
// place with what it has been given.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/dining/DiningLinks.h"
#include "game/ui/UiLinks.h"

namespace game {

class OrderGuest;

class SpecialOrderController : public engine::Component, public ISpecialOrders, public ISpecialOrderScene {
public:
    inline static engine::Ref<SpecialOrderController> Instance;

    std::vector<engine::Ref<engine::GameObject>> specialCostumers;  // [0] special customer, [1] big eater
    engine::Ref<engine::GameObject> specialCostumer;  // the customer made last
    engine::Ref<engine::Transform> endPos;            // the special customer's waiting spot
    engine::Ref<engine::Transform> bigKingEndTable;   // the big eater's chair
    engine::Ref<engine::Transform> birthPos;          // where customers come from and go back to
    engine::Ref<engine::GameObject> headTip;          // the order panel over the customer's head
    float creatTime = 0.f;
    int creatLevel = 0;
    bool isCreat = false;
    bool canCreat = false;
    bool isCreatBigStomachKing = false;
    int num = 1;

    static constexpr float kDeliveryTime = 300.f;
    static constexpr float kRestoreDelay = 0.1f;
    static constexpr float kRetryChair = 1.f;
    static constexpr int kOrderSize = 25;

    // "SpecialOrderType" as a kind 1 or 2 (a damaged store may hold anything).
    static int OrderKind();
    // "BurgerNum" within 0..25.
    static int DeliveredCount();
    static int CurrentLevel();

    // The big eater's chair, remembered here and in SpecialCoustomerData.
    void SetEndPos(engine::Transform* chair);
    // Where the order's customer stands: `endPos` for kind 1, `bigKingEndTable` for kind 2.
    engine::Transform* SetEndPos() const;
    // A copy of the current kind's customer at `creatPos` (the counter makes the big eater so).
    engine::GameObject* SpecialCustomer(engine::Transform* creatPos) override;
    // A new order (the countdown has run out).
    void CreatSpecialCostumer();
    // The open order of this restaurant after a scene load: its customer at its place.
    void CreatFirstOrder();
    // The watchdog has dropped the open order. Its customer, if it is still on its way to
    // its place (in the counter's line, waiting for a table, walking in), goes with it;
    // one that is being served keeps its order until it is paid or runs out.
    void OrderDropped();
    void SetHeadTip() override;
    // Draws the next order's kind, 1 or 2, into "SpecialOrderType".
    std::string Num();
    float GetCreatTime() const;
    void SetCreatTime(float seconds);

    // ISpecialOrders (the counter).
    bool IsCreatBigStomachKing() const override { return isCreatBigStomachKing; }
    void SetCreatBigStomachKing(bool due) override { isCreatBigStomachKing = due; }
    // ISpecialOrderScene (the HUD).
    bool CustomerAtPlace() const override;
    ISpecialGuest* SpecialCostumerGuest() override;
    ISpecialGuest* BigEaterGuest() override;
    bool CanCreat() const override { return canCreat; }
    bool IsCreat() const override { return isCreat; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    engine::GameObject* Template(int kind) const;
    // Builds the restored customer; false while a kind-2 order finds no free table.
    bool RestoreCustomer(int kind);
    void RebuildItems(OrderGuest& guest);

    bool restoreDue_ = false;  // an order was open when the scene came up
};

}  // namespace game
