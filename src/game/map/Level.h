#pragma once
// One restaurant icon on the map. It enters its restaurant, opens it as the next one once
// the newest restaurant is complete, shows the staff, the offline money waiting there, its
// rate and the offline-earnings level (bought with a video), the progress bar of the newest
// restaurant, and one of four speech bubbles:
//   "Next"          the next restaurant while the newest one is not complete;
//   "OPENANEWSTORE" the next restaurant once it is;
//   "YOUAREHERE"    the restaurant the player came from;
//   "Money"         every other restaurant reached, with the offline money waiting.
//
// Progress is counted from the newest restaurant's own station list in the save file, only
// records of that restaurant's stations (`stationTypes`; any station type when empty), each
// type once, so another restaurant's unlocks never show here.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/LevelName.h"

namespace game {

class SaveData;

class Level : public engine::Component {
public:
    LevelName levelName = LevelName::Game_1;
    int levelNum = 1;
    engine::Ref<Level> LastLevel;  // the icon of restaurant levelNum - 1, may be absent
    // The bar: 190 wide at 100 %, 65 high; its parent (the frame) is shown when it is drawn.
    engine::Ref<engine::RectTransform> progress;
    engine::Ref<engine::Text> progressText;
    int allStageNum = 0;  // the restaurant's stations, counted from its scene file at Awake
    int currentStageNum = 0;
    bool canLock = false;
    std::vector<int> stationTypes;  // the restaurant's stations (StageType values)
    engine::Ref<engine::GameObject> lockCanve;     // previous restaurant not complete yet
    engine::Ref<engine::GameObject> unlockCanve;   // open the new restaurant
    engine::Ref<engine::GameObject> currentCanve;  // the restaurant's own panel
    engine::Ref<engine::Button> levelBtn;          // enter
    engine::Ref<engine::Button> lockLevelBtn;      // open the new restaurant
    engine::Ref<engine::Button> lockBtn;           // the icon, locked look
    engine::Ref<engine::Button> unlockBtn;         // the icon, unlocked look
    engine::Ref<engine::GameObject> playerInhere;  // "you are here" marker
    engine::Ref<engine::Transform> chat;           // the four bubbles
    engine::Ref<engine::Text> staffNumTxt;
    engine::Ref<engine::Text> moneyNumTxt;
    engine::Ref<engine::Text> incomeMoneyTxt;
    engine::Ref<engine::Text> currentLvTxt;
    engine::Ref<engine::Text> upgradeMoneyTxt;
    int startMoney = 3;
    int upgradeMoney = 10;
    engine::Ref<engine::Button> upgradeBtn;
    // Working values.
    int staffNum = 0;
    int moneyMax = 0;
    int currentMoney = 0;
    std::string currentMoneyStr;
    std::string maxMoneyStr;
    int incomeMoney = 0;

    static constexpr float kLabelsDelay = 0.1f;
    static constexpr float kProgressDelay = 0.1f;
    static constexpr float kBubblesDelay = 0.5f;
    static constexpr float kBarWidth = 190.f;
    static constexpr float kBarHeight = 65.f;
    static constexpr const char* Next = "Next";
    static constexpr const char* OPENANEWSTORE = "OPENANEWSTORE";
    static constexpr const char* YOUAREHERE = "YOUAREHERE";
    static constexpr const char* Money = "Money";

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

    // --- button actions ---
    void Enter();
    void OpenNew();
    void UpgradeOffLine();
    // The upgrade after the video's reward.
    void OffLineUpgraded();

    void ShowStaffAndMoney();
    void ShowProgress();
    void ShowChat();
    void SetProgressValueZero();
    void SetButtonsUsable(bool usable);

    // Unlocked stations of restaurant `levelNum` in the save file, counted as above.
    int CountUnlocked(const SaveData& data) const;
    // The bubble shown now ("" for none).
    std::string ShownBubble() const;

private:
    void DrawProgress(int unlocked);
    void ShowOnly(const engine::Ref<engine::GameObject>& panel);
    engine::GameObject* Bubble(const char* name) const;
    void ShowBubble(const char* name, const engine::Ref<engine::GameObject>& panel);
    void WriteUpgradeTexts(int offlineMoneyLevel);
    int LevelCount() const;
    static int HereRestaurant();
    bool entering_ = false;
};

}  // namespace game
