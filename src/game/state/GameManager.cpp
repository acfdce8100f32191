/*
 * Carries a restaurant's progress between the save and the scene, and keeps the player's money and
 * offline earnings. At the start of a scene the stored station records are handed to the station
 * nodes, the hooks are told, and the time since the last stamp is credited to the restaurants.
 * Later changes read the whole save, alter their part and write it back, so that the other
 * restaurants' slots survive. Offline earnings are computed from a stored slot when asked for.
 */
#include "game/state/GameManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/store/Files.h"
#include "game/state/SaveData.h"
#include "game/state/StateLinks.h"

namespace game {

namespace {

// Sums are made in 64 bits and cut to the int range here, so 2147483647 + 5000 stays at 2147483647
// instead of wrapping to a negative balance.
int Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(v);
}

}  // namespace

void GameManager::Describe(engine::Describer& d) {
    d("currentLevel", currentLevel).State("playerMoney", playerMoney).State("levelCount", levelCount);
    DescribeLevels(d);
}

void GameManager::Awake() {
    instance = this;
    // Noted before Start turns -1 into 1; after that, currentLevel alone can't tell the map from
    // restaurant 1.
    mapScene_ = currentLevel == -1;
    // A new scene starts with an empty object pool and event bus.
    engine::ObjectPool::Instance().Clear();
    engine::EventBus::Instance().Clear();
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void GameManager::Start() {
    if (currentLevel == -1) {
        mapScene_ = true;
        currentLevel = 1;
    }
    else
        Prefs::SetLoadingScene(currentLevel);
    ReadGameData();
    RefreshLevelCount();
    engine::Log::Info("====================存储位置=========" + engine::Files::PersistentDataPath());
    SaveOffLineTime();
    if (ICountDownHook* countDown = Presence<ICountDownHook>::Get()) countDown->ReSetTime();
}

// A missing slot gives default levels, so nothing from an earlier read stays behind.
void GameManager::TakeLevels(const SaveData& data) {
    const GameLevel* slot = data.Slot(currentLevel);
    GameLevel none;
    levels() = (slot ? *slot : none).levels();
}

// Resets every station to zero first, then applies the stored records, so a station without a
// record ends up at level 0. Needs currentLevel to be a real slot number, which Start sees to for
// the map.
void GameManager::ReadGameData() {
    // One search, kept for the whole restore: nodes shown by Init below do not join in.
    std::vector<IStageNodeState*> nodes = world().FindObjectsOfType<IStageNodeState>();
    for (IStageNodeState* node : nodes) node->Init(0, 0);

    SaveData data = SaveData::ReadSaveData();
    playerMoney = data.playerMoney;
    levelCount = data.levelCount;
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();

    TakeLevels(data);
    const GameLevel* slot = data.Slot(currentLevel);
    if (slot && slot->saveNodes) {
        for (const SaveNode& record : *slot->saveNodes) {
            int level = 0;
            bool matched = false;
            for (IStageNodeState* node : nodes)
                if (node->GetStageType() == record.stageType) {
                    node->Init(record.level, record.spentMoney);
                    level = node->GetCurrentLevel();  // a purchase paid in full is finished
                    matched = true;
                }
            // A record of a station this restaurant does not have is no unlock here.
            if (matched && level > 0) {
                IHud* hud = Presence<IHud>::Get();
                // Counts the stored stations that are both present here and above level 0: matched
                // records at levels 2, 0 and 1 raise the number by 2.
                int lockNumber = (hud ? hud->GetLockNumber() : 0) + 1;
                if (hud) hud->SetLockNumber(lockNumber);
                // Only the newest restaurant, as the save knew it when it was read, moves the
                // stored unlock stage; going back to an earlier one leaves it alone.
                if (currentLevel == levelCount) Prefs::SetUnlockStage(lockNumber);
            }
        }
    }
    if (IHud* hud = Presence<IHud>::Get()) hud->ProgressValue();

    // A separate pass, so that every station already has its restored level when the first area is
    // refreshed.
    for (IStageNodeState* node : nodes) node->RefreshArea();

    // These hooks come last because the stations and levels() are restored only by now.
    if (auto* stages = Presence<IStageManagerHook>::Get()) stages->UpdateTableList();
    if (auto* player = Presence<IPlayerLevelHook>::Get()) player->UpdatePlayerLevel();
    if (auto* staff = Presence<IStaffStartHook>::Get()) staff->StartGame();
}

// Raises the stored count but never lowers it: with 2 stored, restaurant 3 makes it 3 and
// restaurant 1 leaves it at 2. The member levelCount keeps the value read before.
void GameManager::RefreshLevelCount() {
    SaveData data = SaveData::ReadSaveData();
    if (currentLevel >= data.levelCount) data.levelCount = currentLevel;
    SaveData::WriteSaveData(data);
}

void GameManager::SaveGameData() {
    SaveData data = SaveData::ReadSaveData();
    PutSceneState(data);
    SaveData::WriteSaveData(data);
}

// Only fills in `data`; the caller reads it beforehand and writes it afterwards. From the map,
// money is the only thing that changes.
void GameManager::PutSceneState(SaveData& data) {
    data.playerMoney = playerMoney;
    // The map stands in slot 1 only for reading: writing its empty station list there
    // would wipe restaurant 1.
    if (mapScene_) return;
    data.currentLevel = currentLevel;
    if (GameLevel* slot = data.Slot(currentLevel)) {
        // The list grows while old records are checked against it, so two old records of one
        // station type leave just the first.
        std::vector<SaveNode> list;
        for (IStageNodeState* node : world().FindObjectsOfType<IStageNodeState>())
            list.push_back(SaveNode{node->GetStageType(), node->GetCurrentLevel(), node->GetSpentMoney()});
        // Records of stations this scene does not have (a station a newer scene dropped,
        // or one an older build left) are carried through unchanged, after the scene's.
        if (slot->saveNodes)
            for (const SaveNode& old : *slot->saveNodes)
                if (std::none_of(list.begin(), list.end(), [&](const SaveNode& n) { return n.stageType == old.stageType; }))
                    list.push_back(old);
        slot->levelId = currentLevel;
        // Replaced only now, since the loop above still reads the old records.
        slot->saveNodes = std::move(list);
        slot->levels() = levels();
    }
}

void GameManager::AddMoney(int val) {
    playerMoney = Saturate(static_cast<int64_t>(playerMoney) + val);
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();
    SaveGameData();
}

void GameManager::UseMoney(int val) {
    DeductMoney(val);
    SaveGameData();
}

// Does not write the save; the caller has to, as UseMoney does.
void GameManager::DeductMoney(int val) {
    playerMoney = Saturate(static_cast<int64_t>(playerMoney) - val);
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();
}

void GameManager::DebugGetMoney() { AddMoney(5000); }

// --- offline earnings ---

namespace {

constexpr int kSecondsPerMinute = 60;
// Levels beyond this give amounts far past the 32-bit limit anyway; clamping them keeps
// the products below inside 64 bits.
constexpr int64_t kLevelClamp = 1 << 20;

// Enough where the level is only multiplied by a constant: 900 times the largest int is far inside
// 64 bits.
int64_t Level(int v) { return std::max(0, v); }
int64_t SquaredLevel(int v) { return std::clamp<int64_t>(v, 0, kLevelClamp); }

}  // namespace

std::string GameManager::FormatStartTime(engine::Clock::TimePoint t) {
    return engine::Clock::FormatWith(t, "%Y-%m-%dT%H:%M:%SZ", true);
}

// Exactly seven fields must match: text after the Z fills `tail`, makes it eight and sends the
// stamp to the local form.
std::optional<engine::Clock::TimePoint> GameManager::ParseStartTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    char zone = 0, tail = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c%c", &y, &mo, &d, &h, &mi, &s, &zone, &tail) == 7 &&
        zone == 'Z') {
        // timegm would quietly roll day 32 into the next month, so such dates are refused first.
        if (!engine::Clock::IsValidDateTime(y, mo, d, h, mi, s)) return std::nullopt;
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // Reads the fields as UTC; mktime would shift them by the device's time zone.
        std::time_t tt = timegm(&tm);
        if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
        return std::chrono::system_clock::from_time_t(tt);
    }
    // Saves from before the UTC stamp hold the local form.
    return engine::Clock::Parse(text);
}

