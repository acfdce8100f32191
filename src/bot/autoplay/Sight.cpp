#include "bot/autoplay/Sight.h"

#include <type_traits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/dining/CounterController.h"
#include "game/dining/TableController.h"
#include "game/dining/TrashBoxController.h"
#include "game/kitchen/FoodMachine.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/stations/Area.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"

namespace bot {

namespace {

const engine::Collider* TriggerOn(const engine::GameObject* go) {
    if (!go) return nullptr;
    for (engine::Collider* c : go->GetComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return c;
    return nullptr;
}

}  // namespace

bool Spot::Holds(const engine::Vector3& p, float margin) const {
    if (!valid) return false;
    engine::Vector3 lo = zone.min(), hi = zone.max();
    return p.x > lo.x + margin && p.x < hi.x - margin && p.z > lo.z + margin && p.z < hi.z - margin;
}

Spot SpotOf(const engine::Collider* collider, const engine::Vector3& headFor) {
    Spot s;
    s.position = headFor;
    if (!collider) return s;
    s.zone = collider->bounds();
    s.valid = true;
    return s;
}

Sight Sight::ReadPlayer() {
    Sight v;
    v.player = game::PlayerController::instance.get();
    if (!v.player) return v;
    v.me = v.player->transform()->position();
    v.carry = v.player->carryItemCtrl ? v.player->carryItemCtrl.get() : v.player->GetComponent<game::CarryItemCtrl>();
    if (game::GameManager* gm = game::GameManager::instance.get()) v.money = gm->playerMoney;
    return v;
}

void SceneIndex::Update(engine::World& world, double now) {
    constexpr double kMaxAge = 30.0;
    engine::SceneManager* scenes = world.Find<engine::SceneManager>();
    const int scene = scenes ? scenes->Active().id : 0;
    if (scene == sceneId_ && now - builtAt_ < kMaxAge) return;
    sceneId_ = scene;
    builtAt_ = now;
    auto fill = [&](auto& list, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        list.clear();
        for (T* c : world.FindObjectsOfType<T>(true)) list.emplace_back(c);
    };
    fill(pads, static_cast<game::Area*>(nullptr));
    fill(piles, static_cast<game::MoneyArea*>(nullptr));
    fill(machines, static_cast<game::FoodMachine*>(nullptr));
    fill(tables, static_cast<game::TableController*>(nullptr));
}

namespace {

// The entries of `list` whose objects are shown now.
template <class T>
std::vector<T*> Shown(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> out;
    for (const engine::Ref<T>& r : list)
        if (T* c = r.get(); c && c->gameObject()->activeInHierarchy() && c->enabled()) out.push_back(c);
    return out;
}

}  // namespace

Sight Sight::Read(engine::World& world, const SceneIndex& index) {
    (void)world;
    Sight v = ReadPlayer();
    if (!v.player) return v;

    for (game::Area* pad : Shown(index.pads)) {
        game::StageNode* node = pad->stageNode.get();
        if (!node || pad->isAdsUnlock || node->currentMoney <= 0) continue;
        if (node->currentLevel >= node->maxLevel) continue;
        PadSight p;
        p.pad = pad;
        p.node = node;
        p.remaining = node->currentMoney - node->spentMoney;
        p.upgrade = node->currentLevel > 0;
        p.spot = SpotOf(TriggerOn(pad->gameObject()), pad->transform()->position());
        if (p.remaining > 0 && p.spot.valid) v.pads.push_back(p);
    }
    for (game::MoneyArea* pile : Shown(index.piles)) {
        if (pile->moneyCount <= 0) continue;
        PileSight p;
        p.pile = pile;
        p.money = pile->moneyCount;
        p.spot = SpotOf(TriggerOn(pile->gameObject()), pile->transform()->position());
        if (p.spot.valid) v.piles.push_back(p);
    }
    for (game::FoodMachine* m : Shown(index.machines)) {
        MachineSight s;
        s.machine = m;
        s.items = m->Count;
        engine::Vector3 stand = m->aiTarget ? m->aiTarget->position() : m->transform()->position();
        s.spot = SpotOf(TriggerOn(m->gameObject()), stand);
        if (s.spot.valid) v.machines.push_back(s);
    }
    for (game::TableController* t : Shown(index.tables)) {
        int trash = t->TrashCount();
        const engine::Collider* zone = t->tableCollider.get();
        if (trash <= 0 || !zone || !zone->enabled()) continue;
        TableSight s;
        s.table = t;
        s.trash = trash;
        s.spot = SpotOf(zone, t->transform()->position());
        v.dirtyTables.push_back(s);
    }
    if (game::CounterController* c = game::CounterController::Instance.get();
        c && c->gameObject()->activeInHierarchy()) {
        v.counter = c;
        engine::Vector3 drop = c->aiTarget ? c->aiTarget->position() : c->transform()->position();
        v.counterDrop = SpotOf(TriggerOn(c->gameObject()), drop);
        if (engine::GameObject* area = c->sellingArea.get())
            v.sellingSpot = SpotOf(TriggerOn(area), area->transform()->position());
    }
    if (game::TrashBoxController* box = game::TrashBoxController::instance.get()) {
        v.bin = SpotOf(TriggerOn(box->gameObject()), box->transform()->position());
    }
    return v;
}

}  // namespace bot
