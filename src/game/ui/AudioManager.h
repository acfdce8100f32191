#pragma once
// Music, ambience and the short effects of the game, with the three switches (music,
// effects, vibration) that the HUD's buttons flip. The preference store keeps each switch
// inverted: 0 on, 1 off.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class AudioManager : public engine::Component {
public:
    inline static engine::Ref<AudioManager> instance;

    // Effect clips by number: 0 button click, 4 item taken or given, 5 station upgraded,
    // 6 item thrown away, 7 station built.
    std::vector<std::string> audioClips;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> groundAudioSource;  // ambience, on and off with the music
    engine::Ref<engine::AudioSource> soundAudioSource;   // the effects, one at a time
    engine::Ref<engine::AudioSource> levelUpAuidoSorce;  // the unlock pads' rising tone
    bool musicFlag = true;
    bool soundFlag = true;
    bool isHaptic = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Plays effect `num` when effects are on, cutting off the effect before it.
    void SoundPlay(int num);
    // Each flips its switch and stores the value it had before.
    void MusicSetting();
    void SoundSetting();
    void HapticSetting();
    // Music and ambience on or off.
    void MusicPlay(bool flag);
};

}  // namespace game
