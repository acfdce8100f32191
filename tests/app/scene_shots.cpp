// Screenshots of restaurant 1 drawn without a display (SDL's offscreen driver on Mesa's
// software renderer), each checked from the picture and from the record of drawn text:
//
//   start      a new restaurant, 540 x 960: the first pad's label shows the station's icon,
//              a coin and the price; with the player standing in front of that label, the
//              player's head is drawn over it, not the label over the player.
//   busy       two minutes of the bot's play, 540 x 960: the counter busy, pads with icons and
//              prices; at every character standing in front of a label's place the picture
//              is the same with and without the labels.
//              Played on for a second, each frame drawn twice, keeping the still shadow
//              casters between frames and drawing them all anew: the pictures are the same.
//   landscape  half a minute of play, 1280 x 720: the money counter in the top-left corner and
//              the buttons in the top-right corner, not in a 540-pixel column in the middle.
//   boost      two minutes of play, then a boost pad offered with the player on the counter's
//              upgrade pad and a boost spot laid there, 540 x 960: the boost pad's texts are
//              drawn clear of every pad's price, and the prices are seen.
//
//   scene_shots OUT_DIR     writes OUT_DIR/{start,busy,landscape,boost}.png; exit 1 on a failed check
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/core/Backend.h"
#include "app/desktop/core/SceneView.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "engine/visual/LabelVisual.h"
#include "game/ads/AdsAreaController.h"
#include "game/ads/BoostArea.h"
#include "render/Png.h"

