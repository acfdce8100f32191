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
//              The guide's arrow bounces on its target, not high above it; the banner's strip
//              at the bottom shows no world and no pad.
//   modal      the same restaurant with the offline popup open: the robot button and the
//              guide's edge arrow are not drawn over it (without it the arrow is drawn, clear
//              of the HUD's buttons).
//   behind     the cook placed behind a pile of 300 bills and behind a 25-item stack: drawn
//              as a silhouette where they stand in front of it. The full oven's MAX sign is
//              drawn over its 25-item stack, not hidden by it.
//   landscape  half a minute of play, 1280 x 720: the money counter in the top-left corner and
//              the buttons in the top-right corner, not in a 540-pixel column in the middle.
//   boost      two minutes of play, then a boost pad offered with the player on the counter's
//              upgrade pad and a boost spot laid there, 540 x 960: the boost pad's texts are
//              drawn clear of every pad's price, and the prices are seen.
//
//   scene_shots OUT_DIR     writes OUT_DIR/{start,busy,modal,behind-*,badge-*,landscape,boost}.png; exit 1
//                           on a failed check
#include <algorithm>
#include <cctype>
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
#include "OffscreenShots.h"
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
#include "game/guide/BeginnersGuide.h"
#include "game/guide/CameraSafeArea.h"
#include "game/kitchen/FoodMachine.h"
#include "game/stations/MoneyArea.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/UIManager.h"
#include "render/Png.h"
#include "render/UiPainter.h"

namespace {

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
        v.bottomInset = cam->BottomInset();
    }
    return v;
}

bool Take(desktop::SceneView& sv, engine::World& world, int w, int h, Shot& out, const desktop::SceneHooks& hooks = {}) {
    sv.Draw(world, w, h, hooks, {});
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
        if (l.overWorld) continue;  // a badge or a sign, drawn over everything on purpose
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

// Two pictures alike but for a few pixels a shade apart: a depth compared at the very edge
// of a caster's shadow may come out either way (with the full line out of the door, five
// pixels of the trash box at the picture's edge, by 6 of 255), while a stale kept map would
// differ in whole shadows.
bool AlikeButAShade(const Picture& a, const Picture& b) {
    constexpr int kPixels = 8, kShade = 8;
    if (a.rgba.empty() || a.w != b.w || a.h != b.h || a.rgba.size() != b.rgba.size()) return false;
    int pixels = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        if (most > kShade) return false;
        pixels += most > 0;
    }
    return pixels <= kPixels;
}

// The shadows of still casters kept between frames give the very picture that drawing
// every caster anew gives (but for a few pixels a shade apart), frame after frame, while
// walkers move and the kept map is drawn again.
void CheckKeptShadows(desktop::SceneView& sv, bot::HeadlessRun& run) {
    desktop::SceneView whole;
    std::string error;
    if (!whole.Init([](const char* n) { return shots::g_backend->GlFunction(n); }, shots::g_backend->IsGles(), &error)) {
        Check(false, "busy: a second view to draw every shadow caster anew: " + error);
        return;
    }
    whole.renderer().keepStillShadows = false;
    // Compared on the full view: with the banner's strip kept, one pixel of a pad's edge
    // comes out a shade apart (3 of 255) between the two ways, every frame.
    for (game::CameraSafeArea* a : run.world().FindObjectsOfType<game::CameraSafeArea>()) a->SetEnabled(false);
    if (engine::Camera* cam = engine::Camera::main()) cam->bottomInset = 0.f;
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
        differing += !AlikeButAShade(a, b);
        keptFrames += kept.shadowKept > 0;
        redrawn += kept.shadowRebuilt;
    }
    whole.Shutdown();
    Check(differing == 0 && keptFrames >= 30 && redrawn >= 1,
          "busy: kept shadows draw the same picture as every caster anew (" + std::to_string(differing) +
              " of 60 frames differ; " + std::to_string(keptFrames) + " drawn from the kept map, " +
              std::to_string(redrawn) + " with it drawn again)");
}

