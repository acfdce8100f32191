#pragma once
// The boot step: initialises analytics, then loads the restaurant the player was in last
// ("Game_" + "LoadingScene") in the background and lets it in once it has loaded and
// either the loading bar has finished (LoadNext) or ForceEnterGameCd seconds have passed.
// Its scene object is the boot scene's root object "GameInit".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class GameInit : public engine::Component {
public:
    float ForceEnterGameCd = 5.f;
    bool isNext = false;

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

    // The loading bar has finished.
    void LoadNext();
    // The forced entry time has passed.
    void DestroyAd();

    // Scene of the restaurant to open: "Game_" + "LoadingScene" (default 1); a number
    // that names no restaurant scene is logged and replaced by 1.
    static std::string BootSceneName();

private:
    engine::Routine Loading();
};

}  // namespace game
