/*
 * Contact with a pad drives this code: a trigger callback with the joystick at rest opens the HUD
 * panel for the pad's kind, hands the HUD the pad and starts a delay. Later callbacks run that
 * delay down until the panel's close button appears. Leaving the trigger rearms the pad. A spot's
 * isActive is set by CreateItem and cleared when the pad's Close reaches back through father.
 */
#include "game/ads/BoostArea.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsLinks.h"

namespace game {

void BoostArea::Describe(engine::Describer& d) { d("adArea", adArea).State("isActive", isActive); }

// Entries of adArea get their kind from position alone, so the list must be in glove, money, shoes
// order. A shorter list leaves the last kinds out of the map, and entries past the third are
// ignored.
void BoostArea::Awake() {
    const AdAreaType order[] = {AdAreaType::Glove, AdAreaType::Money, AdAreaType::Shoes};
    for (size_t i = 0; i < adArea.size() && i < 3; ++i) adAreas[order[i]] = adArea[i];
}

void BoostArea::CreateItem(AdAreaType kind) {
    isActive = true;
    auto it = adAreas.find(kind);
    if (it != adAreas.end() && it->second) it->second->SetActive(true);
}

// Works from adArea rather than the map, so it does not depend on Awake having run. A pad with two
// trigger colliders adds two boxes; solid colliders add none.
std::vector<engine::Bounds> BoostArea::Footprint() const {
    std::vector<engine::Bounds> out;
    for (const auto& pad : adArea) {
        if (!pad) continue;
        for (engine::Collider* c : pad->GetComponents<engine::Collider>())
            if (c->isTrigger) out.push_back(c->bounds());
    }
    return out;
}

void AdArea::Describe(engine::Describer& d) {
    d("adAreaType", adAreaType)("effectText", effectText)("father", father)
        .State("canTrigger", canTrigger)
        .State("time", time);
}

void AdArea::Awake() {
    // A father that is already set wins; the parent is only the fallback.
    if (!father) {
        if (engine::Transform* parent = transform()->parent()) father.Reset(parent->gameObject()->GetComponent<BoostArea>());
    }
    engine::EventBus::Instance().AddListener(ShowTextEvent, this, [this] { ShowText(); });
}

void AdArea::Start() { ShowText(); }

void AdArea::ShowText() {
    if (!effectText) return;
    if (adAreaType == AdAreaType::Money) {
        UIManager* hud = ads_links::Hud();
        effectText->text = std::to_string(hud ? hud->AdsMoneyNum() : 0);
    } else {
        effectText->text = "180%";
    }
}

void AdArea::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    engine::Vector2 stick = engine::Joystick::Direction();
    // The squared length is compared, so the limit is a stick length of 0.00001. This return comes
    // before the delay too, so moving the stick pauses the count.
    if (stick.x * stick.x + stick.y * stick.y >= 1e-10f) return;
    UIManager* hud = ads_links::Hud();
    // Passes once per visit, as canTrigger stays false until the player leaves. The same callback
    // goes on to CountTime, so the delay starts shrinking at once.
    if (canTrigger) {
        time = kCloseButtonDelay;
        canTrigger = false;
        if (PlayerController* player = ads_links::Player()) player->isMove = false;
        if (hud) {
            hud->SetAdArea(this);
            auto open = [](const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Button>& close) {
                if (panel) panel->SetActive(true);
                if (close) close->gameObject()->SetActive(false);
            };
            switch (adAreaType) {
                case AdAreaType::Shoes: open(hud->boostSpeed, hud->closedSpeedBtn); break;
                case AdAreaType::Glove: open(hud->boostCapacity, hud->closedCapacityBtn); break;
                case AdAreaType::Money:
                    open(hud->boostMoney, hud->closedMoneyBtn);
                    hud->ShowMoneyNum();
                    break;
            }
        }
    }
    CountTime();
}

// The call that uses up the delay still returns, and the button comes with the next one: 0.01 left
// minus a 0.02 step gives -0.01, then the button shows.
void AdArea::CountTime() {
    if (time > 0.f) {
        time -= engine::Time::deltaTime();
        return;
    }
    UIManager* hud = ads_links::Hud();
    if (!hud) return;
    const engine::Ref<engine::Button>& close = adAreaType == AdAreaType::Money   ? hud->closedMoneyBtn
                                               : adAreaType == AdAreaType::Glove ? hud->closedCapacityBtn
                                                                                 : hud->closedSpeedBtn;
    if (close) close->gameObject()->SetActive(true);
}

// Only rearms the pad; time needs no reset here because the next opening sets it again.
void AdArea::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(Tags::Player)) canTrigger = true;
}

// The pad is hidden, not destroyed, so CreateItem can bring the same object out again.
void AdArea::Close() {
    gameObject()->SetActive(false);
    if (father) father->isActive = false;
}

}  // namespace game
