#include "game/state/GameManager.h"

#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/store/Files.h"
#include "game/state/SaveData.h"
#include "game/state/StateHooks.h"

namespace game {

namespace {

int Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(v);
}

}  // namespace

void GameManager::Describe(engine::Describer& d) {
    d("currentLevel", currentLevel)("playerMoney", playerMoney)("levelCount", levelCount);
    DescribeLevels(d);
}

void GameManager::Awake() {
    instance = this;
    // A new scene starts with an empty object pool and event bus.
    engine::ObjectPool::Instance().Clear();
    engine::EventBus::Instance().Clear();
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void GameManager::Start() {
    if (currentLevel == -1)
        currentLevel = 1;
    else
        Prefs::SetLoadingScene(currentLevel);
    ReadGameData();
    RefreshLevelCount();
    engine::Log::Info("====================存储位置=========" + engine::Files::PersistentDataPath());
    SaveOffLineTime();
    if (ICountDownHook* countDown = Presence<ICountDownHook>::Get()) countDown->ReSetTime();
}

void GameManager::TakeLevels(const SaveData& data) {
    const GameLevel* slot = data.Slot(currentLevel);
    GameLevel none;
    levels() = (slot ? *slot : none).levels();
}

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
            for (IStageNodeState* node : nodes)
                if (node->GetStageType() == record.stageType) node->Init(record.level, record.spentMoney);
            if (record.level > 0) {
                IHud* hud = Presence<IHud>::Get();
                int lockNumber = (hud ? hud->GetLockNumber() : 0) + 1;
                if (hud) hud->SetLockNumber(lockNumber);
                if (currentLevel == levelCount) Prefs::SetUnlockStage(lockNumber);
            }
        }
    }
    if (IHud* hud = Presence<IHud>::Get()) hud->ProgressValue();

    for (IStageNodeState* node : nodes) node->RefreshArea();

    if (auto* stages = Presence<IStageManagerHook>::Get()) stages->UpdateTableList();
    if (auto* player = Presence<IPlayerLevelHook>::Get()) player->UpdatePlayerLevel();
    if (auto* staff = Presence<IStaffStartHook>::Get()) staff->StartGame();
}

void GameManager::RefreshLevelCount() {
    SaveData data = SaveData::ReadSaveData();
    if (currentLevel >= data.levelCount) data.levelCount = currentLevel;
    SaveData::WriteSaveData(data);
}

void GameManager::SaveGameData() {
    SaveData data = SaveData::ReadSaveData();
    data.playerMoney = playerMoney;
    data.currentLevel = currentLevel;
    if (GameLevel* slot = data.Slot(currentLevel)) {
        std::vector<SaveNode> list;
        for (IStageNodeState* node : world().FindObjectsOfType<IStageNodeState>())
            list.push_back(SaveNode{node->GetStageType(), node->GetCurrentLevel(), node->GetSpentMoney()});
        slot->levelId = currentLevel;
        slot->saveNodes = std::move(list);
        slot->levels() = levels();
    }
    SaveData::WriteSaveData(data);
}

void GameManager::AddMoney(int val) {
    playerMoney = Saturate(static_cast<int64_t>(playerMoney) + val);
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();
    SaveGameData();
}

void GameManager::UseMoney(int val) {
    playerMoney = Saturate(static_cast<int64_t>(playerMoney) - val);
    if (IHud* hud = Presence<IHud>::Get()) hud->ChangeMoney();
    SaveGameData();
}

void GameManager::DebugGetMoney() { AddMoney(5000); }

void GameManager::SaveOffLineTime() {
    // Not built yet: crediting the time since the last start to every saved restaurant
    // and renewing "lastStartTime" will happen here.
}

}  // namespace game
