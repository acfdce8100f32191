/*
 * Drives one map icon from the save file, the GameManager and the MapUIManager. Start wires the
 * buttons and schedules three delayed steps: money labels and progress first, bubbles last. That
 * order matters, because ShowChat shows the currentMoneyStr written by ShowStaffAndMoney and reads
 * the canLock that ShowProgress sets on the previous icon. Through LastLevel, a complete
 * restaurant thus unlocks the icon after it. Entering or opening a restaurant goes through
 * MapUIManager::ChangeLevel, and the offline upgrade through a rewarded video.
 */
#include "game/map/Level.h"

#include <set>

#include "engine/core/World.h"
#include "game/common/Settings.h"
#include "game/map/MapUIManager.h"
#include "game/map/Restaurant.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/state/StageType.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

void Level::Describe(engine::Describer& d) {
    d("levelName", levelName)("levelNum", levelNum)("LastLevel", LastLevel)("progress", progress)(
        "progressText", progressText)("allStageNum", allStageNum)("currentStageNum", currentStageNum)(
        "canLock", canLock)("stationTypes", stationTypes)("lockCanve", lockCanve)("unlockCanve", unlockCanve)(
        "currentCanve", currentCanve)("levelBtn", levelBtn)("lockLevelBtn", lockLevelBtn)("lockBtn", lockBtn)(
        "unlockBtn", unlockBtn)("playerInhere", playerInhere)("chat", chat)("staffNumTxt", staffNumTxt)(
        "moneyNumTxt", moneyNumTxt)("incomeMoneyTxt", incomeMoneyTxt)("currentLvTxt", currentLvTxt)(
        "upgradeMoneyTxt", upgradeMoneyTxt)("startMoney", startMoney)("upgradeMoney", upgradeMoney)(
        "upgradeBtn", upgradeBtn)("staffNum", staffNum)("moneyMax", moneyMax)("currentMoney", currentMoney)(
        "currentMoneyStr", currentMoneyStr)("maxMoneyStr", maxMoneyStr)("incomeMoney", incomeMoney);
}

// Without a GameManager the count is 0, which makes the icon numbered 1 the next restaurant.
int Level::LevelCount() const {
    const GameManager* gm = GameManager::instance.get();
    return gm ? gm->levelCount : 0;
}

int Level::HereRestaurant() { return MapUIManager::ReturnRestaurant(); }

void Level::Awake() {
    // The 100 % of the bar is the restaurant's own number of stations, as its scene has them.
    if (int stations = Restaurant::StationsOf(world(), LevelSceneName(levelName)); stations > 0) allStageNum = stations;
}

void Level::Start() {
    if (levelBtn) levelBtn->onClick.AddListener(this, [this] { Enter(); });
    if (lockLevelBtn) lockLevelBtn->onClick.AddListener(this, [this] { OpenNew(); });
    if (upgradeBtn) upgradeBtn->onClick.AddListener(this, [this] { UpgradeOffLine(); });
    // The icon itself opens the restaurant's panel; each panel's "Close" button hides it.
    if (unlockBtn) unlockBtn->onClick.AddListener(this, [this] { ShowOnly(currentCanve); });
    for (const engine::Ref<engine::GameObject>* panel : {&lockCanve, &unlockCanve, &currentCanve}) {
        if (!*panel) continue;
        // The click handler keeps its own Ref to the panel and tests it when clicked, since the
        // loop's pointer is gone by then.
        engine::Ref<engine::GameObject> target = *panel;
        for (engine::Button* b : (*panel)->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == "Close")
                b->onClick.AddListener(this, [target] {
                    if (target) target->SetActive(false);
                });
    }
    if (playerInhere) playerInhere->SetActive(HereRestaurant() == levelNum);
    // The bubbles wait longer than the labels and the progress, whose results they use.
    Invoke("ShowStaffAndMoney", kLabelsDelay, [this] { ShowStaffAndMoney(); });
    Invoke("ShowProgress", kProgressDelay, [this] { ShowProgress(); });
    Invoke("ShowChat", kBubblesDelay, [this] { ShowChat(); });
}

// --- button actions ---

void Level::Enter() {
    MapUIManager* map = MapUIManager::Instance.get();
    if (!map || entering_) return;
    // The buttons are locked only once ChangeLevel accepts, so after a refusal the player can
    // press again.
    if (map->ChangeLevel(levelName)) {
        entering_ = true;
        SetButtonsUsable(false);
    }
}

void Level::OpenNew() {
    MapUIManager* map = MapUIManager::Instance.get();
    if (!map || map->IsLoading()) return;
    // Only the restaurant after a complete one can be opened.
    if (LastLevel && !LastLevel->canLock) return;
    Prefs::SetUnlockStage(0);
    if (map->ChangeLevel(levelName)) SetButtonsUsable(false);
}

