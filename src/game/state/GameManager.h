#pragma once
// GameManager: the one holder of the player's progress while a scene runs (money, the
// restaurant this scene shows, the highest restaurant reached, the six upgrade levels).
// At start it restores the restaurant from the save file; afterwards every change of
// money or of a level goes through it and writes the save file at once.
//
// How the rest of the game plugs in (see StateHooks.h):
//  - StageNode implements IStageNodeState (stageType, currentLevel, spentMoney, Init,
//    RefreshArea); GameManager finds the active nodes with FindObjectsOfType.
//  - UIManager implements IHud (ChangeMoney, ProgressValue, lockNumber) and registers
//    with Presence<IHud>::Set(this) in its Awake.
//  - StageManager (IStageManagerHook::UpdateTableList), PlayerController
//    (IPlayerLevelHook::UpdatePlayerLevel), StaffManager (IStaffStartHook::StartGame) and
//    CountDownManger (ICountDownHook::ReSetTime) register the same way.
// Any of them may be missing from a scene; the step that needs it is then skipped.
//
// Offline earnings: SaveOffLineTime is called at start-up step 5 but does nothing yet;
// crediting the time away belongs with the other offline operations.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"

namespace game {

class GameManager : public engine::Component, public UpgradeLevels {
public:
    inline static engine::Ref<GameManager> instance;

    // Preference key of the last start time.
    static constexpr const char* lastStartTime = PrefKeys::lastStartTime;

    // Scene value: 1, 2 or 3 select a save slot; another number has none (nothing but the
    // money is stored); -1 (the map, scenes without stations) becomes 1 at start and
    // leaves "LoadingScene" as it is.
    int currentLevel = 1;
    int playerMoney = 0;
    int levelCount = 0;  // highest restaurant entered, as read at start
    // The six upgrade levels: the UpgradeLevels members (playerMoveSpeedLevel, ...).

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Money saturates at the 32-bit limits instead of wrapping.
    void AddMoney(int val);
    void UseMoney(int val);
    void DebugGetMoney();

    // Read-modify-write of the whole save file with this scene's part.
    void SaveGameData();
    // Puts every station back to its stored level and brings the HUD, the table list,
    // the player and the staff up to date.
    void ReadGameData();
    // Raises the file's levelCount to currentLevel (the field here keeps the old value
    // until the next scene start).
    void RefreshLevelCount();

    // Offline earnings: call point at start-up; does nothing yet (see the note above).
    void SaveOffLineTime();

private:
    void TakeLevels(const SaveData& data);
};

}  // namespace game
