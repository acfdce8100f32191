#pragma once
// Keeps the list of the world's audio sources and moves their play positions each frame.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& w) : WorldSystem(w) {}

    // The current world's sources that have woken (shown at least once), creation order.
    static std::vector<AudioSource*> Sources();
    std::vector<AudioSource*> All() const;

    void Register(AudioSource* s);
    void OnComponentRemoved(Component* c) override;
    void AfterLateUpdate() override;

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
