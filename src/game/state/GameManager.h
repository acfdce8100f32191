#pragma once
// GameManager: the one holder of the player's progress while a scene runs (money, the
// restaurant this scene shows, the highest restaurant reached, the six upgrade levels).
// At start it restores the restaurant from the save file; afterwards every change of
// money or of a level goes through it and writes the save file at once.
//
// How the rest of the game plugs in (see StateLinks.h):
//  - StageNode implements IStageNodeState (stageType, currentLevel, spentMoney, Init,
//    RefreshArea); GameManager finds the active nodes with FindObjectsOfType.
//  - UIManager implements IHud (ChangeMoney, ProgressValue, lockNumber) and registers
//    with Presence<IHud>::Set(this) in its Awake.
//  - StageManager (IStageManagerHook::UpdateTableList), PlayerController
//    (IPlayerLevelHook::UpdatePlayerLevel), StaffManager (IStaffStartHook::StartGame) and
//    CountDownManger (ICountDownHook::ReSetTime) register the same way.
// Any of them may be missing from a scene; the step that needs it is then skipped.
//
// Offline earnings: every scene start credits the time since the previous start to each
// restaurant that has a station list (SaveOffLineTime); a restaurant turns its collected
// whole minutes into money at a rate, up to a cap, both from its hired staff (e) and its
// bought offline-earnings level (m):
//
//   restaurant  rate per minute                 cap
//   1           e + m(m + 19)/2 + 3             600m + 80e + 70
//   2           4e + m(4m + 26)/2 + 4           900m + 270e + 240
//   3           4e + m(8m + 31)/2 + 5           900m + 270e + 410
//   other       0                               0
//
// "lastStartTime" is written in UTC ("2026-01-01T12:00:00Z"), so a daylight-saving change
// neither adds nor takes an hour; a clock set back credits nothing, a time away of years is
// clamped, and all sums saturate at the 32-bit limit instead of wrapping.
//
// A scene whose currentLevel is -1 (the map) has no stations of its own: there only the
// offline operations and the levelCount step write, and no slot's station list is touched.
#include <optional>
#include <string>

#include "engine/clock/Clock.h"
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
    // Lowers the money and redraws it without writing the save file: for a purchase whose
    // next step saves (an upgrade level), so that price and level are stored together.
    void DeductMoney(int val);
    void DebugGetMoney();

    // Read-modify-write of the whole save file with this scene's part.
    void SaveGameData();
    // Puts every station back to its stored level and brings the HUD, the table list,
    // the player and the staff up to date.
    void ReadGameData();
    // Raises the file's levelCount to currentLevel (the field here keeps the old value
    // until the next scene start).
    void RefreshLevelCount();

    // --- offline earnings ---
    // Seconds since "lastStartTime" (0 when it is missing, unreadable or in the future);
    // logs them and renews "lastStartTime" to now.
    float GetOffLineTime();
    // Reads the file, renews the time stamp, credits the seconds to every slot with a
    // station list and writes the file (a failed write loses the time, never doubles it).
    void SaveOffLineTime();
    // The slot's collected seconds (never negative); 0 for numbers other than 1..3.
    int GetLevelOffLineTime(int levelId);
    // The slot's collected seconds back to 0; other numbers write nothing.
    void ClearLevelOffLineTime(int levelId);
    // One more offline-earnings level (no upper limit); other numbers write the file as is.
    void OffLineMoneyLevelUp(int levelId);
    int GetOffLineMoneyRatio(int levelId);
    int GetOffLineMoneyMax(int levelId);
    // min(rate x whole minutes, cap).
    int GetOffLineMoney(int levelId);
    // Pays `amount` and clears the slot's collected time in one write of the save file, so
    // that a crash cannot pay the same offer twice.
    void ClaimOffLineMoney(int levelId, int amount);

    // The table above for restaurant `levelId` (no file involved).
    static int OffLineMoneyRatio(int levelId, int staffEmployLevel, int offlineMoneyLevel);
    static int OffLineMoneyMax(int levelId, int staffEmployLevel, int offlineMoneyLevel);
    static int OffLineMoney(int levelId, const GameLevel& slot);
    // The time-stamp text of "lastStartTime", and its reading (also the older local form
    // "2026-01-01 12:00:00"); nullopt when it cannot be read.
    static std::string FormatStartTime(engine::Clock::TimePoint t);
    static std::optional<engine::Clock::TimePoint> ParseStartTime(const std::string& text);

    // True in a scene without stations of its own (currentLevel -1, the map).
    bool IsMapScene() const { return mapScene_; }

private:
    void TakeLevels(const SaveData& data);
    // This scene's money and (in a restaurant) its slot, into `data`.
    void PutSceneState(SaveData& data);
    double TakeOffLineSeconds();
    bool mapScene_ = false;
};

}  // namespace game
