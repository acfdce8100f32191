#pragma once

namespace engine {

// Registers AudioSource. Safe to call more than once.
void RegisterAudioComponents();

}  // namespace engine
