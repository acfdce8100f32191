#include "bot/autoplay/Bot.h"

#include "bot/autoplay/SpecialSight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "bot/autoplay/Errands.h"
#include "bot/autoplay/Flat.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/dining/CounterController.h"
#include "game/dining/TableController.h"
#include "game/kitchen/FoodMachine.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/stations/Area.h"
#include "game/stations/MoneyArea.h"
#include "game/state/StageType.h"
#include "game/stations/StageNode.h"
#include "game/ui/UpgradeTriggers.h"

namespace bot {

namespace {

// How long a goal may take before the bot gives up and thinks again.
constexpr double kGoalTimeout = 40.0;
// Re-think this often while walking, so an affordable pad or carried trash is not missed.
constexpr double kRethink = 0.5;
// A pad that has not started taking money this long after the player stopped on it is
// walked off and on again.
constexpr double kPadSettle = 0.5;
// Likewise for a pile that did not pay out and a bin that took nothing.
constexpr double kPileSettle = 0.3;
constexpr double kBinSettle = 1.0;
// At an empty oven: with something in hand, deliver it; empty-handed, wait this long.
constexpr double kOvenEmptyWithFood = 0.4;
constexpr double kOvenEmptyWait = 4.0;
// At the selling spot with nobody to serve, stay this long for the next customer.
constexpr double kSellLinger = 2.5;
// On an office's pad: let the panel open before tapping, and do not tap twice in a row.
constexpr double kPanelSettle = 0.3;
constexpr double kTapGap = 0.5;
// Upgrades weigh this much more than new stations when choosing what to buy.
constexpr double kUpgradeWeight = 1.6;
// Collect money once this much lies about, even if it buys nothing yet.
constexpr int kWorthCollecting = 40;

float Flat(const engine::Vector3& a, const engine::Vector3& b) { return FlatDistance(a, b); }

int Carried(const Sight& v, game::ItemType type) {
    if (!v.carry || v.carry->itemType != type) return 0;
    return v.carry->carryCount;
}

bool HandsFree(const Sight& v) { return !v.carry || v.carry->carryCount == 0; }

// An upgrade pad only counts when its station works (the node has a station that takes
// the level); the others are left for later.
bool WorthPaying(const PadSight& p) { return !p.upgrade || static_cast<bool>(p.node->childComponent); }

template <class T, class Pick>
const T* Best(const std::vector<T>& items, Pick better) {
    const T* best = nullptr;
    for (const T& t : items)
        if (!best || better(t, *best)) best = &t;
    return best;
}

}  // namespace

const char* GoalName(Goal g) {
    switch (g) {
        case Goal::None: return "none";
        case Goal::PayPad: return "pay";
        case Goal::BuyUpgrade: return "upgrade";
        case Goal::CollectPile: return "collect";
        case Goal::TakeFood: return "take food";
        case Goal::DropFood: return "drop food";
        case Goal::Sell: return "sell";
        case Goal::CleanTable: return "clean";
        case Goal::ThrowTrash: return "throw trash";
        case Goal::Wait: return "wait";
        case Goal::TakePackages: return "take boxes";
        case Goal::DropPackages: return "drop boxes";
        case Goal::ServeCars: return "serve cars";
        case Goal::FeedPacker: return "feed packer";
        case Goal::DeliverSpecial: return "deliver special";
        case Goal::CollectSpecial: return "collect special";
    }
    return "?";
}

void Bot::Attach(engine::World& world) {
    world_ = &world;
    goal_ = Goal::None;
    walker_.Reset();
}

void Bot::Detach() {
    world_ = nullptr;
    goal_ = Goal::None;
}

double Bot::Now() const { return world_ ? world_->time.time : 0.0; }

void Bot::Tick() {
    // The offline offer first: a player takes the money before walking off; then the map,
    // once the restaurant is complete.
    if (world_) {
        ClaimOffLineOffer(*world_);
        const bool travelling = traveller_.Tick(*world_);
        if (traveller_.TakeSceneChange()) {
            goal_ = Goal::None;
            walker_.Reset();
        }
        if (travelling) {
            engine::Joystick::Release();
            return;
        }
    }
    engine::Vector2 stick = Steer();
    if (stick.x == 0.f && stick.y == 0.f) engine::Joystick::Release();
    else engine::Joystick::Set(stick);
}

void Bot::Start(const Choice& c) {
    goal_ = c.goal;
    target_.what.Reset(c.what);
    target_.spot = c.spot;
    target_.level = c.level;
    target_.row = c.row;
    target_.price = c.price;
    goalStart_ = Now();
    lastChoice_ = Now();
    arrivedAt_ = -1;
    walker_.Reset();
    ++stats_.goals;
    mustLeave_ = false;
    if (trace_) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%9.2f %-11s %-24s at (%.1f, %.1f)", Now(), GoalName(c.goal),
                      c.what ? c.what->gameObject()->name.c_str() : "-", c.spot.position.x, c.spot.position.z);
        *trace_ << buf << "\n";
    }
    // Pads, piles and the bin act when the player walks in, so start from outside.
    if (c.goal == Goal::PayPad || c.goal == Goal::CollectPile || c.goal == Goal::ThrowTrash) StepOutIfInside();
}