// Where a world point lands in the picture, in pixels from the top-left.
engine::Vector2 PixelOf(const Shot& s, const engine::Vector3& p) {
    const glm::vec4 c = s.view.projection * s.view.view * glm::vec4(p, 1.f);
    return {(c.x / c.w * 0.5f + 0.5f) * s.picture.w, (0.5f - c.y / c.w * 0.5f) * s.picture.h};
}

// The guide's arrow bounces on its target: its tip within reach of the target's place.
void CheckGuideArrow(const Shot& s) {
    game::BeginnersGuide* guide = game::BeginnersGuide::instance.get();
    engine::Transform* target = guide && guide->index >= 0 && !guide->IsOver()
                                    ? guide->tables[static_cast<size_t>(guide->index)].get()
                                    : nullptr;
    engine::GameObject* arrow = guide ? guide->tableArrow.get() : nullptr;
    if (!target || !arrow || !arrow->activeInHierarchy() || arrow->transform()->childCount() == 0) {
        Check(false, "busy: the guide shows its arrow over a target");
        return;
    }
    const engine::Vector2 tip = PixelOf(s, arrow->transform()->GetChild(0)->position());
    const engine::Vector2 at = PixelOf(s, target->position());
    const float off = glm::length(tip - at);
    // Under a pixel or two of bounce at this size, the arrow's tip meets a table's top about
    // 40 pixels above the table's foot; 250 was the old, floating arrow.
    Check(off < 80.f, "busy: the guide's arrow is within reach of " + target->gameObject()->name + " (" +
                          std::to_string(static_cast<int>(off)) + " px from it)");
}

// The banner's strip at the bottom holds no world and no pad: the camera frames the screen
// above it.
void CheckBannerStrip(const Shot& s) {
    engine::Camera* cam = engine::Camera::main();
    const float inset = cam ? cam->BottomInset() : 0.f;
    Check(inset > 0.05f, "busy: the camera keeps a strip for the banner (" + std::to_string(inset) + " of the height)");
    const render::Rect strip{0.f, s.picture.h * (1.f - inset) + 1.f, static_cast<float>(s.picture.w),
                             s.picture.h * inset - 1.f};
    int padsInStrip = 0;
    for (size_t i = 0; i < s.firstUi; ++i) {
        const render::Rect& b = s.texts[i].box;
        if (std::regex_match(s.texts[i].text, kPadLabel) && b.y + b.h > strip.y && b.y < s.picture.h) ++padsInStrip;
    }
    Check(padsInStrip == 0, "busy: no pad's label in the banner's strip (" + std::to_string(padsInStrip) + ")");
    size_t dark = 0, all = 0;
    for (int y = static_cast<int>(strip.y); y < s.picture.h; ++y)
        for (int x = 0; x < s.picture.w; ++x, ++all) {
            const uint8_t* q = s.picture.at(x, y);
            dark += q[0] < 70 && q[1] < 70 && q[2] < 70;
        }
    Check(all > 0 && dark > all * 9 / 10, "busy: the banner's strip shows no world (" +
                                               std::to_string(all ? dark * 100 / all : 0) + "% dark)");
}

