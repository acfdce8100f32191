/*
 * Carries a station slot through its levels: Init restores saved progress, AreaUnlock applies a
 * purchase, and RefreshArea recomputes which pads are visible. `currentLevel` counts the levels
 * reached and is also the index in `nodeLevels` of the next one to buy, so it must be updated
 * before prices are read or objects shown. Showing objects can make a station register through
 * Set, which immediately passes that level on. Pad visibility also depends on other nodes, through
 * the StageManager.
 */
#include "game/stations/StageNode.h"

#include "engine/log/Log.h"
#include "game/stations/Area.h"
#include "game/stations/StageManager.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "sdk/analytics/Analytics.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

void NodeChild::Set(INodeBase* station) {
    station_ = station;
    // A component's lifetime is tracked through `ref_`. A station that isn't a component can't be
    // tracked, so `plain_` makes get return it unchecked, and its owner must keep it alive.
    // Passing null clears the registration.
    auto* c = dynamic_cast<engine::Component*>(station);
    ref_.Reset(c);
    plain_ = station && !c;
}

INodeBase* NodeChild::get() const {
    if (plain_) return station_;
    return ref_ ? station_ : nullptr;
}

void StageNode::Describe(engine::Describer& d) {
    d("stageType", stageType)("preType", preType)
        .State("currentLevel", currentLevel)
        .State("spentMoney", spentMoney)("nodeLevels", nodeLevels)("maxLevel", maxLevel)("area", area)("upgradeArea",
                                                                                                       upgradeArea)
        .State("isShowArea", isShowArea)
        .State("isUnlock", isUnlock)
        .State("currentMoney", currentMoney);
}

Area* StageNode::AreaPad() const { return area ? area->GetComponent<Area>() : nullptr; }
Area* StageNode::UpgradePad() const { return upgradeArea ? upgradeArea->GetComponent<Area>() : nullptr; }