// Reading the time away also uses it up: the stamp moves to now, so a second call returns only the
// seconds since the first. A missing or unreadable stamp counts as 0 seconds and is replaced.
double GameManager::TakeOffLineSeconds() {
    const engine::Clock::TimePoint now = engine::Clock::Now();
    std::optional<engine::Clock::TimePoint> last = ParseStartTime(Prefs::LastStartTime());
    double seconds = last ? std::chrono::duration<double>(now - *last).count() : 0.0;
    // A clock set back (or a stamp in the future) is no time away, and the stamp stays
    // where it is: moving it back would pay the same stretch again once the clock is set
    // forward. Years are clamped.
    const bool backwards = last && now < *last;
    if (!(seconds > 0)) seconds = 0;
    seconds = std::min(seconds, static_cast<double>(std::numeric_limits<int32_t>::max()));
    engine::Log::Info("Offline Time: " + std::to_string(seconds));
    if (!backwards) Prefs::SetLastStartTime(FormatStartTime(now));
    return seconds;
}

// Seconds returned here are gone for SaveOffLineTime, as both take them from the same stamp.
float GameManager::GetOffLineTime() { return static_cast<float>(TakeOffLineSeconds()); }

void GameManager::SaveOffLineTime() {
    SaveData data = SaveData::ReadSaveData();
    // The stamp is renewed before the credit is written: a failed write loses this
    // stretch of time rather than crediting it again at the next start.
    const int64_t seconds = static_cast<int64_t>(TakeOffLineSeconds());
    for (int n = 1; n <= 3; ++n) {
        GameLevel* slot = data.Slot(n);
        // A restaurant with no station list yet earns nothing; the others are each credited the
        // full stretch, not a share of it.
        if (!slot->saveNodes) continue;
        slot->offlineTime = Saturate(std::max(0, slot->offlineTime) + seconds);
    }
    SaveData::WriteSaveData(data);
}

