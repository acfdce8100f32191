#pragma once
// The play-time reporter: one message to the maker's analytics library when the game
// starts and one when it quits, with the seconds played in between. Kept across scene
// loads; one made later by another scene removes itself.
//
// appId, appKey, appSecret and packName are settings (assets/settings/ruvo.json), not
// scene values; the id, key and secret never reach the log.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sdk {
class IRuvoBridge;
}

namespace game {

class RuvoGAManager : public engine::Component {
public:
    inline static engine::Ref<RuvoGAManager> Instance;

    int64_t appId = 0;
    std::string appKey;
    std::string appSecret;
    std::string packName;
    bool _isInit = false;
    int64_t _startTime = 0;  // seconds since 1970 when the game started

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void Init();
    void SendStartMessage();
    // The quit message; the app quits (desktop window closed, headless run over).
    void OnApplicationQuit();

    // "phone", "tablet" (a handheld whose model starts with "iPad") or "pc".
    static std::string DeviceCategory();
    // Reads the settings file; false with the reason (the values read are kept).
    bool LoadSettings(std::string* error);

private:
    void BeginMessage(sdk::IRuvoBridge& lib) const;
    // Seconds since 1970, as sent in "client_time".
    static int64_t Now();
    // Play time is counted in the world's real frame time, which never jumps: a clock
    // change or a switch to summer time cannot make it negative.
    double startedAt_ = 0;
    bool duplicate_ = false;
    bool quitSent_ = false;
    int quitListener_ = 0;
};

}  // namespace game
