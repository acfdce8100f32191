// snackyard in a browser: the desktop game's front end on the page's canvas. The page
// (page/snackyard.js) mounts the saves on IndexedDB, takes the save's lock and then starts
// this; a frame runs in each animation frame.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/BuildId.h"
#include "app/desktop/AdOverlay.h"
#include "app/desktop/GameScene.h"
#include "app/desktop/core/FrontEnd.h"
#include "app/web/HtmlBackend.h"
#include "bot/run/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"
#include "engine/scene/Assets.h"
#include "game/ads/DebugManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/PlayerSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace {

// Where the page mounts the IndexedDB folder (page/snackyard.js says the same).
constexpr const char* kDataFolder = "/data";

struct Page {
    std::unique_ptr<web::HtmlBackend> backend;
    std::unique_ptr<desktop::AudioDevice> audio;
    std::unique_ptr<desktop::FrontEnd> front;
    long writesSynced = 0;
    bool running = false;
    bool inFrame = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

// The page's address options: ?autoplay (the bot plays, a demo), &seed=N, &scene=Name, &debug
// (the ad debug panel's button, which the player's page leaves out).
EM_JS(char*, PageOptions, (), {
    const text = typeof location === "undefined" ? "" : location.search;
    return stringToNewUTF8(text);
});

// The browser's language ("pt-BR", "de"), which the first launch takes when the game
// speaks it, as the desktop takes LANG.
EM_JS(char*, BrowserLanguage, (), {
    const text = typeof navigator === "undefined" ? "" : (navigator.language || "");
    return stringToNewUTF8(text);
});

EM_JS(void, SaveSoon, (), {
    if (Module.snackSaveSoon) Module.snackSaveSoon();
});

EM_JS(void, SaveNow, (), {
    if (Module.snackSaveNow) Module.snackSaveNow();
});

EM_JS(void, ShowProblem, (const char* text), {
    if (Module.snackProblem) Module.snackProblem(UTF8ToString(text));
});

desktop::LaunchOptions ReadOptions() {
    desktop::LaunchOptions o;
    char* raw = PageOptions();
    std::string query = raw ? raw : "";
    free(raw);
    if (!query.empty() && query[0] == '?') query.erase(0, 1);
    game::DebugManager::SetButtonAllowed(false);
    size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        size_t amp = query.find('&', at);
        std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        size_t eq = pair.find('=');
        std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "autoplay") o.autoplay = true;
        if (key == "debug") game::DebugManager::SetButtonAllowed(true);
        if (key == "seed" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
            value.size() < 10)
            o.seed = static_cast<uint32_t>(std::stoul(value));
        // A scene name is letters, digits and _: anything else is not a scene of ours.
        if (key == "scene" && engine::Assets::IsValidSceneName(value)) o.scene = value;
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    return o;
}

// Files written since the last look go to IndexedDB soon (the page waits a moment, so a
// burst of frames that save is one sync).
void SyncWhenWritten() {
    Page& p = ThePage();
    const long done = engine::WriteBehind::WritesDone();
    if (done != p.writesSynced) {
        p.writesSynced = done;
        SaveSoon();
    }
}

void Frame() {
    Page& p = ThePage();
    if (!p.running || p.inFrame) return;
    p.inFrame = true;
    const bool goesOn = p.front->Tick();
    p.inFrame = false;
    if (!goesOn) {
        p.running = false;
        p.front->Finish();
        emscripten_cancel_main_loop();
    }
    SyncWhenWritten();
}

}  // namespace

extern "C" {

// What the page (and its test) may read of the game: the state dump, the player's place,
// and the advertisement on screen with its close button in CSS pixels from the canvas's
// top-left.
EMSCRIPTEN_KEEPALIVE const char* snack_web_status() {
    static std::string text;
    engine::World* world = engine::World::Current();
    if (!world || !ThePage().running) return "{}";
    nlohmann::ordered_json j = bot::BuildStateDump(*world, engine::Time::time(), 0);
    if (game::PlayerController* player = game::PlayerController::instance.get()) {
        const engine::Vector3 at = player->transform()->position();
        j["player"] = {{"x", at.x}, {"z", at.z}};
    }
    sdk::SimulatedAdNetwork* ads = sdk::AdNetwork::Simulated();
    if (ads && ads->Showing()) {
        int w = 0, h = 0;
        ThePage().backend->DrawableSize(w, h);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float scale = std::min(fw / 540.f, fh / 960.f);  // as the scene view lays the UI out
        const render::Rect b = desktop::AdOverlay::CloseButton(fw, fh, scale);
        const double css = ThePage().backend->PixelRatio();
        j["ad"] = {{"secondsLeft", ads->SecondsLeft()},
                   {"rewarded", ads->ShowingFormat() == sdk::AdFormat::Rewarded},
                   {"close", {{"x", b.cx() / css}, {"y", (b.y + b.h * 0.5f) / css}}}};
    }
    text = j.dump();
    return text.c_str();
}

}  // extern "C"

int main() {
    Page& p = ThePage();
    desktop::LaunchOptions o = ReadOptions();
    o.build = SNACK_BUILD_ID;
    // The save's lock is the page's (Web Locks): flock means nothing in a browser.
    engine::Files::SetPersistentDataPath(kDataFolder);
    if (char* language = BrowserLanguage()) {
        game::PlayerSettings::SetSystemLanguage(language);
        free(language);
    }
    p.backend = std::make_unique<web::HtmlBackend>();
    p.audio = desktop::CreateOpenAlDevice();
    p.front = std::make_unique<desktop::FrontEnd>(*p.backend, p.audio.get());
    p.front->SetSceneOpener(desktop::LoadGameScene);
    // No animation frame comes while the page is hidden: the frame that pauses the game
    // (and keeps its files) runs at once, and what it wrote goes to IndexedDB now.
    p.backend->SetEventListener([](const desktop::Event& e) {
        Page& page = ThePage();
        if (e.type != desktop::EventType::FocusLost || !page.running) return;
        Frame();
        engine::WriteBehind::Flush();
        page.writesSynced = engine::WriteBehind::WritesDone();
        SaveNow();
    });
    if (!p.front->Begin(o)) {
        ShowProblem("The game could not start here: this browser may lack WebGL2.");
        return 1;
    }
    p.running = true;
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