// Also sets entering_, the flag Enter tests, so passing true makes a locked icon enterable again.
void Level::SetButtonsUsable(bool usable) {
    entering_ = !usable;
    for (auto* b : {levelBtn.get(), lockLevelBtn.get()})
        if (b) b->interactable = usable;
}

void Level::UpgradeOffLine() {
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!ads) return;
    // The reward may come after the map has gone, so the callback holds a Ref and does nothing if
    // the icon no longer exists.
    engine::Ref<Level> self(this);
    ads->ShowRewardAds(sdk::RewardType::Upgrade, [self] {
        if (Level* l = self.get()) l->OffLineUpgraded();
    });
}

// With the default startMoney 3 and upgradeMoney 10, level 2 reads "LV.2" and "+ 23 / m".
void Level::WriteUpgradeTexts(int offlineMoneyLevel) {
    if (currentLvTxt) currentLvTxt->text = "LV." + std::to_string(offlineMoneyLevel);
    if (upgradeMoneyTxt)
        upgradeMoneyTxt->text = "+ " + std::to_string(startMoney + upgradeMoney * offlineMoneyLevel) + " / m";
}

void Level::OffLineUpgraded() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The level is raised before the cap, the offer and the rate are read back, so the labels show
    // the values after the upgrade.
    gm->OffLineMoneyLevelUp(levelNum);
    moneyMax = gm->GetOffLineMoneyMax(levelNum);
    maxMoneyStr = Settings::ChangeMoneyTxt(static_cast<float>(moneyMax), 1);
    // The offer grows with the level (a higher rate, a higher cap): shown as it will be paid.
    currentMoney = gm->GetOffLineMoney(levelNum);
    currentMoneyStr = Settings::ChangeMoneyTxt(static_cast<float>(currentMoney), 1);
    if (moneyNumTxt) moneyNumTxt->text = "+ " + currentMoneyStr + " / " + maxMoneyStr;
    // ShowChat is not run again here, so a money bubble already on screen gets its new amount
    // directly. A hidden one is left alone.
    if (engine::GameObject* bubble = Bubble(Money); bubble && bubble->activeSelf())
        if (auto* label = bubble->GetComponentInChildren<engine::Text>(true)) label->text = "$ " + currentMoneyStr;
    const SaveData data = SaveData::ReadSaveData();
    if (const GameLevel* slot = data.Slot(levelNum)) WriteUpgradeTexts(slot->offlineMoneyLevel);
    incomeMoney = gm->GetOffLineMoneyRatio(levelNum);
    if (incomeMoneyTxt) incomeMoneyTxt->text = "+ " + std::to_string(incomeMoney) + " / m";
}

// --- labels, progress and bubbles ---

void Level::ShowStaffAndMoney() {
    GameManager* gm = GameManager::instance.get();
    const SaveData data = SaveData::ReadSaveData();
    // Without a save slot for this restaurant, staffNum keeps its earlier value and the upgrade
    // texts are not rewritten.
    if (const GameLevel* slot = data.Slot(levelNum)) {
        staffNum = slot->staffEmployLevel;
        WriteUpgradeTexts(slot->offlineMoneyLevel);
    }
    if (staffNumTxt) staffNumTxt->text = std::to_string(staffNum);
    // Without a GameManager the cap, the offer and the rate all read 0.
    moneyMax = gm ? gm->GetOffLineMoneyMax(levelNum) : 0;
    currentMoney = gm ? gm->GetOffLineMoney(levelNum) : 0;
    currentMoneyStr = Settings::ChangeMoneyTxt(static_cast<float>(currentMoney), 1);
    maxMoneyStr = Settings::ChangeMoneyTxt(static_cast<float>(moneyMax), 1);
    if (moneyNumTxt) moneyNumTxt->text = "+ " + currentMoneyStr + " / " + maxMoneyStr;
    incomeMoney = gm ? gm->GetOffLineMoneyRatio(levelNum) : 0;
    if (incomeMoneyTxt) incomeMoneyTxt->text = "+ " + std::to_string(incomeMoney) + " / m";
}

// Counts distinct station types, not records. With stationTypes {0, 1}, records of type 0 at
// levels 1 and 3, type 1 at level 0 and type 2 at level 1 give 1: the repeat adds nothing, level 0
// is not unlocked, and type 2 is not in the list.
int Level::CountUnlocked(const SaveData& data) const {
    const GameLevel* slot = data.Slot(levelNum);
    // A restaurant with no slot or no station list in the save counts as having nothing unlocked.
    if (!slot || !slot->saveNodes) return 0;
    std::set<int> mine(stationTypes.begin(), stationTypes.end());
    std::set<int> seen;
    for (const SaveNode& record : *slot->saveNodes) {
        const int type = static_cast<int>(record.stageType);
        if (record.level <= 0 || type < 0 || type >= kStageTypeCount) continue;
        if (!mine.empty() && !mine.count(type)) continue;
        seen.insert(type);
    }
    return static_cast<int>(seen.size());
}