void Bot::StepOutIfInside() {
    game::PlayerController* player = game::PlayerController::instance.get();
    const Spot& spot = target_.spot;
    if (!player) return;
    engine::Vector3 me = player->transform()->position();
    if (!spot.Holds(me, -0.5f)) return;
    mustLeave_ = true;
    arrivedAt_ = -1;
    walker_.Reset();
    engine::Vector3 c = spot.zone.center, d = me - c;
    d.y = 0.f;
    float len = FlatLength(d.x, d.z);
    d = len > 1e-3f ? d / len : engine::Vector3(0.f, 0.f, -1.f);
    exitPoint_ = c + d * (std::max(spot.zone.extents.x, spot.zone.extents.z) + 1.2f);
}

Bot::Choice Bot::Pick(const Sight& v) const {
    const engine::Vector3 me = v.me;
    auto nearer = [&](const auto& a, const auto& b) { return Flat(me, a.spot.position) < Flat(me, b.spot.position); };

    if (Carried(v, game::ItemType::Trash) > 0 && v.bin.valid) return {Goal::ThrowTrash, nullptr, v.bin, 0};

    // What to buy: every shown pad and upgrade row is weighed by its price, upgrades a good
    // deal heavier than new stations (the restaurant grows first; the cashier and the first
    // hire count as stations, since they take over work). The best one is bought as soon
    // as it can be paid in full; until then the money is saved for it.
    struct Offer {
        double score = 0;
        int price = 0;
        const PadSight* pad = nullptr;
        const UpgradeSight* upgrade = nullptr;
    };
    std::optional<Offer> best;
    auto consider = [&](Offer o) {
        if (!best || o.score < best->score ||
            (o.score == best->score && o.pad && best->pad && nearer(*o.pad, *best->pad)))
            best = o;
    };
    for (const PadSight& p : v.pads) {
        if (!WorthPaying(p)) continue;
        const bool grows = !p.upgrade || (p.node->stageType == game::StageType::Counter && p.node->currentLevel == 1);
        if (p.ads) consider({0.0, 0, &p, nullptr});  // a video buys it
        else consider({p.remaining * (grows ? 1.0 : kUpgradeWeight), p.remaining, &p, nullptr});
    }
    if (tapsPanels_)
        for (const UpgradeSight& u : v.upgrades) {
            const bool grows = u.row == UpgradeSight::Row::StaffEmploy && u.level == 0;
            consider({u.price * (grows ? 1.0 : kUpgradeWeight), u.price, nullptr, &u});
        }
    const int cheapest = best ? best->price : 0;  // what the money is saved for
    if (best && best->price <= v.money) {
        if (const UpgradeSight* up = best->upgrade)
            return {Goal::BuyUpgrade, up->pad, up->spot, up->level, static_cast<int>(up->row), up->price};
        return {Goal::PayPad, best->pad->pad, best->pad->spot, best->pad->node->currentLevel};
    }

    // A special order waits: its food first, then its reward.
    if (const SpecialSight sp = SpecialSight::Read(); sp.serving) {
        if (sp.collect) return {Goal::CollectSpecial, sp.customer, sp.spot, 0};
        if (sp.WantsFood()) {
            if (Carried(v, game::ItemType::Burger) > 0) return {Goal::DeliverSpecial, sp.customer, sp.spot, sp.delivered};
            const MachineSight* oven = nullptr;
            for (const MachineSight& m : v.machines)
                if (m.items > 0 && (!oven || m.items > oven->items)) oven = &m;
            if (oven && HandsFree(v)) return {Goal::TakeFood, oven->machine, oven->spot, 0};
        }
    }
    Choice errand;
    if (PickDriveThru(v, true, errand)) return errand;

    game::CounterController* counter = v.counter;
    const bool playerSells = counter && !counter->hasStaff && v.sellingSpot.valid;
    if (Carried(v, game::ItemType::Burger) > 0 && counter) {
        // A full counter takes nothing; food in hand keeps the player from clearing the
        // tables the waiting customers need, so it goes into the bin.
        if (counter->burgerCount >= counter->burgerMaxCount) {
            if (!v.dirtyTables.empty() && v.bin.valid) return {Goal::ThrowTrash, nullptr, v.bin, 0};
        } else {
            if (playerSells) return {Goal::Sell, counter, v.sellingSpot, 0};
            if (v.counterDrop.valid) return {Goal::DropFood, counter, v.counterDrop, 0};
        }
    }
    if (playerSells && counter->isWaiting && counter->need > 0 && counter->burgerCount > 0)
        return {Goal::Sell, counter, v.sellingSpot, 0};

    if (HandsFree(v))
        if (const TableSight* t = Best(v.dirtyTables, nearer)) return {Goal::CleanTable, t->table, t->spot, 0};

    if (PickDriveThru(v, false, errand)) return errand;

    int lying = 0;
    for (const PileSight& p : v.piles) lying += p.money;
    const PileSight* pile = Best(v.piles, nearer);
    if (pile && ((cheapest > 0 && v.money + lying >= cheapest) || lying >= kWorthCollecting))
        return {Goal::CollectPile, pile->pile, pile->spot, 0};

    auto fuller = [&](const MachineSight& a, const MachineSight& b) {
        return a.items > b.items || (a.items == b.items && nearer(a, b));
    };
    const MachineSight* oven = nullptr;
    for (const MachineSight& m : v.machines)
        if (m.items > 0 && (!oven || fuller(m, *oven))) oven = &m;
    const bool carryFree = !v.carry || v.carry->carryCount == 0 || v.carry->itemType == game::ItemType::Burger;
    // Enough food on the counter for the queue, with some to spare: more would only stand
    // about (and a full counter takes nothing).
    const int want = counter ? std::min(counter->burgerMaxCount - 2, 3 + 2 * counter->customerCount) : 0;
    const int spare = counter ? std::min(counter->burgerMaxCount - 2, want + 8) : 0;
    if (counter && oven && carryFree && counter->burgerCount < want)
        return {Goal::TakeFood, oven->machine, oven->spot, 0};
    if (pile) return {Goal::CollectPile, pile->pile, pile->spot, 0};
    if (counter && oven && carryFree && counter->burgerCount < spare)
        return {Goal::TakeFood, oven->machine, oven->spot, 0};
    if (playerSells) return {Goal::Sell, counter, v.sellingSpot, 0};
    return {Goal::Wait, nullptr, Spot{}, 0};
}

