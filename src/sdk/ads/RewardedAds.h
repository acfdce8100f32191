#pragma once
// The rewarded-video side of the ad gateway, as the game's callers see it. The gateway
// registers itself with IRewardedAds::Set(this) when it becomes the instance; until then
// Get() is null and callers simply grant nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sdk {

// Purposes of a rewarded video; the numbers follow the ads SDK's placement list.
enum class RewardType : int {
    Null = 0,
    UnlockRobot = 1,
    GetMoney = 2,
    DoubleMoney = 3,
    Upgrade = 4,
    GetSkin = 5,
    Revive = 6,
    SkinProgress = 7,
    Test = 8,
    GetBuff = 9,
};

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // Requests a video; `onReward` runs once, on the main thread, only when the reward is
    // granted (never when no video is ready or it is closed early).
    virtual void ShowRewardAds(RewardType type, std::function<void()> onReward) = 0;

    // The gateway of this run, or null while there is none.
    static IRewardedAds* Get() {
        if (owner_) return impl_;
        return plain_;
    }
    // Registers a gateway component (read as null once it is destroyed).
    template <class C>
    static void Set(C* gateway) {
        owner_.Reset(gateway);
        impl_ = gateway;
        plain_ = nullptr;
    }
    // Registers a gateway that is not a component (tests, tools); null clears.
    static void SetPlain(IRewardedAds* gateway) {
        owner_.Reset();
        impl_ = nullptr;
        plain_ = gateway;
    }

private:
    inline static engine::Ref<engine::Component> owner_;
    inline static IRewardedAds* impl_ = nullptr;
    inline static IRewardedAds* plain_ = nullptr;
};

}  // namespace sdk
