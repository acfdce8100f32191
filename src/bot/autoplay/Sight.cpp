/*
 * Builds the snapshot from which the bot chooses its next goal. SceneIndex keeps lists of pads,
 * piles, machines and tables so that the scene is not searched on every look, and Sight::Read
 * filters them down to what is shown and usable now, then adds the counter, upgrade panels, bin
 * and drive-thru from their singletons. SceneIndex::Update has to run before Read, or the lists
 * are empty or out of date. Places become Spots, a trigger zone plus a point to head for.
 */
#include "bot/autoplay/Sight.h"

#include <type_traits>

#include "bot/autoplay/AdsTaps.h"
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
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/ui/UpgradeTriggers.h"
#include "game/stations/Area.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"

namespace bot {

namespace {

const engine::Collider* TriggerOn(const engine::GameObject* go) { return ZoneOf(go); }

}  // namespace

// When an object has several enabled triggers, the order of its components decides which one
// counts; solid colliders are passed over.
const engine::Collider* ZoneOf(const engine::GameObject* go) {
    if (!go) return nullptr;
    for (engine::Collider* c : go->GetComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return c;
    return nullptr;
}

// Height is ignored. The margin shrinks the zone on each side: with x from 0 to 4 and a margin of
// 0.5, x must lie strictly between 0.5 and 3.5. A zone no wider than twice the margin therefore
// holds no point.
bool Spot::Holds(const engine::Vector3& p, float margin) const {
    if (!valid) return false;
    engine::Vector3 lo = zone.min(), hi = zone.max();
    return p.x > lo.x + margin && p.x < hi.x - margin && p.z > lo.z + margin && p.z < hi.z - margin;
}

// Without a collider the position is still set but the spot stays invalid, so callers must test
// valid before relying on the zone.
Spot SpotOf(const engine::Collider* collider, const engine::Vector3& headFor) {
    Spot s;
    s.position = headFor;
    if (!collider) return s;
    s.zone = collider->bounds();
    s.valid = true;
    return s;
}

// The cheap part of a look, needing no index. Without a player the rest keeps its defaults, and
// Read stops there as well.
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
    // Rebuilds on a scene change or after 30 seconds of the caller's clock. An object created in
    // between can stay unseen until the next rebuild, while showing or hiding an indexed one is
    // noticed at once, because Shown tests that on each read.
    if (scene == sceneId_ && now - builtAt_ < kMaxAge) return;
    sceneId_ = scene;
    builtAt_ = now;
    // The tag is a null pointer that is never dereferenced; it only carries the component type to
    // search for.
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

int UpgradeSight::LevelOf(Row row) {
    game::GameManager* gm = game::GameManager::instance.get();
    if (!gm) return 0;
    switch (row) {
        case Row::PlayerSpeed: return gm->playerMoveSpeedLevel;
        case Row::PlayerCapacity: return gm->playerCapacityLevel;
        case Row::PlayerProfits: return gm->playerProfitsLevel;
        case Row::StaffSpeed: return gm->staffMoveSpeedLevel;
        case Row::StaffCapacity: return gm->staffCapacityLevel;
        case Row::StaffEmploy: return gm->staffEmployLevel;
    }
    return 0;
}

namespace {

// The rows of one upgrade pad's panel that can be bought for coins, at the prices the panel
// shows (entry L of the row's list; -1 is advertisement only, 9999 the top).
void ReadUpgrades(Sight& v, engine::Component* pad, game::UpgradePanel* panel,
                  std::initializer_list<std::pair<UpgradeSight::Row, game::UpgradeItem*>> rows, const Spot& spot) {
    game::PlayerAndStaffLevelManager* lists = game::PlayerAndStaffLevelManager::instance.get();
    if (!lists || !panel) return;
    using Row = UpgradeSight::Row;
    // Staff speed and capacity are held back until at least one employ level is bought, since they
    // would improve nobody.
    const bool hired = UpgradeSight::LevelOf(Row::StaffEmploy) > 0;
    for (const auto& [row, item] : rows) {
        // The switch must cover every Row: a new one without a case would leave this null, and it
        // is dereferenced below.
        const std::vector<int>* list = nullptr;
        switch (row) {
            case Row::PlayerSpeed: list = &lists->playerMoveSpeedUpNeed; break;
            case Row::PlayerCapacity: list = &lists->playerCapacityUpNeed; break;
            case Row::PlayerProfits: list = &lists->playerProfitsUpNeed; break;
            case Row::StaffSpeed: list = &lists->staffMoveSpeedUpNeed; break;
            case Row::StaffCapacity: list = &lists->staffCapacityUpNeed; break;
            case Row::StaffEmploy: list = &lists->staffEmployUpNeed; break;
        }
        const int level = UpgradeSight::LevelOf(row);
        // The current level is the index of the next level's price, so at level 2 the third entry
        // is read. The size test guards that access when a list is shorter than the level cap.
        if (level >= game::PlayerAndStaffLevelManager::kMaxLevel || level >= static_cast<int>(list->size())) continue;
        const int price = (*list)[static_cast<size_t>(level)];
        // No comparison with the player's money happens here; the price is recorded for the bot to
        // judge.
        if (price < 0 || price == 9999) continue;
        if ((row == Row::StaffSpeed || row == Row::StaffCapacity) && !hired) continue;
        UpgradeSight u;
        u.row = row;
        u.level = level;
        u.price = price;
        u.panel = panel;
        u.item = item;
        u.pad = pad;
        u.spot = spot;
        v.upgrades.push_back(u);
    }
}

// The entries of `list` whose objects are shown now.
template <class T>
std::vector<T*> Shown(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> out;
    // A reference can come back null, so it is tested before the object's own state is asked for.
    for (const engine::Ref<T>& r : list)
        if (T* c = r.get(); c && c->gameObject()->activeInHierarchy() && c->enabled()) out.push_back(c);
    return out;
}

}  // namespace

Sight Sight::Read(const SceneIndex& index) {
    Sight v = ReadPlayer();
    if (!v.player) return v;

    for (game::Area* pad : Shown(index.pads)) {
        game::StageNode* node = pad->stageNode.get();
        // currentMoney is the full price of the node's next level, and zero or less means nothing
        // is for sale.
        if (!node || node->currentMoney <= 0) continue;
        // A pad bought by video is listed only while a video is ready, so the bot does not walk to
        // one that cannot pay out.
        if (pad->isAdsUnlock && !RewardedVideoReady()) continue;
        if (node->currentLevel >= node->maxLevel) continue;
        PadSight p;
        p.pad = pad;
        p.node = node;
        p.ads = pad->isAdsUnlock;
        // Payments already made count: a price of 500 with 120 spent leaves 380. A fully paid pad
        // is dropped below.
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
        // The stand point, where there is one, replaces the machine's own position as the place to
        // head for; the zone still comes from the machine's trigger.
        engine::Vector3 stand = m->aiTarget ? m->aiTarget->position() : m->transform()->position();
        s.spot = SpotOf(TriggerOn(m->gameObject()), stand);
        if (s.spot.valid) v.machines.push_back(s);
    }
    for (game::TableController* t : Shown(index.tables)) {
        int trash = t->TrashCount();
        // Tables name their zone collider themselves, so it is used instead of a search, and its
        // enabled state has to be checked here. The spot is then always valid.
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
        // The counter yields two places: its own trigger for dropping food and the selling area's
        // trigger for selling. Without a selling area that spot stays invalid.
        v.counter = c;
        engine::Vector3 drop = c->aiTarget ? c->aiTarget->position() : c->transform()->position();
        v.counterDrop = SpotOf(TriggerOn(c->gameObject()), drop);
        if (engine::GameObject* area = c->sellingArea.get())
            v.sellingSpot = SpotOf(TriggerOn(area), area->transform()->position());
    }
    using Row = UpgradeSight::Row;
    // The office pads are singletons, so they need no index; a pad that is hidden or has no panel
    // adds no upgrades.
    if (game::PlayerUpgradeTrigger* pad = game::PlayerUpgradeTrigger::Instance.get();
        pad && pad->gameObject()->activeInHierarchy())
        if (game::PlayerUpgradeUI* ui = pad->playerUpUI.get())
            ReadUpgrades(v, pad, ui,
                         {{Row::PlayerSpeed, &ui->moveSpeed}, {Row::PlayerCapacity, &ui->capacity},
                          {Row::PlayerProfits, &ui->profits}},
                         SpotOf(TriggerOn(pad->gameObject()), pad->transform()->position()));
    if (game::StaffUpgradeTrigger* pad = game::StaffUpgradeTrigger::Instance.get();
        pad && pad->gameObject()->activeInHierarchy())
        if (game::StaffUpgradeUI* ui = pad->staffUpUI.get())
            ReadUpgrades(v, pad, ui,
                         {{Row::StaffEmploy, &ui->employ}, {Row::StaffSpeed, &ui->moveSpeed},
                          {Row::StaffCapacity, &ui->capacity}},
                         SpotOf(TriggerOn(pad->gameObject()), pad->transform()->position()));
    if (game::TrashBoxController* box = game::TrashBoxController::instance.get()) {
        v.bin = SpotOf(TriggerOn(box->gameObject()), box->transform()->position());
    }
    v.ReadDriveThru();
    return v;
}

}  // namespace bot
