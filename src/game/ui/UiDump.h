#pragma once
// What the interface shows, for the headless runner's state dump:
//   hud      {money: the money label, progress: the progress text}  (null without a HUD)
//   switches {music, sound, haptic}: true while on (from the audio manager, or from the
//            stored preferences when the scene has none)
#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json HudDump();
nlohmann::ordered_json SwitchesDump();

}  // namespace game