// An open popup lies over the HUD's buttons and the guide's edge arrow; without it the arrow
// stands clear of the buttons.
void CheckModal(desktop::SceneView& sv, bot::HeadlessRun& run, const std::string& out) {
    game::CleanRobotMenu* robot = game::CleanRobotMenu::instance.get();
    game::UIManager* hud = game::UIManager::instance.get();
    if (!robot || !robot->cleanRobotButton || !hud || !hud->offLineRewardUI) {
        Check(false, "modal: the HUD with its robot button and offline popup");
        return;
    }
    robot->UnlockUnlockButton();
    // A guide target far off the view, so that the edge arrow is up.
    desktop::SceneHooks hooks;
    hooks.guideTarget = []() -> std::optional<engine::Vector3> {
        engine::GameObject* player = engine::World::Current()->Find("Player");
        return player ? player->transform()->position() + engine::Vector3{-60.f, 0.f, 60.f} : engine::Vector3{};
    };
    auto arrowBox = [](const Shot& s) -> std::optional<render::Rect> {
        for (size_t i = s.firstUi; i < s.texts.size(); ++i)
            if (s.texts[i].text == "<icon=edge-arrow>") return s.texts[i].box;
        return std::nullopt;
    };
    Shot open, shut;
    Take(sv, run.world(), 540, 960, shut, hooks);
    const render::ScreenUiCover cover = render::CoverOf(run.world(), render::UiView::Fit(540, 960));
    const std::optional<render::Rect> arrow = arrowBox(shut);
    bool clear = arrow.has_value();
    for (const render::Rect& b : cover.widgets)
        if (arrow && arrow->x < b.x + b.w && b.x < arrow->x + arrow->w && arrow->y < b.y + b.h && b.y < arrow->y + arrow->h)
            clear = false;
    Check(clear, "modal: with nothing open the edge arrow is drawn, clear of the HUD's buttons");
    hud->offLineRewardUI->SetActive(true);
    Take(sv, run.world(), 540, 960, open, hooks);
    Save(open.picture, out + "/modal.png");
    Check(!arrowBox(open), "modal: no edge arrow over the open popup");
    // The robot button's middle is dimmed by the popup lying over it.
    const render::Rect button = [&] {
        const engine::UiRect r = robot->cleanRobotButton->GetComponent<engine::RectTransform>()->CanvasRect();
        const render::UiView ui = render::UiView::Fit(540, 960);
        const engine::Vector2 a = ui.ToPixels({r.x, r.y + r.height}), b = ui.ToPixels({r.x + r.width, r.y});
        return render::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    }();
    const uint8_t* lit = shut.picture.at(static_cast<int>(button.cx()), static_cast<int>(button.cy()));
    const uint8_t* dim = open.picture.at(static_cast<int>(button.cx()), static_cast<int>(button.cy()));
    Check(dim[0] + dim[1] + dim[2] < (lit[0] + lit[1] + lit[2]) * 3 / 4,
          "modal: the robot button lies under the popup's dimmer, not over it");
    hud->offLineRewardUI->SetActive(false);
}

// The cook stands right behind `cover` (seen from the camera): where the cover stands in
// front of it, the cook is drawn as a silhouette.
void CheckBehind(desktop::SceneView& sv, bot::HeadlessRun& run, engine::Vector3 cover, const char* what,
                 const std::string& png) {
    engine::GameObject* player = run.world().Find("Player");
    engine::Camera* cam = engine::Camera::main();
    if (!player || !cam) {
        Check(false, std::string("behind ") + what + ": the player and the camera are there");
        return;
    }
    engine::Vector3 away = cam->transform()->rotation() * engine::Vec3::forward;
    away.y = 0.f;
    away = glm::normalize(away);
    cover.y = 0.f;
    player->transform()->SetPosition(cover + away * 1.3f);
    Shot with, without;
    Take(sv, run.world(), 540, 960, with);
    sv.renderer().drawSilhouettes = false;
    Take(sv, run.world(), 540, 960, without);
    sv.renderer().drawSilhouettes = true;
    Save(with.picture, png);
    // The cook's figure: the one nearest the player's place.
    const engine::FigureSpot* cook = nullptr;
    for (const engine::FigureSpot& f : with.frame.figures)
        if (!cook || glm::length(f.chest - player->transform()->position()) <
                         glm::length(cook->chest - player->transform()->position()))
            cook = &f;
    int tinted = 0, points = 0;
    if (cook)
        for (const engine::Vector3& part : {cook->head, cook->chest, (cook->head + cook->chest) * 0.5f}) {
            const engine::Vector2 px = PixelOf(with, part);
            for (auto [dx, dy] : {std::pair{0, 0}, {-3, 0}, {3, 0}, {0, -3}, {0, 3}}) {
                const int x = static_cast<int>(px.x) + dx, y = static_cast<int>(px.y) + dy;
                if (!with.picture.Inside(x, y)) continue;
                ++points;
                const uint8_t* a = with.picture.at(x, y);
                const uint8_t* b = without.picture.at(x, y);
                // Bluer than what covers it there.
                tinted += a[2] > b[2] + 20 && a[2] > a[0];
            }
        }
    Check(tinted >= 3, std::string("behind ") + what + ": the cook shows as a silhouette (" + std::to_string(tinted) +
                           " of " + std::to_string(points) + " points)");
}