void StageNode::ShowObject(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// The price of level step `entry`; every negative price reads as -1 (an advertisement).
int StageNode::PriceOfEntry(int entry) const {
    int need = nodeLevels[static_cast<size_t>(entry)].needMoney;
    return need < 0 ? -1 : need;
}

void StageNode::Init(int level, int money) {
    // Both pads start hidden, so the code below only has to switch on the ones that apply.
    ShowObject(area, false);
    ShowObject(upgradeArea, false);

    maxLevel = static_cast<int>(nodeLevels.size());
    // A stored level outside this scene's table (a damaged or foreign file) is brought into it.
    level = SaveData::CheckedStationLevel(stageType, level, maxLevel);
    if (money < 0) money = 0;
    // The last coin into a pad is saved before the unlock that follows it; after a kill
    // between the two the file holds the whole price paid towards a level not yet raised.
    // That purchase is finished here rather than asking for one more coin.
    if (level >= 0 && level < maxLevel) {
        int price = PriceOfEntry(level);
        // For example, level 1 with a price of 200 and 200 stored becomes level 2 with nothing
        // spent. Free and advertisement levels are excluded by `price > 0`, since any stored
        // amount would otherwise complete them.
        if (price > 0 && money >= price) {
            level += 1;
            money = 0;
        }
    }
    currentLevel = level;
    spentMoney = money;
    // Past the last entry the price is left as it was: a complete node offers nothing.
    if (level >= 0 && level < maxLevel) currentMoney = PriceOfEntry(level);

    StageManager* manager = StageManager::instance;
    // A flag that is already true is kept, so the predecessor check can only switch it on. The
    // next line clears it for a built node, which has no use for the unlock pad.
    if (!isShowArea) isShowArea = manager && manager->IsShowArea(this);
    if (currentLevel > 0) isShowArea = false;

    ShowObject(area, isShowArea);
    if (isShowArea)
        if (Area* pad = AreaPad()) pad->SetSlide();

    bool counterBuilt = manager && manager->IsUnlockCounter();
    // With three levels the upgrade pad can show at levels 1 and 2. Level 0 belongs to the unlock
    // pad, and level 3 has nothing left to buy.
    if (maxLevel >= 2 && currentLevel > 0 && currentLevel < maxLevel && counterBuilt && upgradeArea) {
        ShowObject(upgradeArea, true);
        if (Area* pad = UpgradePad()) {
            if (currentMoney == -1) pad->SetAdsUnlock();
            pad->SetSlide();
        }
    }

    isUnlock = currentLevel != 0;
    if (isUnlock) UnlockStage();
}

void StageNode::UnlockStage() {
    isUnlock = true;
    // Level 0 has no objects to show, and a level above `maxLevel` would index past the end of
    // `nodeLevels` in the loop below.
    if (currentLevel == 0 || currentLevel > maxLevel) {
        engine::Log::Error(kUnlockError);
        return;
    }
    // Goes through all reached levels, not just the newest, so a restored node gets the objects of
    // its earlier levels too. Activation may run a station's Awake and so call Set before this
    // loop ends.
    for (int i = 0; i < currentLevel; ++i) ShowObject(nodeLevels[static_cast<size_t>(i)].posStage, true);
}

void StageNode::Set(INodeBase* nodeBase) {
    childComponent.Set(nodeBase);
    if (nodeBase) nodeBase->LevelUp(currentLevel);
}

void StageNode::AreaUnlock() {
    // The level rises first because UnlockStage, the station and the refresh all read it. In a
    // two-level node the first purchase loads the price of entry 1; the second finds no entry and
    // sets the price to 0.
    currentLevel += 1;
    spentMoney = 0;
    currentMoney = currentLevel < maxLevel ? PriceOfEntry(currentLevel) : 0;

    UnlockStage();
    // A station that has just registered during UnlockStage gets the same level twice, so LevelUp
    // must tolerate repeats.
    if (INodeBase* station = childComponent.get()) station->LevelUp(currentLevel);
    // Must follow UnlockStage: successors look at this node's `isUnlock`, and the table rebuild
    // should find objects that were just shown.
    if (StageManager::instance) StageManager::instance->RefreshStageArea();

    // Only the first level counts as a newly unlocked stage; upgrades play their own sound and
    // leave the star count alone.
    if (currentLevel == 1) {
        if (AudioManager::instance) AudioManager::instance->SoundPlay(7);
        if (UIManager* hud = UIManager::instance) {
            hud->lockNumber += 1;
            Prefs::SetUnlockStage(hud->lockNumber);
            hud->MoveStar();
        }
    } else {
        if (AudioManager::instance) AudioManager::instance->SoundPlay(5);
    }

    GameManager* gm = GameManager::instance.get();
    // Saved after the level and `spentMoney` have changed, so the file doesn't keep the paid
    // amount against the old level.
    if (gm) gm->SaveGameData();
    sdk::Analytics::Current().AddProgressionEvent(sdk::ProgressionStatus::Start, "Level_" + std::to_string(gm ? gm->currentLevel : 0) + "_" +
                                    StageTypeName(stageType) + "_AreaLevel_" +
                                    std::to_string(currentLevel));
}

void StageNode::RefreshArea() {
    StageManager* manager = StageManager::instance;
    // Unlike Init, this recomputes the flag from scratch, so a pad can also disappear again, as it
    // does once the node is built.
    isShowArea = manager && manager->IsShowArea(this) && currentLevel <= 0;
    ShowObject(area, isShowArea);
    if (isShowArea)
        if (Area* pad = AreaPad()) pad->SetSlide();

    if (upgradeArea) {
        bool counterBuilt = manager && manager->IsUnlockCounter();
        if (maxLevel > 1 && currentLevel > 0 && currentLevel < maxLevel && counterBuilt) {
            ShowObject(upgradeArea, true);
            if (Area* pad = UpgradePad()) {
                pad->SetSlide();
                if (currentMoney == -1) pad->SetAdsUnlock();
            }
        } else {
            ShowObject(upgradeArea, false);
        }
    }

    // The entrance door is always the first thing on sale.
    if (stageType == StageType::CustomerDoor && currentLevel == 0 && area) {
        ShowObject(area, true);
        if (Area* pad = AreaPad()) pad->SetSlide();
    }
}

}  // namespace game
