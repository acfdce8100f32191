#pragma once
// The per-scene service over all stage nodes and tables: predecessor and counter checks,
// the pad refresh after an unlock, chairs for customers, and the periodic offer that
// turns the two most expensive untouched pads into advertisement pads for a while.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/state/StateLinks.h"
#include "game/stations/StationsLinks.h"

namespace game {

class StageNode;
class Area;

class StageManager : public engine::Component, public IStageManagerHook {
public:
    inline static engine::Ref<StageManager> instance;

    engine::Ref<engine::GameObject> moneyPrefab;  // the bill the pads' flying money copies
    float maxAdsTime = 240.f;                     // period of the free-level offer
    float adsTimer = 0.f;
    bool canShowAreaAds = false;
    int tableLeft = 0;

    // A table of the current list, held safely.
    struct TableEntry {
        engine::Ref<engine::Component> component;
        ITableSeats* seats = nullptr;
        ITableSeats* get() const { return component ? seats : nullptr; }
    };
    std::vector<TableEntry> tables;

    static constexpr float kSecondOfferDelay = 0.05f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // Some active node of `thisNode`'s predecessor type is unlocked.
    bool IsShowArea(const StageNode* thisNode) const;
    // The first active counter node is unlocked (false with no counter).
    bool IsUnlockCounter() const;
    // Every active node recomputes its pads, then the table list is rebuilt.
    void RefreshStageArea();
    // All active tables of the scene, in scene order.
    void UpdateTableList() override;
    // A chair for a normal customer: a started table is completed first, otherwise a
    // random free table is opened. Null when every table is taken.
    engine::Transform* GetChair();
    // A whole free table for the big eater: the first one without customers; its first
    // chair is remembered for the special customers and the table is closed to others.
    engine::Transform* GetSpeicalCostumerChair();
    // The first table of the list holds trash (the beginner's guide waits for it).
    bool GuideCleanTrash() const;
    // The offer: the two most expensive untouched pads go into advertisement mode.
    void FindAndSetAdsUnlockArea();
    // The offer's candidates in choice order (best first; at most two).
    std::vector<Area*> ChooseAdsAreas() const;
};

// Marker whose appearance switches the free-level offer on.
class StartShowAreaAds : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
