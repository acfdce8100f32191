/*
 * Moves items on and off a carrier's hands and keeps the pile, its kind, its count and the
 * animator's "Carry" value in step. Items arrive through Carry, which checks kind and limit before
 * PushItem stacks them, and leave through Pop or, at a trash box, through Throw, which sends them
 * off one by one with ThrowOne. When the pile runs out, itemType returns to Nothing, which lets
 * the next Carry accept another kind; a staff member is then also put to sleep.
 */
#include "game/player/CarryItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/common/Settings.h"
#include "game/common/Tags.h"
#include "game/player/CarryMax.h"
#include "game/state/GameManager.h"
#include "game/ui/AudioManager.h"
#include "sdk/haptics/Haptics.h"

namespace game {

bool CarryItemCtrl::Carry(ItemType type, ItemStack& items) {
    if (items.Empty() || type == ItemType::Nothing) return false;
    // The first item fixes the kind, and with it the spacing and the limit checked for later
    // items; the limit is not checked for this first one.
    if (itemType == ItemType::Nothing) {
        itemType = type;
        switch (type) {
            case ItemType::Package:
                distance = Settings::packageDistance;
                MaxCount = max;
                break;
            case ItemType::Trash:
                distance = Settings::trashDistance;
                MaxCount = trashMax;
                break;
            default:
                distance = Settings::burgerDistance;
                MaxCount = max;
                break;
        }
    } else if (type != itemType || carryCount >= MaxCount) {
        return false;
    }
    StartCoroutine(PushItem(items.Pop()));
    return true;
}

engine::Routine CarryItemCtrl::PushItem(engine::Ref<engine::GameObject> item) {
    carry.Push(item.get());
    if (isPlayer) Feedback();
    if (item) item->transform()->SetParent(hand.get());
    // The count before this item sets its height: the first lands at 0, the third at 2 * distance.
    int c = carryCount;
    carryCount = c + 1;
    if (isPlayer && carryCount == MaxCount) ShowMax(true);
    SetCarryParam();
    if (item) {
        // Stops a tween still running on the item, so that two do not move it at once.
        engine::DOKill(item.get());
        engine::DOLocalJump(item->transform(), {0.f, distance * static_cast<float>(c), 0.f}, 5.f, 1, 0.5f);
    }
    co_await engine::Wait(0.5);
    // The item may have been destroyed during the wait, hence the safe reference and the second
    // check.
    if (item) item->transform()->SetRotation(transform()->rotation());
}

engine::GameObject* CarryItemCtrl::Pop() {
    if (carry.Empty()) {
        engine::Log::Error("CarryItemCtrl: Pop on an empty stack of " + gameObject()->name);
        return nullptr;
    }
    // Read before the pop, which changes the count.
    bool last = carry.Count() == 1;
    engine::GameObject* item = carry.Pop();
    if (isPlayer) {
        Feedback();
        ShowMax(false);
    }
    carryCount -= 1;
    if (last) {
        itemType = ItemType::Nothing;
        if (!isPlayer)
            if (IStaffMember* staff = Staff()) staff->SetSleep();
    }
    SetCarryParam();
    return item;
}

// Player at level 2: 3 * 2 + 2 = 8, and with the boost 8 * 1.8 = 14.4, cut to 14. Staff at level 2
// carry 3.
void CarryItemCtrl::UpdateMax() {
    GameManager* gm = GameManager::instance.get();
    if (isPlayer) {
        max = 3 * (gm ? gm->playerCapacityLevel : 0) + 2;
        if (isRewardCaPlayerCapacity) max = static_cast<int>(static_cast<float>(max) * 1.8f);
    } else {
        max = (gm ? gm->staffCapacityLevel : 0) + 1;
    }
    // A pile under the trash limit keeps it; otherwise the new limit applies at once to what is
    // being carried.
    if (MaxCount != trashMax) MaxCount = max;
}

IStaffMember* CarryItemCtrl::Staff() {
    if (!staffController && !isPlayer) staffController.FindOn(gameObject());
    return staffController.get();
}

void CarryItemCtrl::Start() {
    if (!isPlayer) Staff();
}

void CarryItemCtrl::OnTriggerEnter(engine::Collider& other) {
    if (!isPlayer || !other.CompareTag(Tags::TrashBox) || carryCount <= 0) return;
    // Up to 10 items leave 0.05 s apart; 20 items leave 0.025 s apart, so a larger pile still
    // takes about half a second. Throw reads speed on each round, so it is set first.
    speed = ThrowInterval(carryCount);
    ShowMax(false);
    StartCoroutine(Throw(other.transform()->position()));
}

void CarryItemCtrl::OnTriggerStay(engine::Collider& other) {
    if (isPlayer || !other.CompareTag(Tags::TrashBox)) return;
    IStaffMember* staff = Staff();
    if (!staff || !staff->CanCarry()) return;
    speed = ThrowInterval(carryCount);
    StartCoroutine(Throw(other.transform()->position()));
    // Stay can fire again while the staff member stands in the box; clearing the flag keeps those
    // calls from starting another Throw.
    staff->SetCanCarry(false);
}

// ThrowOne pops from the pile but leaves carryCount alone, so the count and the "Carry" value hold
// until the pile is empty and are then zeroed together.
engine::Routine CarryItemCtrl::Throw(engine::Vector3 target) {
    while (!carry.Empty()) {
        StartCoroutine(ThrowOne(target));
        co_await engine::Wait(speed);
    }
    itemType = ItemType::Nothing;
    carryCount = 0;
    SetCarryParam();
    if (!isPlayer)
        if (IStaffMember* staff = Staff()) staff->SetSleep();
}

engine::Routine CarryItemCtrl::ThrowOne(engine::Vector3 target) {
    if (carry.Empty()) co_return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->SoundPlay(6);
    engine::Ref<engine::GameObject> item = carry.Pop();
    if (!item) co_return;
    // Detached from the hand, the item flies to the box without following the carrier, and half a
    // second later goes back to the pool under its name.
    item->transform()->SetParent(nullptr);
    engine::DOKill(item.get());
    engine::DOJump(item->transform(), target, 5.f, 1, 0.5f);
    co_await engine::Wait(0.5);
    if (item) engine::ObjectPool::Instance().PushObj(item->name, item.get());
}

void CarryItemCtrl::Feedback() {
    AudioManager* audio = AudioManager::instance.get();
    if (audio && audio->isHaptic) sdk::Haptics::LightImpact();
    if (audio) audio->SoundPlay(4);
}

void CarryItemCtrl::SetCarryParam() {
    if (anim) anim->SetFloat("Carry", static_cast<float>(carryCount));
}

void CarryItemCtrl::ShowMax(bool show) {
    if (CarryMax* sign = CarryMax::instance.get()) sign->ShowMax(show);
}

void CarryItemCtrl::Describe(engine::Describer& d) {
    d("isPlayer", isPlayer)("hand", hand)("max", max)("trashMax", trashMax)("anim", anim)("speed", speed);
    // Running state, for the state dump.
    d.State("itemType", itemType)
        .State("carryCount", carryCount)("MaxCount", MaxCount)
        .State("isRewardCaPlayerCapacity", isRewardCaPlayerCapacity);
}

}  // namespace game
