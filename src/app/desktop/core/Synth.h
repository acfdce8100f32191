#pragma once
// The game's sounds, made at start-up by our own code (no sound files): short effects,
// machine hum, car horn, the unlock pad's tone, a cheerful music loop and a restaurant
// ambience. Clip names: "click", "pickup", "levelup", "unlock", "trash", "coins", "hum",
// "horn", "tone", "music", "ambience".
#include <map>
#include <string>

#include "app/desktop/core/Backend.h"

namespace desktop {

std::map<std::string, Pcm> SynthesizeSounds(int sampleRate = 44100);

// The clip for a name the game uses: exact names first, then the clip whose name the
// game's name contains ("Audio/Coins01" -> "coins"); "" when none fits.
std::string MatchClip(const std::string& gameName);

}  // namespace desktop