namespace {

desktop::Backend* g_backend = nullptr;
int g_failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("scene_shots: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

struct Shot {
    Picture picture;
    std::vector<render::TextRecord> texts;
    size_t firstUi = 0;
    engine::VisualFrame frame;
    render::View view;
};

render::View ViewOf(float w, float h) {
    render::View v;
    if (engine::Camera* cam = engine::Camera::main()) {
        v.view = cam->ViewMatrix();
        v.projection = cam->ProjectionMatrix(w / h);
    }
    return v;
}

bool Take(desktop::SceneView& sv, engine::World& world, int w, int h, Shot& out) {
    sv.Draw(world, w, h, {}, {});
    sv.Finish();
    out.texts = sv.texts();
    out.firstUi = sv.firstUiText();
    out.frame = sv.frame();
    out.view = ViewOf(static_cast<float>(w), static_cast<float>(h));
    return sv.renderer().ReadPixels(out.picture.rgba, out.picture.w, out.picture.h);
}

// The same frame with every world label switched off.
bool TakeWithoutLabels(desktop::SceneView& sv, engine::World& world, int w, int h, Picture& out) {
    std::vector<engine::Component*> off;
    for (auto* l : world.FindObjectsOfType<engine::LabelVisual>())
        if (l->enabled()) off.push_back(l);
    for (auto* t : world.FindObjectsOfType<engine::WorldText>())
        if (t->enabled()) off.push_back(t);
    for (auto* c : off) c->SetEnabled(false);
    sv.Draw(world, w, h, {}, {});
    sv.Finish();
    const bool ok = sv.renderer().ReadPixels(out.rgba, out.w, out.h);
    for (auto* c : off) c->SetEnabled(true);
    return ok;
}

bool Save(const Picture& p, const std::string& path) {
    std::string error;
    if (!render::WritePng(path, p.rgba, p.w, p.h, &error)) {
        std::fprintf(stderr, "scene_shots: %s\n", error.c_str());
        return false;
    }
    std::printf("scene_shots: wrote %s\n", path.c_str());
    return true;
}

// Share of the box's pixels within `tolerance` of the colour.
double ColourShare(const Picture& p, const render::Rect& b, int r, int g, int bl, int tolerance = 40) {
    size_t like = 0, all = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x) {
            if (!p.Inside(x, y)) continue;
            const uint8_t* q = p.at(x, y);
            ++all;
            like += std::abs(q[0] - r) <= tolerance && std::abs(q[1] - g) <= tolerance && std::abs(q[2] - bl) <= tolerance;
        }
    return all ? static_cast<double>(like) / static_cast<double>(all) : 0.0;
}

bool OnScreen(const Picture& p, const render::Rect& b) {
    return b.x >= 0 && b.y >= 0 && b.x + b.w <= p.w && b.y + b.h <= p.h && b.w >= 4 && b.h >= 4;
}

const std::regex kPadLabel(R"(<icon=(table|oven|counter|door|staff|upgrade|car|package)><icon=coin>[0-9.]+[KMB]?)");

// Pad labels on screen: icon, coin and price in the record, and in the picture the price's
// white letters, the icon's white chip and the coin's gold.
int CheckPadLabels(const Shot& s, const char* shot) {
    int good = 0;
    for (size_t i = 0; i < s.firstUi; ++i) {
        const render::TextRecord& t = s.texts[i];
        if (!std::regex_match(t.text, kPadLabel) || !OnScreen(s.picture, t.box)) continue;
        const double white = ColourShare(s.picture, t.box, 255, 255, 255, 30);
        const double gold = ColourShare(s.picture, t.box, 255, 204, 38, 45);
        const bool ok = white > 0.08 && gold > 0.02;
        std::printf("scene_shots: %s: pad label \"%s\" at %.0f,%.0f: %.0f%% white, %.0f%% gold%s\n", shot,
                    t.text.c_str(), t.box.x, t.box.y, white * 100, gold * 100, ok ? "" : " -- not seen");
        good += ok;
    }
    return good;
}

// Pixels where characters' heads and chests are; the points of characters standing nearer
// the camera than a label's place whose box covers them must look the same with and
// without the labels. Returns how many such points were compared.
int CheckFiguresInFront(const Shot& s, const Picture& bare, const char* shot) {
    const glm::mat4 vp = s.view.projection * s.view.view;
    auto project = [&](const engine::Vector3& p, engine::Vector2& px, float& depth) {
        glm::vec4 c = vp * glm::vec4(p, 1.f);
        if (c.w <= 1e-6f) return false;
        px = {(c.x / c.w * 0.5f + 0.5f) * s.picture.w, (0.5f - c.y / c.w * 0.5f) * s.picture.h};
        depth = c.z / c.w;
        return true;
    };
    // Label boxes with the depth of their place (the frame's labels are in drawing order,
    // matched to their records by position).
    struct Placed {
        render::Rect box;
        float depth;
        std::string text;
    };
    std::vector<Placed> labels;
    for (const engine::WorldLabel& l : s.frame.labels) {
        engine::Vector2 px;
        float d;
        if (!project(l.position, px, d)) continue;
        for (size_t i = 0; i < s.firstUi; ++i) {
            const render::Rect& b = s.texts[i].box;
            if (px.x >= b.x && px.x <= b.x + b.w && px.y >= b.y - 2 && px.y <= b.y + b.h + 2) {
                labels.push_back({b, d, s.texts[i].text});
                break;
            }
        }
    }
    // A step in front: the labels give way to what stands more than this much nearer.
    const float step = 2.f / 200.f * 1.2f;  // 1.2 world units in the orthographic depth range
    int compared = 0, differing = 0;
    for (const engine::FigureSpot& f : s.frame.figures) {
        for (const engine::Vector3& part : {f.head, f.chest}) {
            engine::Vector2 px;
            float d;
            if (!project(part, px, d)) continue;
            for (const Placed& l : labels) {
                if (d > l.depth - step) continue;  // not in front of this label
                // A few points well inside the head or the chest.
                const float r = part == f.head ? f.headRadius * s.picture.h / 19.f * 0.5f : 4.f;
                for (auto [dx, dy] : {std::pair{0.f, 0.f}, {-r, 0.f}, {r, 0.f}, {0.f, -r}, {0.f, r}}) {
                    const int x = static_cast<int>(px.x + dx), y = static_cast<int>(px.y + dy);
                    if (!s.picture.Inside(x, y) || !l.box.Contains(static_cast<float>(x), static_cast<float>(y))) continue;
                    ++compared;
                    const uint8_t* a = s.picture.at(x, y);
                    const uint8_t* b = bare.at(x, y);
                    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) {
                        ++differing;
                        std::printf("scene_shots: %s: label \"%s\" drawn over a character in front of it at %d,%d\n",
                                    shot, l.text.c_str(), x, y);
                    }
                }
            }
        }
    }
    Check(differing == 0, std::string(shot) + ": no label drawn over a character in front of it (" +
                              std::to_string(compared) + " points compared)");
    return compared;
}

// The UI's texts that lie in a corner region of the picture.
bool UiTextIn(const Shot& s, float x0, float x1, float y0, float y1, const std::function<bool(const std::string&)>& want) {
    for (size_t i = s.firstUi; i < s.texts.size(); ++i) {
        const render::Rect& b = s.texts[i].box;
        const float cx = b.cx() / s.picture.w, cy = b.cy() / s.picture.h;
        if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1 && want(s.texts[i].text)) return true;
    }
    return false;
}

bot::RunSettings Settings(const std::string& dir) {
    bot::RunSettings r;
    r.scene = "Game_1";
    r.dataDir = dir;
    r.autoplay = true;
    r.seed = 7;
    r.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return r;
}

