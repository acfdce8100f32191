#include "game/ui/AudioManager.h"

namespace game {

void AudioManager::Awake() {
    if (!instance) instance = this;
}

void AudioManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void AudioManager::SoundPlay(int) {}

}  // namespace game