// A badge is drawn above `top` (the highest point of what it labels) and nothing of the world
// covers it: inside its box the picture is the same as with every label drawn over everything.
void CheckBadgeSeen(desktop::SceneView& sv, bot::HeadlessRun& run, const std::string& record, engine::Vector3 top,
                    const std::string& what, const std::string& png) {
    Shot s, over;
    Take(sv, run.world(), 540, 960, s);
    sv.labelsOverAll = true;
    Take(sv, run.world(), 540, 960, over);
    sv.labelsOverAll = false;
    Save(s.picture, png);
    const render::TextRecord* badge = nullptr;
    for (size_t i = 0; i < s.firstUi; ++i)
        if (s.texts[i].text == record && OnScreen(s.picture, s.texts[i].box)) badge = &s.texts[i];
    if (!badge) {
        Check(false, what + ": the badge \"" + record + "\" is drawn on screen");
        return;
    }
    const render::Rect& b = badge->box;
    const float topY = PixelOf(s, top).y;
    Check(b.y + b.h < topY, what + ": the badge is drawn above the top of what it labels (its foot at " +
                                std::to_string(static_cast<int>(b.y + b.h)) + " px, the top at " +
                                std::to_string(static_cast<int>(topY)) + " px)");
    int differing = 0, all = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x, ++all) {
            const uint8_t* p = s.picture.at(x, y);
            const uint8_t* q = over.picture.at(x, y);
            differing += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    Check(all > 0 && differing == 0, what + ": the badge \"" + record + "\" is not covered (" +
                                         std::to_string(differing) + " of " + std::to_string(all) + " pixels hidden)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_shots OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    game::PlayerSettings::SetSystemLanguage("en");  // the checks read the game's English texts
    std::unique_ptr<desktop::Backend> backend;
    desktop::SceneView sv;
    if (!shots::OpenOffscreen("scene_shots", 1280, 960, /*msaa=*/true, backend, sv)) return 1;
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
        CheckGuideArrow(s);
        CheckBannerStrip(s);
        CheckModal(sv, run, out);
        CheckKeptShadows(sv, run);
    }
    for (const auto& [scene, sign] : {std::pair{"Game_2", "BURGER BAY"}, std::pair{"Game_3", "DONUT DOCK"}}) {
        // The restaurant's sign on its back wall, seen at a slant: its first letter keeps its
        // stem (the wall beside the sign's middle used to hide it: "3URGER BAY").
        bot::RunSettings rs = Settings(data + "/" + scene);
        rs.scene = scene;
        rs.autoplay = false;
        bot::HeadlessRun run(rs);
        if (!Open(run)) return 1;
        // The cook at the counter's selling spot, the camera settled on it: the sign is in
        // view below the HUD, at the slant a player sees it at while selling.
        engine::GameObject* player = run.world().Find("Player");
        engine::Transform* spot = nullptr;
        if (engine::GameObject* stations = run.world().Find("Stations"))
            spot = stations->transform()->Find("Counter/Level1/SellingArea");
        if (player && spot) player->transform()->SetPosition(spot->position());
        run.Advance(3.0);
        Shot s;
        Take(sv, run.world(), 540, 960, s);
        Save(s.picture, out + "/sign-" + scene + ".png");
        const render::TextRecord* label = nullptr;
        for (size_t i = 0; i < s.firstUi; ++i)
            if (s.texts[i].text == sign) label = &s.texts[i];
        if (!label || !OnScreen(s.picture, label->box)) {
            Check(false, std::string(scene) + ": the sign \"" + sign + "\" is drawn");
            continue;
        }
        // Nothing stands in front of the sign: its first letter looks the same as when the
        // labels are drawn over everything.
        Shot over;
        sv.labelsOverAll = true;
        Take(sv, run.world(), 540, 960, over);
        sv.labelsOverAll = false;
        const render::Rect& b = label->box;
        int differing = 0, all = 0;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
            for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w * 0.1f); ++x, ++all) {
                const uint8_t* p = s.picture.at(x, y);
                const uint8_t* q = over.picture.at(x, y);
                differing += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
            }
        Check(all > 0 && differing == 0, std::string(scene) + ": nothing hides the sign's first letter (" +
                                             std::to_string(differing) + " of " + std::to_string(all) +
                                             " pixels hidden)");
    }
    {  // The cook behind a pile of bills and behind a full stack.
        bot::HeadlessRun run(Settings(data + "/behind"));
        if (!Open(run)) return 1;
        run.Advance(90.0);
        game::MoneyArea* pile = nullptr;
        for (game::MoneyArea* m : run.world().FindObjectsOfType<game::MoneyArea>())
            if (!pile) pile = m;
        game::FoodMachine* oven = nullptr;
        for (game::FoodMachine* m : run.world().FindObjectsOfType<game::FoodMachine>())
            if (!oven) oven = m;
        if (pile) {
            pile->GenerateMoney(300 - pile->moneyCount);
            CheckBehind(sv, run, pile->transform()->position(), "a pile of 300 bills", out + "/behind-bills.png");
            pile->GenerateMoney(0);
        } else {
            Check(false, "behind: a money pile");
        }
        if (oven) {
            oven->MaxCount = 25;
            for (int i = 0; i < 30 && oven->Count < 25; ++i) oven->Produce();
            Check(oven->Count == 25, "behind: the oven's stack holds 25 (" + std::to_string(oven->Count) + ")");
            CheckBehind(sv, run, oven->burger ? oven->burger->transform()->position() : oven->transform()->position(),
                        "a 25-item stack", out + "/behind-stack.png");
            // The oven's full sign stands over its stack, which reaches past the sign's place.
            Check(oven->FullShown(), "behind: the full oven shows its MAX sign");
            if (oven->burger)
                CheckBadgeSeen(sv, run, "<icon=full>MAX", oven->burger->transform()->position(), "full stack",
                               out + "/badge-stack.png");
        } else {
            Check(false, "behind: an oven");
        }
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
        // A small wide window: the world's labels read as well as the HUD's caption.
        Shot small;
        Take(sv, run.world(), 960, 540, small);
        Save(small.picture, out + "/landscape-small.png");
        game::UIManager* hud = game::UIManager::instance.get();
        float caption = 0.f;
        for (size_t i = small.firstUi; i < small.texts.size(); ++i)
            if (hud && hud->guideText && small.texts[i].text == hud->guideText->text) caption = small.texts[i].box.h;
        int labels = 0, smaller = 0;
        for (size_t i = 0; i < small.firstUi; ++i) {
            const render::TextRecord& t = small.texts[i];
            // Words and numbers; an icon's glyph ("$" on a coin, an arrow) is not reading text.
            if (!OnScreen(small.picture, t.box) || t.text.empty() || t.text[0] == '<' ||
                std::none_of(t.text.begin(), t.text.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
                continue;
            ++labels;
            if (t.box.h < caption - 1.f) {
                ++smaller;
                std::printf("scene_shots: landscape 960 x 540: label \"%s\" %.1f px high, the caption %.1f\n",
                            t.text.c_str(), t.box.h, caption);
            }
        }
        Check(caption > 0.f && labels >= 2 && smaller == 0,
              "landscape 960 x 540: " + std::to_string(labels) + " world labels, none smaller than the HUD's caption (" +
                  std::to_string(static_cast<int>(caption)) + " px)");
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