bool Open(bot::HeadlessRun& run) {
    std::string error;
    if (!run.Open(&error)) {
        std::fprintf(stderr, "scene_shots: cannot open Game_1: %s\n", error.c_str());
        return false;
    }
    if (run.bot()) run.bot()->SetLastRestaurant(1);  // restaurant 1 is the one shown
    run.world().MakeCurrent();
    return true;
}

// The shadows of still casters kept between frames give the very picture that drawing
// every caster anew gives, frame after frame, while walkers move and the kept map is
// drawn again.
void CheckKeptShadows(desktop::SceneView& sv, bot::HeadlessRun& run) {
    desktop::SceneView whole;
    std::string error;
    if (!whole.Init([](const char* n) { return g_backend->GlFunction(n); }, g_backend->IsGles(), &error)) {
        Check(false, "busy: a second view to draw every shadow caster anew: " + error);
        return;
    }
    whole.renderer().keepStillShadows = false;
    int differing = 0, keptFrames = 0, redrawn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        run.StepFrame();
        Picture a, b;
        sv.Draw(run.world(), 540, 960, {}, {});
        sv.Finish();
        sv.renderer().ReadPixels(a.rgba, a.w, a.h);
        const render::RenderStats kept = sv.renderer().stats();
        whole.Draw(run.world(), 540, 960, {}, {});
        whole.Finish();
        whole.renderer().ReadPixels(b.rgba, b.w, b.h);
        differing += a.rgba != b.rgba || a.rgba.empty();
        keptFrames += kept.shadowKept > 0;
        redrawn += kept.shadowRebuilt;
    }
    whole.Shutdown();
    Check(differing == 0 && keptFrames >= 30 && redrawn >= 1,
          "busy: kept shadows draw the same picture as every caster anew (" + std::to_string(differing) +
              " of 60 frames differ; " + std::to_string(keptFrames) + " drawn from the kept map, " +
              std::to_string(redrawn) + " with it drawn again)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_shots OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetConsoleEnabled(false);
    auto backend = desktop::CreateSdlBackend();
    desktop::WindowConfig wc;
    wc.width = 1280;
    wc.height = 960;
    wc.hidden = true;
    wc.vsync = false;
    wc.msaaOnSoftware = true;
    std::string error;
    if (!backend->Open(wc, &error)) {
        std::fprintf(stderr, "scene_shots: no window: %s\n", error.c_str());
        return 1;
    }
    g_backend = backend.get();
    desktop::SceneView sv;
    if (!sv.Init([](const char* n) { return g_backend->GlFunction(n); }, backend->IsGles(), &error)) {
        std::fprintf(stderr, "scene_shots: %s\n", error.c_str());
        return 1;
    }
    if (!sv.font().loaded()) {
        std::fprintf(stderr, "scene_shots: no font (install fonts-quicksand): text cannot be checked\n");
        return 1;
    }
    const std::string data = (std::filesystem::temp_directory_path() / ("snack-shots-" + std::to_string(getpid()))).string();

    {  // The start, with the player moved in front of the first pad's label.
        std::filesystem::remove_all(data);
        bot::HeadlessRun run(Settings(data + "/start"));
        if (!Open(run)) return 1;
        run.Advance(1.0);
        Shot s;
        Take(sv, run.world(), 540, 960, s);
        Save(s.picture, out + "/start.png");
        Check(CheckPadLabels(s, "start") >= 1, "start: a pad shows its station's icon, a coin and the price");
        // Where a head 1.6 above the floor hides the label: on the camera's line through it.
        engine::GameObject* player = run.world().Find("Player");
        const engine::WorldLabel* pad = nullptr;
        for (const auto& l : s.frame.labels)
            if (l.coin && l.position.y < 1.f) pad = &l;
        if (player && pad) {
            const glm::mat4 inv = glm::inverse(s.view.view);
            const engine::Vector3 back = glm::normalize(engine::Vector3(inv[2]));  // towards the camera
            const float headY = s.frame.figures.empty() ? 1.6f : s.frame.figures[0].head.y - player->transform()->position().y;
            const float t = (headY - pad->position.y) / back.y;
            engine::Vector3 at = pad->position + back * t;
            at.y = 0.f;
            player->transform()->SetPosition(at);
            Shot moved;
            Picture bare;
            Take(sv, run.world(), 540, 960, moved);
            TakeWithoutLabels(sv, run.world(), 540, 960, bare);
            Save(moved.picture, out + "/start-in-front.png");
            Check(CheckFiguresInFront(moved, bare, "start, player in front of the pad") > 0,
                  "start: the player's head was placed over the pad's label");
        } else {
            Check(false, "start: the player and a pad label are there");
        }
    }
    {  // A busy counter.
        bot::HeadlessRun run(Settings(data + "/busy"));
        if (!Open(run)) return 1;
        run.Advance(120.0);
        Shot s;
        Picture bare;
        Take(sv, run.world(), 540, 960, s);
        TakeWithoutLabels(sv, run.world(), 540, 960, bare);
        Save(s.picture, out + "/busy.png");
        Check(CheckPadLabels(s, "busy") >= 1, "busy: pads show their station's icon, a coin and the price");
        Check(s.frame.figures.size() >= 6, "busy: customers and staff about (" + std::to_string(s.frame.figures.size()) +
                                               " characters)");
        CheckFiguresInFront(s, bare, "busy");
        CheckKeptShadows(sv, run);
    }
    {  // Landscape.
        bot::HeadlessRun run(Settings(data + "/landscape"));
        if (!Open(run)) return 1;
        run.Advance(30.0);
        Shot s;
        Take(sv, run.world(), 1280, 720, s);
        Save(s.picture, out + "/landscape.png");
        auto number = [](const std::string& t) { return t.find_first_of("0123456789") != std::string::npos; };
        auto any = [](const std::string&) { return true; };
        Check(UiTextIn(s, 0.f, 0.15f, 0.f, 0.15f, number), "landscape: the money counter in the top-left corner");
        Check(UiTextIn(s, 0.85f, 1.f, 0.f, 0.3f, any), "landscape: the buttons in the top-right corner");
        Check(CheckPadLabels(s, "landscape") >= 1, "landscape: pads show their icon, a coin and the price");
    }
    {  // A boost pad offered while the player stands on the counter's upgrade pad.
        bot::HeadlessRun run(Settings(data + "/boost"));
        if (!Open(run)) return 1;
        run.Advance(120.0);
        engine::GameObject* upgrade = run.world().Find("Stations/Counter/UpgradePad");
        game::AdsAreaController* pads = game::AdsAreaController::instance.get();
        engine::GameObject* player = run.world().Find("Player");
        Check(upgrade && upgrade->activeInHierarchy() && pads && player, "boost: the counter's upgrade pad is up");
        if (upgrade && pads && player) {
            for (auto& spot : pads->boostArea) {
                spot->isActive = false;
                for (auto& [kind, pad] : spot->adAreas) pad->SetActive(false);
            }
            pads->canUse = {game::AdAreaType::Glove};
            // The nearest spot laid on the upgrade pad, the player standing there.
            pads->boostArea[0]->transform()->SetPosition(upgrade->transform()->position());
            player->transform()->SetPosition(upgrade->transform()->position());
            pads->AdsItemPlay();
            std::vector<std::string> boostTexts;
            for (auto& spot : pads->boostArea)
                if (spot->isActive)
                    for (auto* l : spot->gameObject()->GetComponentsInChildren<engine::LabelVisual>()) boostTexts.push_back(l->text);
            Shot s;
            Take(sv, run.world(), 540, 960, s);
            Save(s.picture, out + "/boost.png");
            Check(CheckPadLabels(s, "boost") >= 1, "boost: pads show their icon, a coin and the price");
            int boostDrawn = 0, covered = 0;
            for (size_t i = 0; i < s.firstUi; ++i) {
                const render::TextRecord& b = s.texts[i];
                if (std::find(boostTexts.begin(), boostTexts.end(), b.text) == boostTexts.end()) continue;
                ++boostDrawn;
                for (size_t j = 0; j < s.firstUi; ++j) {
                    const render::TextRecord& p = s.texts[j];
                    if (!std::regex_match(p.text, kPadLabel)) continue;
                    const bool overlap = b.box.x < p.box.x + p.box.w && p.box.x < b.box.x + b.box.w &&
                                         b.box.y < p.box.y + p.box.h && p.box.y < b.box.y + b.box.h;
                    if (overlap)
                        std::printf("scene_shots: boost: \"%s\" drawn over the price \"%s\"\n", b.text.c_str(), p.text.c_str());
                    covered += overlap;
                }
            }
            Check(boostDrawn >= 1, "boost: the boost pad's texts are drawn");
            Check(covered == 0, "boost: no boost pad text over a pad's price");
        }
    }
    std::filesystem::remove_all(data);
    sv.Shutdown();
    backend->Close();
    std::printf("scene_shots: %s\n", g_failures ? "FAILED" : "all checks passed");
    return g_failures ? 1 : 0;
}
