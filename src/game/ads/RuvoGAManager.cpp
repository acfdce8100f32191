/*
 * Reports a game run to the Ruvo library in two messages, one at the start and one at quit. Awake
 * keeps the first instance, reads the settings and runs Init, which hands the identifiers over,
 * starts the library and sends the start message; a quit listener sends the other. Both messages
 * open through BeginMessage, add their own fields and end with PostMsg and CompleteMsg.
 * startedAt_, taken in Init, is what the quit message measures the played time from.
 */
#include "game/ads/RuvoGAManager.h"

#include <charconv>

#include "engine/clock/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/common/CommonTools.h"
#include "game/common/Singletons.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/app/AppEvents.h"
#include "sdk/device/DeviceInfo.h"
#include "sdk/ruvo/RuvoBridge.h"

namespace game {

void RuvoGAManager::Describe(engine::Describer& d) { d.State("_isInit", _isInit); }

int64_t RuvoGAManager::Now() { return CommonTools::ConvertTimeStamp(engine::Clock::Now()); }

// rfind with position 0 is a prefix test: a handheld model such as "iPad13,4" is a "tablet", and
// every other handheld is a "phone".
std::string RuvoGAManager::DeviceCategory() {
    switch (sdk::DeviceInfo::Type()) {
        case sdk::DeviceType::Handheld:
            return sdk::DeviceInfo::Model().rfind("iPad", 0) == 0 ? "tablet" : "phone";
        default: return "pc";
    }
}

bool RuvoGAManager::LoadSettings(std::string* error) {
    std::string id;
    const std::string file = engine::Assets::Root() + "/settings/ruvo.json";
    bool ok = sdk::ReadSettingsFile(file, {{"appId", &id}, {"appKey", &appKey}, {"appSecret", &appSecret},
                                           {"packName", &packName}},
                                    error);
    // appId is reset first, so a missing or malformed id leaves 0. An empty id is no error by
    // itself.
    appId = 0;
    if (!id.empty()) {
        int64_t v = 0;
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
        // The whole text must be used up: "12a" parses as 12 but stops before the end, so it is
        // rejected.
        if (ec != std::errc() || end != id.data() + id.size()) {
            if (error) *error = file + ": \"appId\" is not a whole number";
            return false;
        }
        appId = v;
    }
    return ok;
}

void RuvoGAManager::Awake() {
    if (!KeepFirst(Instance, this, duplicate_)) return;
    std::string error;
    // A settings error is only logged; Init still runs with the values that were read.
    if (!LoadSettings(&error)) engine::Log::Warning("Play-time reporter settings: " + error);
    Init();
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    engine::Ref<RuvoGAManager> self(this);
    quitListener_ = sdk::AppEvents::AddQuitListener([self] {
        if (self) self->OnApplicationQuit();
    });
}

void RuvoGAManager::OnDestroy() {
    if (duplicate_) return;
    if (quitListener_) sdk::AppEvents::Remove(quitListener_);
    quitListener_ = 0;
    if (Instance.get() == this) Instance.Reset();
}

// The application, region and identifiers are set before InitRuvoSDK, and the start message goes
// out only after it. _isInit makes a second call do nothing.
void RuvoGAManager::Init() {
    if (_isInit) return;
    _startTime = Now();
    startedAt_ = engine::Time::unscaledTime();
    engine::Log::Info("Game Start Time: " + std::to_string(_startTime));
    sdk::IRuvoBridge& lib = sdk::RuvoBridge::Current();
    std::string application = lib.CurrentApplication();
    engine::Log::Info("Ruvo Application" + application);
    lib.SetStaticObject("appIn", application);
    lib.CallStatic("SetDefaultRegion");
    lib.SetStaticLong("AppId", appId);
    // The id is a setting: the log says whether the library has one, not which.
    engine::Log::Info(std::string("Ruvo App Id: ") + (lib.GetStaticLong("AppId") != 0 ? "(set)" : "(not set)"));
    lib.SetStaticString("AppKey", appKey);
    lib.SetStaticString("AppSecret", appSecret);
    lib.CallStatic("InitRuvoSDK");
    SendStartMessage();
    _isInit = true;
    engine::Log::Info("Ruvo GA Init Success!");
}

// Every message opens with the same fields: the game, the package, the device.
void RuvoGAManager::BeginMessage(sdk::IRuvoBridge& lib) const {
    // Opens a new message, so callers add their fields after this and finish with CompleteMsg
    // before beginning another.
    lib.CallStatic("CreateMsg");
    lib.CallStatic("SetMsg", {std::string("game_id"), std::string()});
    lib.CallStatic("SetMsg", {std::string("pack_name"), packName});
    lib.CallStatic("SetMsg", {std::string("gaid"), std::string()});
    lib.CallStatic("SetMsg", {std::string("device_category"), DeviceCategory()});
}

void RuvoGAManager::SendStartMessage() {
    sdk::IRuvoBridge& lib = sdk::RuvoBridge::Current();
    BeginMessage(lib);
    lib.CallStatic("SetMsg", {std::string("enter_id"), std::string()});
    // The time is narrowed to 32 bits before it is widened again, so a value above 2147483647
    // would not arrive unchanged.
    lib.CallStatic("SetMsgInt", {std::string("client_time"), static_cast<int64_t>(static_cast<int32_t>(Now()))});
    lib.CallStatic("PostMsg", {std::string("10001"), std::string("101")});
    lib.CallStatic("CompleteMsg");
    engine::Log::Info("========== Game Start Ruvo");
}

// quitSent_ is set before anything is sent, so a repeated quit event cannot report the same run
// twice.
void RuvoGAManager::OnApplicationQuit() {
    if (duplicate_ || quitSent_) return;
    quitSent_ = true;
    const int64_t now = Now();
    // Measured on the engine's unscaled time, so pauses that stop game time still count; the
    // fraction is dropped, 61.9 becoming 61.
    const auto played = static_cast<int64_t>(engine::Time::unscaledTime() - startedAt_);
    sdk::IRuvoBridge& lib = sdk::RuvoBridge::Current();
    BeginMessage(lib);
    lib.CallStatic("SetMsg", {std::string("uin"), std::string()});
    lib.CallStatic("SetMsg", {std::string("role_name"), std::string()});
    lib.CallStatic("SetMsg", {std::string("role_id"), std::string()});
    lib.CallStatic("SetMsgInt", {std::string("allonline_time"), played});
    lib.CallStatic("SetMsgInt", {std::string("client_time"), static_cast<int64_t>(static_cast<int32_t>(now))});
    lib.CallStatic("PostMsg", {std::string("60001"), std::string("601")});
    lib.CallStatic("CompleteMsg");
    engine::Log::Info("========== Game Quit Ruvo");
}

}  // namespace game
