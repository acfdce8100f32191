#pragma once
// Music, ambience and the short effects of the game, with the three switches (music,
// effects, vibration) that the HUD's buttons flip and the preference store keeps.
#include "engine/core/Component.h"

namespace game {

class AudioManager : public engine::Component {
public:
    inline static engine::Ref<AudioManager> instance;

    bool musicFlag = true;
    bool soundFlag = true;
    bool isHaptic = true;

    void Awake() override;
    void OnDestroy() override;
    void SoundPlay(int num);
};

}  // namespace game
