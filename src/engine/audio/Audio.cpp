/*
 * Keeps the play state of sound sources and moves it on in real time, without making any sound. A
 * source joins the world's AudioSystem in Awake and leaves it when its component is removed. In
 * between, AfterLateUpdate hands the frame's time to Advance, which ends the clip and the
 * one-shots that have reached their length. Clip lengths, the global pause and the volume are
 * file-level state, so they are shared across worlds.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
// Built on first use, so a length can be set even during static initialisation.
std::map<std::string, float>& Lengths() {
    static std::map<std::string, float> m;
    return m;
}
float g_defaultLength = 0.5f;
bool g_paused = false;
float g_volume = 1.f;
}  // namespace

// ---------------------------------------------------------------- clips, listener

void AudioClips::SetLength(const std::string& clip, float seconds) { Lengths()[clip] = std::max(0.f, seconds); }
float AudioClips::Length(const std::string& clip) {
    auto it = Lengths().find(clip);
    return it == Lengths().end() ? g_defaultLength : it->second;
}
void AudioClips::SetDefaultLength(float seconds) { g_defaultLength = std::max(0.f, seconds); }
float AudioClips::DefaultLength() { return g_defaultLength; }
void AudioClips::Clear() {
    Lengths().clear();
    g_defaultLength = 0.5f;
}

void AudioListener::SetPause(bool paused) { g_paused = paused; }
bool AudioListener::pause() { return g_paused; }
void AudioListener::SetVolume(float v) { g_volume = std::clamp(v, 0.f, 1.f); }
float AudioListener::volume() { return g_volume; }

// ---------------------------------------------------------------- source

void AudioSource::Awake() { world().Get<AudioSystem>().Register(this); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Drops the one-shots too, which Stop leaves sounding. The position is kept, so time() still reads
// the old place until the next Play or Stop.
void AudioSource::OnDisable() {
    playing_ = false;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    ++plays_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled() || oneShotClip.empty()) return;
    OneShot s;
    s.clip = oneShotClip;
    s.volume = volumeScale;
    // Copied now, so later changes to the source's pitch don't touch this one-shot, while the main
    // clip reads the current pitch on each Advance.
    s.pitch = pitch;
    s.serial = ++oneShotSerial_;
    oneShots_.push_back(std::move(s));
}

void AudioSource::Advance(float dt) {
    if (dt <= 0.f) return;
    // The sign of the pitch is dropped: at -2, a step of 0.1 s moves the position forward by 0.2.
    const double rate = std::fabs(pitch);
    if (playing_ && !paused_) {
        position_ += dt * rate;
        const double len = AudioClips::Length(clip);
        if (position_ >= len) {
            // fmod keeps the overshoot: 0.6 in a 0.5 s loop becomes 0.1. A loop of length 0 skips
            // it, as fmod by zero gives NaN, and goes on playing.
            if (loop && len > 0) position_ = std::fmod(position_, len);
            else if (!loop) Stop();
        }
    }
    // Pause on the source doesn't hold its one-shots; the listener's pause does, because Advance
    // isn't called then.
    for (auto& s : oneShots_) s.position += dt * std::fabs(s.pitch);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.position >= AudioClips::Length(s.clip); }),
                    oneShots_.end());
}

// ---------------------------------------------------------------- system

std::vector<AudioSource*> AudioSystem::Sources() {
    World* w = World::Current();
    AudioSystem* sys = w ? w->Find<AudioSystem>() : nullptr;
    return sys ? sys->All() : std::vector<AudioSource*>{};
}

std::vector<AudioSource*> AudioSystem::All() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : sources_)
        if (!s->IsDestroying()) out.push_back(s);
    return out;
}

void AudioSystem::Register(AudioSource* s) {
    // A source listed twice would be advanced twice a frame and run at double speed.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::OnComponentRemoved(Component* c) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), c), sources_.end());
}

void AudioSystem::AfterLateUpdate() {
    if (AudioListener::pause()) return;
    const float dt = world_.time.unscaledDeltaTime;
    for (AudioSource* s : sources_) s->Advance(dt);
}

// ---------------------------------------------------------------- registration

void RegisterAudioComponents() { ComponentRegistry::Instance().Register<AudioSource>("AudioSource"); }

}  // namespace engine
