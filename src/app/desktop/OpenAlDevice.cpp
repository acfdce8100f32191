// Sound through OpenAL Soft behind the AudioDevice interface: one OpenAL source per game
// sound source, clips as buffers made by the synthesiser.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL has no extension header, nor the device pause it names.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice*);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice*);
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/desktop/core/Backend.h"

namespace desktop {

namespace {

// Mirrors the game's list of voices in OpenAL. AddClip stores sound data by clip name, and Sync
// then matches the sources, keyed by voice id, to the list it is given. Open has to succeed first,
// since the other calls need a current context.
class OpenAlDevice final : public AudioDevice {
public:
    ~OpenAlDevice() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. Both need the context, which is therefore destroyed after them, and the device
        // last.
        for (auto& [id, s] : sources_) alDeleteSources(1, &s.id);
        for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    bool Open(std::string* why) override {
#ifdef __linux__
        // On a machine without a sound card or sound server, say so instead of letting the
        // audio libraries print their errors.
        if (!NothingToPlayOn().empty()) {
            *why = NothingToPlayOn();
            return false;
        }
#endif
        // The final 0 keeps a value the user has already set in the environment.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            *why = "no audio output device";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        // Whatever was opened before a failure stays in the members, and the destructor releases
        // it.
        if (!context_ || !alcMakeContextCurrent(context_)) {
            *why = "the audio device refused a context";
            return false;
        }
        // The extension is optional: without it both pointers stay null and SetPaused pauses just
        // the sources.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            devicePause_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            deviceResume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
        return true;
    }

    void AddClip(const std::string& name, const Pcm& pcm) override {
        ALuint b = 0;
        alGenBuffers(1, &b);
        // The size is in bytes, two for each 16-bit sample: one second at 44100 Hz is 88200 bytes.
        alBufferData(b, AL_FORMAT_MONO16, pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * 2),
                     pcm.sampleRate);
        // Rejected data is dropped before the map is touched, so an earlier clip of that name
        // stays usable.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return;
        }
        auto it = buffers_.find(name);
        if (it != buffers_.end()) alDeleteBuffers(1, &it->second);
        buffers_[name] = b;
    }

    // The list has to hold the full set of voices on each call, as a source whose id is missing
    // from it is stopped and deleted at the end.
    void Sync(const std::vector<Voice>& voices) override {
        if (paused_) return;
        std::unordered_set<uint64_t> seen;
        for (const Voice& v : voices) {
            seen.insert(v.id);
            Source& s = sources_[v.id];
            if (!s.id) alGenSources(1, &s.id);
            auto buf = buffers_.find(v.clip);
            // A clip without a buffer counts as silence, and s.playing turns false, so the voice
            // starts afresh if the clip is added later.
            if (!v.playing || buf == buffers_.end()) {
                if (s.playing) alSourceStop(s.id);
                s.playing = false;
                continue;
            }
            // startCount catches a sound started again with the same clip while still marked as
            // playing: going from 3 to 4 restarts it from the beginning.
            bool restart = !s.playing || s.clip != v.clip || s.startCount != v.startCount;
            if (restart) {
                alSourceStop(s.id);
                alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buf->second));
                alSourcei(s.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
                // Relative to the listener and left at the origin, the sound has no panning or
                // distance fading; its loudness comes from the gain below.
                alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
                alSourcePlay(s.id);
                s.playing = true;
                s.clip = v.clip;
                s.startCount = v.startCount;
            }
            // A one-shot sound that has run out is in the stopped state, so neither line below
            // wakes it; it waits for a new startCount.
            ALint state = 0;
            alGetSourcei(s.id, AL_SOURCE_STATE, &state);
            if (v.paused && state == AL_PLAYING) alSourcePause(s.id);
            if (!v.paused && state == AL_PAUSED) alSourcePlay(s.id);
            // OpenAL rejects a pitch of zero and a negative gain, so out-of-range values are
            // pulled in: a volume of 1.3 plays as 1.
            alSourcef(s.id, AL_PITCH, std::clamp(v.pitch, 0.05f, 4.f));
            alSourcef(s.id, AL_GAIN, std::clamp(v.volume, 0.f, 1.f));
        }
        for (auto it = sources_.begin(); it != sources_.end();) {
            if (seen.count(it->first)) {
                ++it;
                continue;
            }
            alSourceStop(it->second.id);
            alDeleteSources(1, &it->second.id);
            // erase returns the next entry, so the loop goes on without using the removed
            // iterator.
            it = sources_.erase(it);
        }
    }

    // The early return keeps repeated calls from reaching the device. While paused, Sync ignores
    // its voices, so changes made meanwhile show at the first Sync after resuming.
    void SetPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        for (auto& [id, s] : sources_) {
            ALint state = 0;
            alGetSourcei(s.id, AL_SOURCE_STATE, &state);
            if (paused && state == AL_PLAYING) alSourcePause(s.id);
            if (!paused && state == AL_PAUSED) alSourcePlay(s.id);
        }
        // Also stop the device's mixing, which otherwise goes on mixing silence.
        if (devicePause_ && deviceResume_) (paused ? devicePause_ : deviceResume_)(device_);
    }

private:
#ifdef __linux__
    // An empty answer means that something may be able to play, and Open goes on. The error_code
    // overload of exists reports trouble as "not there" instead of throwing.
    static std::string NothingToPlayOn() {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::exists("/dev/snd", ec) || std::getenv("PULSE_SERVER") || std::getenv("ALSOFT_DRIVERS")) return "";
        if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
            for (const char* sock : {"/pulse/native", "/pipewire-0"})
                if (fs::exists(std::string(run) + sock, ec)) return "";
        return "no sound card or sound server";
    }
#endif

    // What was last told to OpenAL for one voice; Sync compares it with the incoming voice to
    // decide on a restart. An id of 0 means no source has been made yet.
    struct Source {
        ALuint id = 0;
        std::string clip;
        uint32_t startCount = 0;
        bool playing = false;
    };
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::string, ALuint> buffers_;
    std::unordered_map<uint64_t, Source> sources_;
    bool paused_ = false;
    LPALCDEVICEPAUSESOFT devicePause_ = nullptr;
    LPALCDEVICERESUMESOFT deviceResume_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlDevice() { return std::make_unique<OpenAlDevice>(); }

}  // namespace desktop