bool Bot::Done(const Sight& v) {
    const double now = Now();
    const double settled = arrivedAt_ < 0 ? 0.0 : now - arrivedAt_;
    if (now - goalStart_ > kGoalTimeout) return true;
    engine::Component* what = target_.what.get();
    switch (goal_) {
        case Goal::None:
            return true;
        case Goal::Wait:
            return now - goalStart_ > 0.5;
        case Goal::PayPad: {
            auto* pad = dynamic_cast<game::Area*>(what);
            if (!pad || !pad->stageNode) return true;
            if (pad->stageNode->currentLevel != target_.level) {
                ++stats_.padsPaid;
                return true;
            }
            if (!pad->gameObject()->activeInHierarchy()) return true;
            if (pad->isAdsUnlock) return !RewardedVideoReady() && !pad->isSpend;
            if (v.money <= 0) return true;
            if (arrivedAt_ >= 0 && settled > kPadSettle && !pad->isSpend) StepOutIfInside();  // off and on again
            return false;
        }
        case Goal::BuyUpgrade: {
            if (!what || !what->gameObject()->activeInHierarchy()) return true;
            if (UpgradeSight::LevelOf(static_cast<UpgradeSight::Row>(target_.row)) != target_.level) {
                ++stats_.upgradesBought;
                return true;
            }
            if (v.money < target_.price) return true;
            return arrivedAt_ >= 0 && settled > 3.0;  // the panel did not take the tap
        }
        case Goal::CollectPile: {
            auto* pile = dynamic_cast<game::MoneyArea*>(what);
            if (!pile || !pile->gameObject()->activeInHierarchy()) return true;
            if (pile->moneyCount == 0) {
                ++stats_.pilesCollected;
                return true;
            }
            if (arrivedAt_ >= 0 && settled > kPileSettle) StepOutIfInside();
            return false;
        }
        case Goal::TakeFood: {
            auto* oven = dynamic_cast<game::FoodMachine*>(what);
            if (!oven || !oven->gameObject()->activeInHierarchy() || !v.carry) return true;
            if (v.carry->carryCount > 0 && v.carry->itemType != game::ItemType::Burger) return true;
            if (v.carry->carryCount > 0 && v.carry->isMax()) return true;
            if (arrivedAt_ >= 0 && oven->Count == 0)
                return settled > (v.carry->carryCount > 0 ? kOvenEmptyWithFood : kOvenEmptyWait);
            return false;
        }
        case Goal::DropFood: {
            auto* counter = dynamic_cast<game::CounterController*>(what);
            if (!counter || !v.carry || v.carry->carryCount == 0) return true;
            return arrivedAt_ >= 0 && counter->burgerCount >= counter->burgerMaxCount && settled > 1.0;
        }
        case Goal::Sell: {
            auto* counter = dynamic_cast<game::CounterController*>(what);
            if (!counter || counter->hasStaff) return true;
            if (arrivedAt_ < 0) return false;
            if (Carried(v, game::ItemType::Burger) > 0 && counter->burgerCount < counter->burgerMaxCount) {
                arrivedAt_ = now;  // still handing food over
                return false;
            }
            if (counter->isWaiting && counter->need > 0 && counter->burgerCount > 0) {
                arrivedAt_ = now;  // selling
                return false;
            }
            if (counter->isWaiting && counter->need > 0) return true;  // no food left: fetch some
            return settled > kSellLinger;
        }
        case Goal::CleanTable: {
            auto* table = dynamic_cast<game::TableController*>(what);
            if (!table || !table->gameObject()->activeInHierarchy() || table->TrashCount() == 0) return true;
            return Carried(v, game::ItemType::Burger) > 0 || Carried(v, game::ItemType::Package) > 0;
        }
        case Goal::DeliverSpecial: {
            const SpecialSight sp = SpecialSight::Read();
            if (!sp.WantsFood() || sp.customer != what || Carried(v, game::ItemType::Burger) == 0) return true;
            if (sp.delivered != target_.level) {
                stats_.specialItems += sp.delivered - target_.level;
                target_.level = sp.delivered;
                arrivedAt_ = arrivedAt_ >= 0 ? now : arrivedAt_;  // still handing food over
            }
            return arrivedAt_ >= 0 && settled > 2.0;
        }
        case Goal::CollectSpecial: {
            const SpecialSight sp = SpecialSight::Read();
            if (!sp.serving || sp.customer != what) return true;
            return arrivedAt_ >= 0 && settled > 3.0;  // the panel did not take the tap
        }
        case Goal::ThrowTrash: {
            if (!v.carry || v.carry->carryCount == 0) return true;
            if (arrivedAt_ >= 0 && settled > kBinSettle) StepOutIfInside();
            return false;
        }
        case Goal::TakePackages:
        case Goal::DropPackages:
        case Goal::ServeCars:
        case Goal::FeedPacker:
            return DoneDriveThru(v, settled);
    }
    return true;
}

