// Restaurant 1 drawn offscreen at 360 x 640 in every language we ship, in normal and in
// large text, once as it plays and once with the settings panel open, each checked from the
// record of drawn text:
//
//   - every text the game wrote that has words (HUD, panels, captions, world labels) is in
//     the language's string table, and is drawn as the table gives it;
//   - every text of a widget stays inside the widget's box;
//   - no two texts of widgets overlap (with the panel open: none of the panel's texts), and
//     no button overlaps another or a text that is not its own;
//   - every panel of the HUD, shown on its own, passes the same checks;
//   - in the left-handed layout (German, large) the HUD's columns are mirrored;
//   - the restaurant map passes the first three checks too.
//
//   text_shots OUT_DIR   writes OUT_DIR/<lang>[-large][-settings].png; exit 1 on a failed check
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "app/desktop/core/Backend.h"
#include "app/desktop/core/SceneView.h"
#include "OffscreenShots.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiOptions.h"
#include "engine/visual/LabelVisual.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/SettingsPanel.h"
#include "render/Png.h"

namespace {

int g_failures = 0;
constexpr int kW = 360, kH = 640;
// Glyph quads carry the distance field's margin and the outline: a text that fits its box
// may reach this far past it.
constexpr float kSlack = 3.f;

void Check(bool ok, const std::string& what) {
    std::printf("text_shots: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

using Table = std::unordered_map<std::string, std::string>;

bool Inside(const render::Rect& in, const render::Rect& box) {
    return in.x >= box.x - kSlack && in.y >= box.y - kSlack && in.x + in.w <= box.x + box.w + kSlack &&
           in.y + in.h <= box.y + box.h + kSlack;
}

bool Overlap(const render::Rect& a, const render::Rect& b) {
    const float m = kSlack;
    return a.x + m < b.x + b.w - m && b.x + m < a.x + a.w - m && a.y + m < b.y + b.h - m && b.y + m < a.y + a.h - m;
}

// What the game wrote with words that the table lacks.
void CheckInTable(const std::string& shot, const std::string& lang, const Table& table,
                  const std::vector<std::string>& written) {
    int missing = 0;
    for (const std::string& s : written) {
        if (lang == "en" || !engine::Strings::HasWords(s) || engine::Strings::Find(table, s)) continue;
        std::printf("text_shots: %s: \"%s\" is not in the %s table\n", shot.c_str(), s.c_str(), lang.c_str());
        ++missing;
    }
    Check(missing == 0, shot + ": every text with words is in the table (" + std::to_string(written.size()) + " texts)");
}

struct Taken {
    std::vector<render::TextRecord> ui;      // widgets' texts
    std::vector<std::string> written;        // what the game wrote, widgets and world labels
    std::vector<std::pair<std::string, render::Rect>> buttons;  // shown buttons, by name, in pixels
};

// A canvas rectangle (y up) in pixels of the shot (y down).
render::Rect Pixels(const engine::UiRect& r) {
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    const float sx = kW / screen.x, sy = kH / screen.y;
    return {r.x * sx, (screen.y - r.y - r.height) * sy, r.width * sx, r.height * sy};
}

bool Shoot(desktop::SceneView& sv, engine::World& world, const std::string& path, Taken& out) {
    sv.Draw(world, kW, kH, {}, {});
    sv.Finish();
    const auto& texts = sv.texts();
    for (size_t i = sv.firstUiText(); i < texts.size(); ++i)
        if (!texts[i].source.empty()) out.ui.push_back(texts[i]);
    for (const auto& t : out.ui) out.written.push_back(t.source);
    for (auto* l : world.FindObjectsOfType<engine::LabelVisual>())
        if (l->isActiveAndEnabled() && !l->text.empty()) out.written.push_back(l->text);
    for (auto* t : world.FindObjectsOfType<engine::WorldText>())
        if (t->isActiveAndEnabled() && !t->text.empty()) out.written.push_back(t->text);
    for (auto* b : world.FindObjectsOfType<engine::Button>()) {
        auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
        engine::Canvas* c = rt ? rt->canvas() : nullptr;
        if (b->isActiveAndEnabled() && c && c->IsScreenSpace()) out.buttons.push_back({b->gameObject()->name, Pixels(rt->CanvasRect())});
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!sv.renderer().ReadPixels(rgba, w, h) || !render::WritePng(path, rgba, w, h, &error)) {
        std::fprintf(stderr, "text_shots: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void CheckLayout(const std::string& shot, const std::vector<render::TextRecord>& texts) {
    int outside = 0, overlaps = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        if (!Inside(t.box, t.frame)) {
            ++outside;
            std::printf("text_shots: %s: \"%s\" (%.0f,%.0f %.0fx%.0f) outside its box (%.0f,%.0f %.0fx%.0f)\n",
                        shot.c_str(), t.text.c_str(), t.box.x, t.box.y, t.box.w, t.box.h, t.frame.x, t.frame.y,
                        t.frame.w, t.frame.h);
        }
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (!Overlap(t.box, texts[j].box)) continue;
            ++overlaps;
            std::printf("text_shots: %s: \"%s\" overlaps \"%s\"\n", shot.c_str(), t.text.c_str(), texts[j].text.c_str());
        }
    }
    Check(outside == 0, shot + ": every text inside its box (" + std::to_string(texts.size()) + " texts)");
    Check(overlaps == 0, shot + ": no text over another");
}

bot::RunSettings Settings(const std::string& dir, const char* scene = "Game_1") {
    bot::RunSettings r;
    r.scene = scene;
    r.dataDir = dir;
    r.autoplay = std::string(scene) != "Map";  // on the map the bot would set off for a restaurant
    r.seed = 7;
    r.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return r;
}

// The panel's window in pixels: texts drawn there are the panel's, the rest lie under its dimmer.
render::Rect PanelWindow() {
    game::SettingsPanel* panel = game::SettingsPanel::instance.get();
    engine::Transform* window = panel && panel->settingsMenu ? panel->settingsMenu->transform()->Find("Window") : nullptr;
    if (!window) return {};
    return Pixels(window->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect());
}

// Buttons clear of each other, and no text over a button but its own.
void CheckButtons(const std::string& shot, const Taken& t) {
    int crowded = 0;
    for (size_t i = 0; i < t.buttons.size(); ++i) {
        const auto& [name, box] = t.buttons[i];
        for (size_t j = i + 1; j < t.buttons.size(); ++j) {
            if (!Overlap(box, t.buttons[j].second)) continue;
            ++crowded;
            std::printf("text_shots: %s: button %s overlaps button %s\n", shot.c_str(), name.c_str(),
                        t.buttons[j].first.c_str());
        }
        for (const auto& text : t.ui) {
            if (!Overlap(box, text.box) || Inside(text.frame, box)) continue;
            ++crowded;
            std::printf("text_shots: %s: \"%s\" drawn over button %s\n", shot.c_str(), text.text.c_str(), name.c_str());
        }
    }
    Check(crowded == 0, shot + ": buttons clear of each other and of other texts (" + std::to_string(t.buttons.size()) + " buttons)");
}

// The HUD's hidden panels that lie on a dimmer over the whole screen (the boost offers, the
// upgrade panels, the popups, the robot menu), each shown on its own as it starts: the texts
// it adds to the picture are in the table, inside their boxes and clear of each other.
void CheckPanels(desktop::SceneView& sv, engine::World& world, const std::string& file, const std::string& name,
                 const std::string& lang, const Table& table, const Taken& before) {
    std::vector<engine::GameObject*> panels;
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    for (auto* image : world.FindObjectsOfType<engine::Image>(true)) {
        engine::GameObject* go = image->gameObject();
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (go->activeSelf() || !rt || !image->raycastTarget || go->name == "Loading" || !go->transform()->parent() ||
            !go->transform()->parent()->gameObject()->activeInHierarchy())
            continue;
        const engine::UiRect r = rt->CanvasRect();
        if (r.width >= screen.x - 1 && r.height >= screen.y - 1) panels.push_back(go);
    }
    Check(panels.size() >= 6, name + ": the HUD's panels found (" + std::to_string(panels.size()) + ")");
    for (engine::GameObject* panel : panels) {
        panel->SetActive(true);
        Taken shown;
        const std::string shot = name + " " + panel->transform()->parent()->gameObject()->name + "/" + panel->name;
        if (Shoot(sv, world, file + "-" + panel->name + ".png", shown)) {
            std::vector<render::TextRecord> added;
            for (const auto& t : shown.ui) {
                const bool old = std::any_of(before.ui.begin(), before.ui.end(), [&](const auto& b) {
                    return b.source == t.source && std::abs(b.frame.x - t.frame.x) < 0.5f && std::abs(b.frame.y - t.frame.y) < 0.5f;
                });
                if (!old) added.push_back(t);
            }
            std::vector<std::string> written;
            for (const auto& t : added) written.push_back(t.source);
            CheckInTable(shot, lang, table, written);
            CheckLayout(shot, added);
        }
        panel->SetActive(false);
    }
}

// A first launch in `scene` on a system in this language, with the language's table read
// into `table`; null (the failure counted) when either cannot be had.
std::unique_ptr<bot::HeadlessRun> FirstLaunch(const std::string& data, const std::string& name, const std::string& lang,
                                              const char* scene, Table& table) {
    std::string error;
    if (lang != "en" && !engine::Strings::ReadTable(lang, table, error)) {
        Check(false, name + ": " + error);
        return nullptr;
    }
    game::PlayerSettings::SetSystemLanguage(lang);
    std::filesystem::remove_all(data + "/" + name);
    auto run = std::make_unique<bot::HeadlessRun>(Settings(data + "/" + name, scene));
    if (!run->Open(&error)) {
        Check(false, name + ": cannot open " + scene + ": " + error);
        return nullptr;
    }
    run->world().MakeCurrent();
    Check(engine::Strings::Current() == lang, name + ": the first launch speaks the system's language");
    return run;
}

void ShootLanguage(desktop::SceneView& sv, const std::string& data, const std::string& out, const std::string& lang,
                   bool large, bool leftHanded = false) {
    const std::string name = lang + (large ? "-large" : "") + (leftHanded ? "-left" : "");
    Table table;
    std::unique_ptr<bot::HeadlessRun> launched = FirstLaunch(data, name, lang, "Game_1", table);
    if (!launched) return;
    bot::HeadlessRun& run = *launched;
    game::PlayerSettings::SetLargeText(large);
    game::PlayerSettings::SetLeftHanded(leftHanded);
    run.Advance(45.0);

    Taken playing;
    if (!Shoot(sv, run.world(), out + "/" + name + ".png", playing)) return ++g_failures, void();
    CheckInTable(name, lang, table, playing.written);
    CheckLayout(name, playing.ui);
    CheckButtons(name, playing);
    if (leftHanded) {
        // Mirrored: the buttons' column on the left, the money on the right.
        auto centre = [&](const char* button) {
            for (const auto& [n, box] : playing.buttons)
                if (n == button) return box.x + box.w / 2;
            return -1.f;
        };
        engine::GameObject* money = run.world().Find("HUD/MoneyBar");
        const float moneyX = money ? Pixels(money->GetComponent<engine::RectTransform>()->CanvasRect()).x : -1.f;
        const float map = centre("MapButton"), gear = centre("SettingsButton");
        Check(map >= 0 && map < kW / 2 && gear >= 0 && gear < kW / 2 && moneyX > kW / 2,
              name + ": the map and settings buttons on the left, the money on the right");
    }

    CheckPanels(sv, run.world(), out + "/" + name, name, lang, table, playing);

    game::SettingsPanel* panel = game::SettingsPanel::instance.get();
    Check(panel != nullptr, name + ": the HUD has its settings panel");
    if (!panel) return;
    panel->OpenSettings();
    run.Advance(0.1);
    Taken open;
    if (!Shoot(sv, run.world(), out + "/" + name + "-settings.png", open)) return ++g_failures, void();
    CheckInTable(name + " settings", lang, table, open.written);
    const render::Rect window = PanelWindow();
    std::vector<render::TextRecord> inPanel;
    for (const auto& t : open.ui)
        if (Inside(t.frame, window)) inPanel.push_back(t);
    Check(inPanel.size() >= 15, name + " settings: the title and every row drawn (" + std::to_string(inPanel.size()) + ")");
    CheckLayout(name + " settings", inPanel);
    // The title as the table gives it.
    const std::string title = lang == "en" ? "SETTINGS" : table["SETTINGS"];
    Check(std::any_of(inPanel.begin(), inPanel.end(), [&](const auto& t) { return t.text == title; }),
          name + " settings: the title reads \"" + title + "\"");
    panel->CloseSettings();
}

// The restaurant map, as a first launch in this language opens it.
void ShootMap(desktop::SceneView& sv, const std::string& data, const std::string& out, const std::string& lang,
              bool large) {
    const std::string name = lang + (large ? "-large" : "") + "-map";
    Table table;
    std::unique_ptr<bot::HeadlessRun> launched = FirstLaunch(data, name, lang, "Map", table);
    if (!launched) return;
    bot::HeadlessRun& run = *launched;
    game::PlayerSettings::SetLargeText(large);
    run.Advance(3.0);
    Taken map;
    if (!Shoot(sv, run.world(), out + "/" + name + ".png", map)) return ++g_failures, void();
    CheckInTable(name, lang, table, map.written);
    CheckLayout(name, map.ui);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_shots OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    std::unique_ptr<desktop::Backend> backend;
    desktop::SceneView sv;
    if (!shots::OpenOffscreen("text_shots", kW, kH, /*msaa=*/false, backend, sv)) return 1;
    const std::string data = (std::filesystem::temp_directory_path() / ("snack-text-shots-" + std::to_string(getpid()))).string();
    for (const engine::Language& l : engine::Strings::Languages())
        for (bool large : {false, true}) {
            ShootLanguage(sv, data, out, l.code, large);
            ShootMap(sv, data, out, l.code, large);
        }
    ShootLanguage(sv, data, out, "de", true, /*leftHanded=*/true);
    engine::UiOptions::Reset();
    std::filesystem::remove_all(data);
    sv.Shutdown();
    backend->Close();
    std::printf("text_shots: %s\n", g_failures ? "FAILED" : "all checks passed");
    return g_failures ? 1 : 0;
}
