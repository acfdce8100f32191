#pragma once
// The boost-pad scheduler of a restaurant: once a minute it puts a pad of a kind that is
// available on the free boost spot nearest to the player. A kind is out of the list while
// its pad is on the floor and, for the timed kinds, while the boost runs. Restaurant 1
// enables the pads when the guide reaches the counter; the others 0.05 s after start,
// with the first pad a minute later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UiLinks.h"

namespace game {

class BoostArea;

class AdsAreaController : public engine::Component, public IBoostPads {
public:
    inline static engine::Ref<AdsAreaController> instance;

    std::vector<AdAreaType> canUse{AdAreaType::Money, AdAreaType::Glove, AdAreaType::Shoes};
    int unlocked = 0;
    std::vector<engine::Ref<BoostArea>> boostArea;  // every spot of the scene, scene order
    float minDistance = 0.f;
    int minNum = 0;

    static constexpr float kInitDelay = 0.05f;
    static constexpr float kOfferPeriod = 60.f;
    static constexpr float kFirstOfferDelay = 60.f;
    static constexpr float kNoSpot = 99999.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void InitAdsAre();
    // Offers from now on, the first after `startTime` seconds. There is one schedule per
    // scene: once it runs, a further call changes nothing.
    void OpenAdsArea(float startTime);
    // The guide reached the counter: the first pad at once, and the pads stay enabled.
    void UnlockAdsArea() override;
    // One offer.
    void AdsItemPlay();
    // A pad of `spot` would lie on a pad that is shown (a station's, an upgrade's, the
    // selling spot, the robot's station): standing there would open both, and the boost
    // pad would hide the other's price. Such a spot is not offered.
    bool CoversAPad(const BoostArea& spot) const;
    // A kind may be offered again (once in the list at most).
    void CanUseAddKey(AdAreaType kind) override;
    bool Scheduled() const { return scheduled_; }

private:
    bool scheduled_ = false;
};

}  // namespace game
