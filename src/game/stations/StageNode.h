#pragma once
// One station slot of a restaurant (a table, the counter, a machine, the door, ...). Level
// 0 is locked, 1 built, higher levels are upgrades. The node shows the objects of the
// levels it has reached, keeps its two pads (unlock and upgrade) in step with the
// restaurant, and tells its registered station about every level.
//
// A station (machine, counter, packing table, drive-thru window) implements INodeBase,
// lives inside the objects of its node's first level (hidden until the node is built) and
// registers when it is created:
//
//     void Awake() override {
//         if (auto* node = GetComponentInParent<StageNode>()) node->Set(this);
//     }
//
// Set answers at once with LevelUp(currentLevel); every purchase sends LevelUp again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/stations/StationsLinks.h"
#include "game/stations/NodeLevel.h"
#include "game/state/StageType.h"
#include "game/state/StateLinks.h"

namespace game {

class Area;

// The station that registered with a node, held safely: reads as null once the station's
// component is destroyed.
class NodeChild {
public:
    void Set(INodeBase* station);
    INodeBase* get() const;
    explicit operator bool() const { return get() != nullptr; }
    INodeBase* operator->() const { return get(); }

private:
    engine::Ref<engine::Component> ref_;
    INodeBase* station_ = nullptr;
    bool plain_ = false;  // a station that is not a component: kept as given
};

class StageNode : public engine::Component, public IStageNodeState {
public:
    StageType stageType = StageType::HRUP;
    StageType preType = StageType::HRUP;
    int currentLevel = 0;
    int spentMoney = 0;
    std::vector<NodeLevel> nodeLevels;
    int maxLevel = 0;
    engine::Ref<engine::GameObject> area;         // unlock pad (level 0)
    engine::Ref<engine::GameObject> upgradeArea;  // upgrade pad (levels 1 .. maxLevel - 1), may be absent
    bool isShowArea = false;
    bool isUnlock = false;
    int currentMoney = 0;  // price of the next level; -1 when an advertisement buys it
    NodeChild childComponent;

    // Restores the node to `level` with `money` already paid towards the next one.
    void Init(int level, int money) override;
    // Shows the objects of every reached level; the stations inside register through Set.
    void UnlockStage();
    // A station registers and is told the node's level at once.
    void Set(INodeBase* nodeBase);
    // The next level is bought (its price paid or its advertisement watched).
    void AreaUnlock();
    // Which of the node's pads are shown now.
    void RefreshArea() override;

    // The pad components on `area` / `upgradeArea` (null when absent).
    Area* AreaPad() const;
    StageType GetStageType() const override { return stageType; }
    int GetCurrentLevel() const override { return currentLevel; }
    int GetSpentMoney() const override { return spentMoney; }
    Area* UpgradePad() const;

    void Describe(engine::Describer& d) override;

    static constexpr const char* kUnlockError = "解锁错误，解锁时当前等级不能大于最大等级,且不能为0";

private:
    int PriceOfEntry(int entry) const;
    static void ShowObject(engine::GameObject* go, bool show);
};

}  // namespace game