void Bot::TapUpgrade() {
    using Row = UpgradeSight::Row;
    const Row row = static_cast<Row>(target_.row);
    game::UpgradeItem* item = nullptr;
    engine::GameObject* panel = nullptr;
    if (auto* pad = dynamic_cast<game::PlayerUpgradeTrigger*>(target_.what.get())) {
        if (game::PlayerUpgradeUI* ui = pad->playerUpUI.get()) {
            panel = ui->gameObject();
            item = row == Row::PlayerSpeed ? &ui->moveSpeed : row == Row::PlayerCapacity ? &ui->capacity : &ui->profits;
        }
    } else if (auto* pad2 = dynamic_cast<game::StaffUpgradeTrigger*>(target_.what.get())) {
        if (game::StaffUpgradeUI* ui = pad2->staffUpUI.get()) {
            panel = ui->gameObject();
            item = row == Row::StaffSpeed ? &ui->moveSpeed : row == Row::StaffCapacity ? &ui->capacity : &ui->employ;
        }
    }
    if (!panel || !panel->activeInHierarchy() || !item || !item->moneyButton) return;
    TapButton(item->moneyButton.get());
}

void Bot::TapButton(engine::GameObject* button) {
    if (!button || !button->activeInHierarchy() || Now() - lastTap_ < kTapGap) return;
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) return;
    lastTap_ = Now();
    engine::UiInput::Tap(*world_, rect->CanvasRect().Center());
}

