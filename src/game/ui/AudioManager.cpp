/*
 * Plays effects by number and keeps the music, effect and vibration switches in step with the
 * stored preferences. Start loads the switches and applies the music one; later each setting
 * method flips a flag and stores it, and SoundPlay checks its flag on every call.
 */
#include "game/ui/AudioManager.h"

#include "game/state/Prefs.h"

namespace game {

void AudioManager::Describe(engine::Describer& d) {
    d("audioClips", audioClips)("musicAudioSource", musicAudioSource)("groundAudioSource", groundAudioSource)(
        "soundAudioSource", soundAudioSource)("levelUpAuidoSorce", levelUpAuidoSorce)
        .State("musicFlag", musicFlag)
        .State("soundFlag", soundFlag)
        .State("isHaptic", isHaptic);
}

void AudioManager::Awake() {
    // The first one stays the instance while it lives.
    if (!instance) instance = this;
}

void AudioManager::OnDestroy() {
    // A second manager that never became the instance must not clear it.
    if (instance.get() == this) instance.Reset();
}

void AudioManager::Start() {
    musicFlag = Prefs::Music() == 0;
    soundFlag = Prefs::Sound() == 0;
    isHaptic = Prefs::Haptic() == 0;
    MusicPlay(musicFlag);
}

void AudioManager::SoundPlay(int num) {
    if (!soundFlag) return;
    engine::AudioSource* source = soundAudioSource;
    // An unknown clip number or a missing source is ignored, so callers need no check of their
    // own.
    if (!source || num < 0 || num >= static_cast<int>(audioClips.size())) return;
    source->clip = audioClips[static_cast<size_t>(num)];
    source->Play();
}

void AudioManager::MusicSetting() {
    bool before = musicFlag;
    musicFlag = !musicFlag;
    // The store is inverted: turning music off has `before` true and writes 1, which Start reads
    // back as off.
    Prefs::SetMusic(before ? 1 : 0);
    MusicPlay(musicFlag);
}

void AudioManager::SoundSetting() {
    bool before = soundFlag;
    soundFlag = !soundFlag;
    Prefs::SetSound(before ? 1 : 0);
}

void AudioManager::HapticSetting() {
    bool before = isHaptic;
    isHaptic = !isHaptic;
    Prefs::SetHaptic(before ? 1 : 0);
}

void AudioManager::MusicPlay(bool flag) {
    for (engine::AudioSource* source : {musicAudioSource.get(), groundAudioSource.get()}) {
        if (!source) continue;
        if (flag) source->Play();
        else source->Stop();
    }
}

}  // namespace game
