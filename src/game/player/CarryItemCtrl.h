#pragma once
// The stack of items on a carrier's hands: the player's, or a staff member's (isPlayer
// false). It is the one protocol through which items change hands: a station that gives
// calls Carry with its own pile, a station that takes calls Pop, and the trash box empties
// the whole stack. It holds one kind of item at a time and knows its carrying limit.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/common/Presence.h"
#include "game/player/ItemStack.h"
#include "game/player/ItemType.h"
#include "game/player/PlayerLinks.h"

namespace engine {
class Collider;
}

namespace game {

class CarryItemCtrl : public engine::Component {
public:
    bool isPlayer = false;
    engine::Ref<engine::Transform> hand;  // items are stacked on it, as its children
    ItemStack carry;
    ItemType itemType = ItemType::Nothing;
    int carryCount = 0;
    int MaxCount = 0;      // the limit that applies now
    int max = 6;           // limit for food and packages, from the levels
    int trashMax = 999;    // limit for trash
    float distance = 0.f;  // spacing of the current kind
    engine::Ref<engine::Animator> anim;  // float "Carry" follows carryCount
    InterfaceRef<IStaffMember> staffController;  // the owner of a staff stack
    bool isRewardCaPlayerCapacity = false;       // the capacity boost is running
    float speed = 0.1f;  // seconds between two items thrown into the trash box

    // Takes the top item of `items` if this stack is empty, or holds `type` and is not
    // full. The first item of an empty stack is always taken.
    bool Carry(ItemType type, ItemStack& items);
    // Removes and returns the top item; the caller puts it in its place. nullptr (and an
    // error in the log) when the stack is empty.
    engine::GameObject* Pop();
    bool isMax() const { return carryCount == MaxCount; }
    ItemType GetItemType() const { return itemType; }
    // The limit from the upgrade levels (and the player's capacity boost).
    void UpdateMax();

    // The staff member owning this stack (found on the object when first needed).
    IStaffMember* Staff();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    // Interval between throws for a stack of `count` items.
    static float ThrowInterval(int count) { return count <= 10 ? 0.05f : 0.5f / static_cast<float>(count); }

private:
    engine::Routine PushItem(engine::Ref<engine::GameObject> item);
    engine::Routine Throw(engine::Vector3 target);
    engine::Routine ThrowOne(engine::Vector3 target);
    void Feedback();  // the player's haptic and sound 4
    void SetCarryParam();
    void ShowMax(bool show);
};

}  // namespace game