int GameManager::GetLevelOffLineTime(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    const GameLevel* slot = data.Slot(levelId);
    return slot ? std::max(0, slot->offlineTime) : 0;
}

void GameManager::ClearLevelOffLineTime(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    GameLevel* slot = data.Slot(levelId);
    if (!slot) return;
    slot->offlineTime = 0;
    SaveData::WriteSaveData(data);
}

void GameManager::OffLineMoneyLevelUp(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    if (GameLevel* slot = data.Slot(levelId))
        slot->offlineMoneyLevel = Saturate(static_cast<int64_t>(slot->offlineMoneyLevel) + 1);
    SaveData::WriteSaveData(data);
}

// Money per minute away. Restaurant 1 with staff level 2 and money level 3 gives 2 + 3 * 22 / 2 +
// 3 = 38. In restaurant 3 the product can be odd and the half is dropped: money level 1 gives 39 /
// 2 = 19, plus 5 makes 24 without staff.
int GameManager::OffLineMoneyRatio(int levelId, int staffEmployLevel, int offlineMoneyLevel) {
    const int64_t e = Level(staffEmployLevel), m = SquaredLevel(offlineMoneyLevel);
    switch (levelId) {
        case 1: return Saturate(e + m * (m + 19) / 2 + 3);
        case 2: return Saturate(4 * e + m * (4 * m + 26) / 2 + 4);
        case 3: return Saturate(4 * e + m * (8 * m + 31) / 2 + 5);
        default: return 0;
    }
}

// The most one absence can pay. The same restaurant 1 levels, 2 and 3, give 1800 + 160 + 70 =
// 2030, reached in the 54th minute at 38 a minute.
int GameManager::OffLineMoneyMax(int levelId, int staffEmployLevel, int offlineMoneyLevel) {
    const int64_t e = Level(staffEmployLevel), m = Level(offlineMoneyLevel);
    switch (levelId) {
        case 1: return Saturate(600 * m + 80 * e + 70);
        case 2: return Saturate(900 * m + 270 * e + 240);
        case 3: return Saturate(900 * m + 270 * e + 410);
        default: return 0;
    }
}

// Only whole minutes pay: at rate 38 and cap 2030, 1799 s is 29 minutes and pays 1102, while 3600
// s would make 2280 and pays 2030.
int GameManager::OffLineMoney(int levelId, const GameLevel& slot) {
    const int64_t rate = OffLineMoneyRatio(levelId, slot.staffEmployLevel, slot.offlineMoneyLevel);
    const int64_t cap = OffLineMoneyMax(levelId, slot.staffEmployLevel, slot.offlineMoneyLevel);
    const int64_t minutes = std::max(0, slot.offlineTime) / kSecondsPerMinute;
    return Saturate(std::min(rate * minutes, cap));
}

// Works from the stored slot, so a level changed in the scene counts once it has been saved.
int GameManager::GetOffLineMoneyRatio(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    const GameLevel* slot = data.Slot(levelId);
    return slot ? OffLineMoneyRatio(levelId, slot->staffEmployLevel, slot->offlineMoneyLevel) : 0;
}

int GameManager::GetOffLineMoneyMax(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    const GameLevel* slot = data.Slot(levelId);
    return slot ? OffLineMoneyMax(levelId, slot->staffEmployLevel, slot->offlineMoneyLevel) : 0;
}

int GameManager::GetOffLineMoney(int levelId) {
    SaveData data = SaveData::ReadSaveData();
    const GameLevel* slot = data.Slot(levelId);
    return slot ? OffLineMoney(levelId, *slot) : 0;
}

// The payment and the cleared time go out in one write, so the save never holds one without the
// other. `amount` is the caller's and is not compared with OffLineMoney. The slot may be another
// restaurant's than the scene's, as when claiming from the map.
void GameManager::ClaimOffLineMoney(int levelId, int amount) {
    playerMoney = Saturate(static_cast<int64_t>(playerMoney) + amount);
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();
    SaveData data = SaveData::ReadSaveData();
    PutSceneState(data);
    if (GameLevel* slot = data.Slot(levelId)) slot->offlineTime = 0;
    SaveData::WriteSaveData(data);
}

}  // namespace game