engine::Vector2 Bot::Still() {
    walker_.Hold();
    return {0.f, 0.f};
}

engine::Vector2 Bot::Approach(const Sight& v) {
    const Spot& spot = target_.spot;
    if (mustLeave_) {
        if (!spot.Holds(v.me, -0.6f)) {
            mustLeave_ = false;
            walker_.Reset();
        } else {
            return walker_.Toward(*world_, v.me, exitPoint_, Now());
        }
    }
    return walker_.Toward(*world_, v.me, spot.position, Now());
}

engine::Vector2 Bot::Steer() {
    if (!world_) return {0.f, 0.f};
    // The player, its hands and its money are looked at every frame; the whole restaurant
    // only when there is something to decide.
    Sight v = Sight::ReadPlayer();
    if (!v.player) return {0.f, 0.f};
    if (adsTaps_.Hold(*world_, Now())) return Still();

    if (goal_ != Goal::None && Done(v)) goal_ = Goal::None;
    // While on the way somewhere, look around now and then: carried trash and an
    // affordable pad come first.
    if (goal_ != Goal::None && arrivedAt_ < 0 && Now() - lastChoice_ > kRethink) {
        lastChoice_ = Now();
        index_.Update(*world_, Now());
        Sight all = Sight::Read(index_);
        Choice c = Pick(all);
        bool urgent = c.goal == Goal::PayPad || c.goal == Goal::BuyUpgrade || c.goal == Goal::ThrowTrash;
        if (urgent && (c.goal != goal_ || c.what != target_.what.get())) Start(c);
    }
    if (goal_ == Goal::None) {
        index_.Update(*world_, Now());
        Start(Pick(Sight::Read(index_)));
    }
    if (goal_ == Goal::Wait) return Still();

    // In the zone (and not on the way out of it): stand still and let the station work.
    if (!mustLeave_ && target_.spot.Holds(v.me, goal_ == Goal::PayPad ? 0.3f : 0.15f)) {
        if (arrivedAt_ < 0) arrivedAt_ = Now();
        if (goal_ == Goal::BuyUpgrade && Now() - arrivedAt_ > kPanelSettle) TapUpgrade();
        if (goal_ == Goal::CollectSpecial && Now() - arrivedAt_ > kPanelSettle) {
            engine::Button* collect = SpecialSight::Read().collect;
            TapButton(collect ? collect->gameObject() : nullptr);
        }
        return Still();
    }
    arrivedAt_ = -1;
    return Approach(v);
}

}  // namespace bot
