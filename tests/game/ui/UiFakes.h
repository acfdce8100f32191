#pragma once
// Stand-ins for the pieces the HUD and the upgrade panels call but that live elsewhere: the
// rewarded-ad gateway, the boost pads and timed boosts, the offline time and its popup.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiLinks.h"
#include "sdk/ads/RewardedAds.h"
#include "support/GameFakes.h"

namespace uitest {

// The rewarded-ad gateway, granting every video unless a test says otherwise.
struct FakeAds : testsupport::FakeAds {
    FakeAds() { grant = true; }
};

struct FakePads : engine::Component, game::IBoostPads {
    std::vector<game::AdAreaType> returned;
    void Awake() override { game::Presence<game::IBoostPads>::Set(this); }
    void CanUseAddKey(game::AdAreaType kind) override { returned.push_back(kind); }
    void UnlockAdsArea() override {}
};

struct FakePad : engine::Component, game::IAdArea {
    int closes = 0;
    void Close() override { ++closes; }
};

// Like the real one, starting a boost starts the HUD's badge.
struct FakeBoosts : engine::Component, game::IRewardBoosts {
    std::vector<const char*> calls;
    void Awake() override { game::Presence<game::IRewardBoosts>::Set(this); }
    void OnRewardPlayerMoveSpeed() override {
        calls.push_back("OnSpeed");
        if (game::UIManager::instance) game::UIManager::instance->OnRewardPlayerMoveSpeed();
    }
    void OffRewardPlayerMoveSpeed() override { calls.push_back("OffSpeed"); }
    void OnRewardPlayerCapacity() override {
        calls.push_back("OnCapacity");
        if (game::UIManager::instance) game::UIManager::instance->OnRewardPlayerCapacity();
    }
    void OffRewardPlayerCapacity() override { calls.push_back("OffCapacity"); }
};

struct FakePopup : engine::Component, game::IOffLineRewardUI {
    int inits = 0;
    void Init() override { ++inits; }
};

struct FakeDoor : engine::Component, game::ILoadingDoor {
    void Closed() override { gameObject()->SetActive(false); }
};

}  // namespace uitest
