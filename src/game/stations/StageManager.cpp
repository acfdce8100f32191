/*
 * Answers questions about the scene's stage nodes, hands out chairs from a cached table list, and
 * runs a timed advertisement offer on pads. Node and pad queries search the world at each call,
 * while both chair methods read `tables`, which is only as fresh as the last UpdateTableList. A
 * purchase reaches that rebuild through RefreshStageArea. The offer runs from Update once
 * `canShowAreaAds` is set, either by Start or by a marker being enabled.
 */
#include "game/stations/StageManager.h"

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "game/stations/StationsLinks.h"
#include "game/stations/Area.h"
#include "game/stations/StageNode.h"
#include "game/stations/StationsLinks.h"

namespace game {

void StageManager::Describe(engine::Describer& d) {
    d("moneyPrefab", moneyPrefab)("maxAdsTime", maxAdsTime)
        .State("adsTimer", adsTimer)
        .State("canShowAreaAds", canShowAreaAds)
        .State("tableLeft", tableLeft);
}

void StageManager::Awake() {
    instance = this;
    Presence<IStageManagerHook>::Set(this);
}

void StageManager::Start() {
    // A marker that appeared before the manager existed still switches the offer on.
    if (world().FindObjectOfType<StartShowAreaAds>()) canShowAreaAds = true;
}

void StageManager::OnDestroy() {
    // A newer manager may already have taken `instance` over in its Awake, so only the current
    // holder clears it.
    if (instance.get() == this) instance.Reset();
    Presence<IStageManagerHook>::Clear(this);
}

bool StageManager::IsShowArea(const StageNode* thisNode) const {
    if (!thisNode) return false;
    // One unlocked node of the predecessor type is enough, and with no node of that type the
    // answer is false, so the pad stays hidden.
    for (StageNode* node : world().FindObjectsOfType<StageNode>())
        if (node->stageType == thisNode->preType && node->isUnlock) return true;
    return false;
}

bool StageManager::IsUnlockCounter() const {
    for (StageNode* node : world().FindObjectsOfType<StageNode>())
        if (node->stageType == StageType::Counter) return node->isUnlock;
    return false;
}

void StageManager::RefreshStageArea() {
    for (StageNode* node : world().FindObjectsOfType<StageNode>()) node->RefreshArea();
    UpdateTableList();
}

void StageManager::UpdateTableList() {
    tables.clear();
    // ITableSeats is not a component type, so the tables are found by casting each component. The
    // Ref stored beside the raw pointer lets TableEntry::get return null once the table is
    // destroyed.
    for (engine::Component* c : world().FindObjectsOfType<engine::Component>())
        if (auto* seats = dynamic_cast<ITableSeats*>(c)) tables.push_back(TableEntry{engine::Ref<engine::Component>(c), seats});
}

// Returns from the loop at the first table that already has customers, so groups fill up before a
// new table is opened. Otherwise the draw is among the empty available tables: with four tables,
// one of them unavailable and three empty, `avail` is 3 and the index runs from 0 to 2.
engine::Transform* StageManager::GetChair() {
    int n = static_cast<int>(tables.size());
    tableLeft = n;
    int avail = n;
    std::vector<ITableSeats*> free;
    for (const TableEntry& entry : tables) {
        ITableSeats* table = entry.get();
        if (!table || !table->IsAvailable()) {
            --avail;
            --tableLeft;
            continue;
        }
        if (table->CustomerNum() > 0) return table->GetChair();
        free.push_back(table);
    }
    // Here `avail` equals the size of `free`, since each table either lowered the count, returned,
    // or was pushed. The check keeps the random index away from an empty vector.
    if (avail <= 0) return nullptr;
    int r = engine::Random::Range(0, avail);
    return free[static_cast<size_t>(r)]->GetChair();
}

engine::Transform* StageManager::GetSpeicalCostumerChair() {
    tableLeft = static_cast<int>(tables.size());
    for (const TableEntry& entry : tables) {
        ITableSeats* table = entry.get();
        if (!table || !table->IsAvailable() || table->CustomerNum() > 0) continue;
        engine::Transform* chair = table->GetChair();
        if (ISpecialSeats* store = Presence<ISpecialSeats>::Get()) store->SetBigKingPos(chair);
        // Taking one chair leaves a larger table available, so it is closed explicitly; otherwise
        // GetChair would prefer it as a started table.
        table->SetAvailable(false);
        return chair;
    }
    return nullptr;
}

bool StageManager::GuideCleanTrash() const {
    if (tables.empty()) return false;
    ITableSeats* first = tables.front().get();
    return first && first->TrashCount() > 0;
}

void StageManager::Update() {
    if (!canShowAreaAds) return;
    adsTimer += engine::Time::deltaTime();
    if (adsTimer >= maxAdsTime) {
        // The timer restarts from zero, so time beyond the period is dropped, and a new period
        // begins even when no pad qualifies.
        adsTimer = 0.f;
        FindAndSetAdsUnlockArea();
    }
}

std::vector<Area*> StageManager::ChooseAdsAreas() const {
    Area* best = nullptr;
    Area* second = nullptr;
    int bestMoney = 0;
    int secondMoney = 0;
    for (Area* pad : world().FindObjectsOfType<Area>()) {
        StageNode* node = pad->stageNode;
        // Only nodes with nothing paid, at least two levels and a positive price qualify. This
        // leaves out advertisement levels, priced -1, and completed nodes, priced 0 by AreaUnlock.
        if (!node || node->spentMoney != 0 || node->nodeLevels.size() < 2 || node->currentMoney <= 0) continue;
        int money = node->currentMoney;
        // Single pass for the two highest prices. With 100, 300, 200 the best goes from 100 to
        // 300, 100 moves to second, then 200 replaces it.
        if (money > bestMoney) {
            second = best;
            secondMoney = bestMoney;
            best = pad;
            bestMoney = money;
        } else if (money > secondMoney) {
            // Equal to the best, or between best and second: the new second. A price equal
            // to the second's keeps the earlier pad.
            second = pad;
            secondMoney = money;
        }
    }
    std::vector<Area*> out;
    if (best) out.push_back(best);
    if (second) out.push_back(second);
    return out;
}

void StageManager::FindAndSetAdsUnlockArea() {
    if (world().FindObjectsOfType<Area>().empty()) return;
    std::vector<Area*> chosen = ChooseAdsAreas();
    // The offer belongs to restaurants that run the beginner's guide.
    if (!Presence<IGuideHold>::Get()) return;
    if (chosen.empty()) return;
    chosen[0]->StartRandomAdsUnlock();
    if (chosen.size() > 1) {
        engine::Ref<Area> second(chosen[1]);
        // The pad may be destroyed during the delay, so the callback holds a Ref and checks it.
        Invoke("SecondAdsArea", kSecondOfferDelay, [second] {
            if (Area* pad = second.get()) pad->StartRandomAdsUnlock();
        });
    }
}

void StartShowAreaAds::OnEnable() {
    if (StageManager::instance) StageManager::instance->canShowAreaAds = true;
}

}  // namespace game
