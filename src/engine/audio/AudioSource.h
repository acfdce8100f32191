#pragma once
// Sound state. A source plays one clip at a time (Play cuts off what it played), plus any
// number of one-shot clips over it. The engine keeps the state and the play position; the
// desktop front end makes the sound. It finds the sources through AudioSystem::Sources()
// and sees new plays by their counters: playCount() grows with every Play, and every
// one-shot carries its own serial number.
//
// Playing follows real time (a time scale of 0 does not stop sound); the global pause of
// AudioListener holds every source where it is. A clip that does not loop ends after its
// length from AudioClips (0.5 s unless told), faster or slower with the pitch.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    // Plays whenever its object is shown.
    bool playOnAwake = false;
    bool mute = false;

    void Describe(Describer& d) override {
        d("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnAwake", playOnAwake)("mute", mute);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // From the start of `clip`. Nothing happens on a hidden or disabled source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The clip is playing (not paused, not over), or a one-shot still sounds.
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(position_); }

    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.f);

    struct OneShot {
        std::string clip;
        float volume = 1.f;
        float pitch = 1.f;
        int serial = 0;
        double position = 0;
    };
    // The one-shots still sounding, oldest first.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    int playCount() const { return plays_; }
    int oneShotCount() const { return oneShotSerial_; }

    // Moves the play position on by `dt` seconds of real time (the audio system does this).
    void Advance(float dt);

private:
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    int plays_ = 0;
    int oneShotSerial_ = 0;
    std::vector<OneShot> oneShots_;
};

// Clip lengths in seconds, by clip name (the front end fills it from the sound files).
struct AudioClips {
    static void SetLength(const std::string& clip, float seconds);
    // The length given, else the default.
    static float Length(const std::string& clip);
    static void SetDefaultLength(float seconds);
    static float DefaultLength();
    static void Clear();
};

// The global listener: one pause and one volume for all sound.
struct AudioListener {
    static void SetPause(bool paused);
    static bool pause();
    static void SetVolume(float v);
    static float volume();
};

}  // namespace engine
