#pragma once
// Turns the engine's audio state (AudioSource components, the listener's pause and
// volume) into the voices the sound device plays: one voice per source for its clip, and
// one per one-shot still sounding.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/core/Backend.h"

namespace engine {
class World;
class AudioSource;
}  // namespace engine

namespace desktop {

class AudioBridge {
public:
    // Lengths of the clips the device has, so the engine times plays the way they sound.
    void SetClipLengths(std::map<std::string, float> lengths) { lengths_ = std::move(lengths); }

    // The voices of the world's sources this frame; clip names are already matched to the
    // device's clips (a source whose clip has no sound stays silent). While `effectsOff`,
    // only the sources `isMusic` names are heard; the others keep their place, silent, and
    // are heard again when the player turns the sound back on.
    void Collect(engine::World& world, std::vector<Voice>& out, bool effectsOff = false,
                 const std::function<bool(const engine::AudioSource&)>& isMusic = {});
    // The listener's global pause.
    static bool Paused();

private:
    std::string Clip(const std::string& gameName);

    std::map<std::string, float> lengths_;
    std::map<std::string, std::string> matched_;  // game name -> device clip ("" for none)
};

}  // namespace desktop
