#pragma once
// Stand-ins for the pieces of the game that a test of one folder leaves out: the guide's
// camera routines and its hold on the machines, the rewarded-ad gateway, the cleaning
// robot, the staff registry and one staff member. Each records what it was asked; the
// components register for every interface they stand in for when they wake, as the real
// ones do (a test may still Set one by hand first).
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/dining/DiningLinks.h"
#include "game/player/ItemStack.h"
#include "game/player/PlayerLinks.h"
#include "game/specials/SpecialsLinks.h"
#include "game/state/StateLinks.h"
#include "game/stations/StationsLinks.h"
#include "game/ui/UiLinks.h"
#include "game/workforce/WorkforceLinks.h"
#include "sdk/ads/RewardedAds.h"

namespace testsupport {

// The beginner's guide: `stop` is its stopCarryItem; a showcase is recorded, a tour is
// recorded and its routine run at once.
struct FakeGuide : engine::Component, game::IGuideHold, game::ICameraShowcase, game::ICameraTour {
    bool stop = false;
    std::vector<engine::GameObject*> shown;    // showcases
    std::vector<engine::GameObject*> targets;  // tours
    void Awake() override {
        game::Presence<game::IGuideHold>::Set(this);
        game::Presence<game::ICameraShowcase>::Set(this);
        game::Presence<game::ICameraTour>::Set(this);
    }
    void OnDestroy() override {
        game::Presence<game::IGuideHold>::Clear(this);
        game::Presence<game::ICameraShowcase>::Clear(this);
        game::Presence<game::ICameraTour>::Clear(this);
    }
    bool StopCarryItem() const override { return stop; }
    void MoveCameraSoon(engine::GameObject* target) override { shown.push_back(target); }
    void MoveCamera(engine::GameObject* target, engine::Routine routine) override {
        targets.push_back(target);
        StartCoroutine(std::move(routine));
    }
};

// The rewarded-ad gateway, while it lives: every video is asked for, and its reward comes
// at once while `grant` is set, otherwise when the test calls Grant() (or `pending`).
struct FakeAds : sdk::IRewardedAds {
    bool grant = false;
    std::vector<sdk::RewardType> asked;
    std::function<void()> pending;
    FakeAds() { sdk::IRewardedAds::SetPlain(this); }
    ~FakeAds() override { sdk::IRewardedAds::SetPlain(nullptr); }
    void ShowRewardAds(sdk::RewardType type, std::function<void()> onReward) override {
        asked.push_back(type);
        if (grant) onReward();
        else pending = std::move(onReward);
    }
    void Grant() {
        auto reward = std::move(pending);
        pending = nullptr;
        if (reward) reward();
    }
};

// The cleaning robot: takes one piece of trash per Clean, counts its charges by video and
// the tables it is told to give up.
struct FakeRobot : engine::Component, game::ICleanerRobot, game::IRobotCharge, game::IRobotTargets {
    bool canCarry = true;
    int taken = 0, finished = 0, charges = 0;
    std::vector<engine::Transform*> resets;
    void Awake() override {
        game::Presence<game::ICleanerRobot>::Set(this);
        game::Presence<game::IRobotCharge>::Set(this);
        game::Presence<game::IRobotTargets>::Set(this);
    }
    bool CanCarry() const override { return canCarry; }
    void Clean(game::ItemStack& trash) override {
        if (engine::GameObject* piece = trash.Pop()) {
            ++taken;
            engine::ObjectPool::Instance().PushObj(piece->name, piece);
        }
    }
    void FinishWork() override { ++finished; }
    void Unlock() override { ++charges; }
    void ResetTarget(engine::Transform* p) override { resets.push_back(p); }
};

// The staff registry: the work offered (with the game time of each offer), the hires, and
// the three ways work is taken back.
struct FakeRegistry : engine::Component, game::IStaffRegistry, game::IStaffTargets {
    std::vector<engine::Transform*> offered, removed, removedDontStop, cleanerRemoved;
    std::vector<std::pair<double, engine::Transform*>> offers;
    int hires = 0;
    void Awake() override {
        game::Presence<game::IStaffRegistry>::Set(this);
        game::Presence<game::IStaffTargets>::Set(this);
    }
    void AddAITarget(engine::Transform* p) override {
        offered.push_back(p);
        offers.emplace_back(world().time.time, p);
    }
    void Create() override { ++hires; }
    void RemoveTarget(engine::Transform* p) override { removed.push_back(p); }
    void RemoveTargetDontStop(engine::Transform* p) override { removedDontStop.push_back(p); }
    void CleanerRemoveTarget(engine::Transform* p) override { cleanerRemoved.push_back(p); }
};

// A staff member's controller.
struct FakeStaff : engine::Component, game::IStaffMember {
    bool canCarry = true;
    int sleeps = 0;
    std::vector<engine::Transform*> navs;
    bool CanCarry() const override { return canCarry; }
    void SetCanCarry(bool v) override { canCarry = v; }
    void SetSleep() override { ++sleeps; }
    void SetNav(engine::Transform* point) override {
        canCarry = false;
        navs.push_back(point);
    }
};

}  // namespace testsupport
