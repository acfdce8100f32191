/*
 * Turns a world's audio sources into a flat list of voices, built afresh on each call. Collect
 * walks the sources and asks Clip for the device's clip, which is matched once per game name and
 * then remembered. A voice's id comes only from its source or one-shot, so the same sound keeps
 * its id from call to call.
 */
#include "app/desktop/core/AudioBridge.h"

#include "app/desktop/core/Synth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace desktop {

std::string AudioBridge::Clip(const std::string& gameName) {
    // An empty match is remembered too, so a name without a sound isn't matched again. The length
    // reaches the engine only on this first lookup, so SetClipLengths must come before the first
    // Collect.
    auto it = matched_.find(gameName);
    if (it != matched_.end()) return it->second;
    std::string clip = MatchClip(gameName);
    matched_[gameName] = clip;
    // The engine ends a play after the clip's length: tell it how long ours is.
    auto len = lengths_.find(clip);
    if (!clip.empty() && len != lengths_.end()) engine::AudioClips::SetLength(gameName, len->second);
    return clip;
}

void AudioBridge::Collect(engine::World& world, std::vector<Voice>& out, bool effectsOff,
                          const std::function<bool(const engine::AudioSource&)>& isMusic) {
    auto* sys = world.Find<engine::AudioSystem>();
    if (!sys) return;
    const float master = engine::AudioListener::volume();
    for (engine::AudioSource* s : sys->All()) {
        // The low 24 bits are left for one-shots: instance 3 has base 50331648, and its shot with
        // serial 0 gets 50331649. Going through uint32_t keeps a negative instance id from filling
        // the upper bits.
        const uint64_t base = static_cast<uint64_t>(static_cast<uint32_t>(s->InstanceId())) << 24;
        const bool silenced = s->mute || (effectsOff && !(isMusic && isMusic(*s)));
        const float gain = silenced ? 0.f : s->volume * master;
        // isPlaying() also covers one-shots; the clip's own play position only moves while it
        // plays (stopping or ending puts it back to 0).
        const bool clipOn = s->isActiveAndEnabled() &&
                            (s->isPaused() || s->time() > 0.f || (s->oneShots().empty() && s->isPlaying()));
        Voice v;
        v.id = base;
        v.clip = Clip(s->clip);
        v.playing = clipOn && !v.clip.empty();
        v.paused = s->isPaused();
        v.loop = s->loop;
        v.pitch = s->pitch;
        v.volume = gain;
        v.startCount = static_cast<uint32_t>(s->playCount());
        out.push_back(v);
        for (const auto& shot : s->oneShots()) {
            Voice o;
            o.id = base + 1 + (static_cast<uint64_t>(shot.serial) & 0xFFFFFF);
            o.clip = Clip(shot.clip);
            o.playing = !o.clip.empty();
            o.pitch = shot.pitch;
            o.volume = gain * shot.volume;
            o.startCount = 1;
            out.push_back(o);
        }
    }
}

bool AudioBridge::Paused() { return engine::AudioListener::pause(); }

}  // namespace desktop