void Level::DrawProgress(int unlocked) {
    // No station count means nothing to complete and nothing to draw but an empty bar.
    const int width = allStageNum > 0 ? unlocked * static_cast<int>(kBarWidth) / allStageNum : 0;
    // Multiplying before dividing matters in integer arithmetic, as 7 / 12 alone would be 0. With
    // 7 of 12 stations the bar is 110 wide and the text reads "58/100", both rounded down.
    const int percent = allStageNum > 0 ? unlocked * 100 / allStageNum : 0;
    if (progress) {
        progress->sizeDelta = {static_cast<float>(width), kBarHeight};
        // The bar's frame shows only on the icon that draws a bar.
        if (engine::Transform* frame = progress->gameObject()->transform()->parent()) frame->gameObject()->SetActive(true);
    }
    if (progressText) progressText->text = std::to_string(percent) + "/100";
}

void Level::ShowProgress() {
    // Only the newest restaurant has progress to show. On other icons canLock, the bar and its
    // frame stay as they were.
    if (levelNum != LevelCount()) return;
    const int a = CountUnlocked(SaveData::ReadSaveData());
    currentStageNum = a;
    if (allStageNum > 0 && a >= allStageNum) {
        // Completion draws no bar here; it shows on the next icon, whose bubble and lock button
        // test this flag through LastLevel.
        canLock = true;
        return;
    }
    DrawProgress(a);
}

// Gives nullptr when there is no chat object or no child of that name, so callers test the result.
engine::GameObject* Level::Bubble(const char* name) const {
    if (!chat) return nullptr;
    for (engine::Transform* t : chat->children())
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

void Level::ShowOnly(const engine::Ref<engine::GameObject>& panel) {
    // Other panels are not touched, so one that is already open stays open.
    if (panel) panel->SetActive(true);
}

void Level::ShowBubble(const char* name, const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* bubble = Bubble(name);
    if (!bubble) return;
    bubble->SetActive(true);
    if (auto* b = bubble->GetComponentInChildren<engine::Button>(true)) {
        // ShowChat can run more than once, through SetProgressValueZero for example. Clearing
        // first keeps the handlers from piling up on the bubble's button.
        b->onClick.RemoveAllListeners();
        engine::Ref<engine::GameObject> target = panel;
        b->onClick.AddListener(this, [target] {
            if (target) target->SetActive(true);
        });
    }
}

void Level::ShowChat() {
    if (lockBtn && LastLevel) {
        lockBtn->onClick.RemoveAllListeners();
        lockBtn->onClick.AddListener(this, [this] {
            // canLock is read at the click, not when the handler is added, so the panel opened
            // matches the progress known at that moment.
            if (LastLevel && LastLevel->canLock) ShowOnly(unlockCanve);
            else ShowOnly(lockCanve);
        });
    }
    // All four are hidden first and the branches below show at most one, so no bubble from an
    // earlier run stays beside the new one.
    for (const char* name : {Next, OPENANEWSTORE, YOUAREHERE, Money})
        if (engine::GameObject* b = Bubble(name)) b->SetActive(false);
    const int levelCount = LevelCount();
    // With 3 restaurants reached and the player coming from 2, icon 4 shows "Next" or
    // "OPENANEWSTORE", icon 2 shows "YOUAREHERE", icons 1 and 3 show "Money", and icon 5 shows
    // none.
    if (levelNum == levelCount + 1 && LastLevel) {
        if (LastLevel->canLock) ShowBubble(OPENANEWSTORE, unlockCanve);
        else ShowBubble(Next, lockCanve);
    } else if (levelNum == HereRestaurant()) {
        ShowBubble(YOUAREHERE, currentCanve);
    } else if (levelNum <= levelCount) {
        ShowBubble(Money, currentCanve);
        if (engine::GameObject* bubble = Bubble(Money))
            if (auto* label = bubble->GetComponentInChildren<engine::Text>(true)) label->text = "$ " + currentMoneyStr;
    }
}

std::string Level::ShownBubble() const {
    // ShowChat leaves at most one bubble active, so the first active one found is the answer.
    for (const char* name : {Next, OPENANEWSTORE, YOUAREHERE, Money})
        if (engine::GameObject* b = Bubble(name); b && b->activeSelf()) return name;
    return std::string();
}

void Level::SetProgressValueZero() {
    Prefs::SetUnlockStage(0);
    // Just the icon after the newest restaurant gets the empty bar, and DrawProgress also makes
    // its frame visible.
    if (levelNum == LevelCount() + 1) DrawProgress(0);
    ShowChat();
    if (unlockBtn) unlockBtn->gameObject()->SetActive(true);
    if (unlockCanve) unlockCanve->SetActive(false);
}

}  // namespace game
