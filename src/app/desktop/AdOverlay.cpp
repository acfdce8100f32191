/*
 * Paints the simulated network's current advertisement and turns a release on it into a close or a
 * click. Both Draw and Pointer ask the network for its state on each call, so the overlay keeps no
 * copy of what is showing. Draw stores the canvas size and scale, and Pointer tests hits against
 * the same Card and CloseButton rectangles built from them, so a Draw has to come before the first
 * press. AttachAdOverlay ties one overlay to both hooks.
 */
#include "app/desktop/AdOverlay.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/ui/Strings.h"
#include "game/ads/MAXAdsManager.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace desktop {

namespace {

// The result is a key for Strings::Translate in Draw, not the final text; a format without its own
// case shares the interstitial caption.
std::string Caption(sdk::AdFormat f) {
    switch (f) {
        case sdk::AdFormat::Rewarded: return "Rewarded video";
        case sdk::AdFormat::AppOpen: return game::MAXAdsManager::AppOpenTitle();
        default: return "Interstitial";
    }
}

}  // namespace

// The card is centred and takes the smaller of a share of the view and a scaled size. For 1280 x
// 720 at scale 1 the width is min(1100.8, 460) = 460 and the height min(504, 620) = 504, placed at
// x 410, y 108.
render::Rect AdOverlay::Card(float w, float h, float scale) {
    float cw = std::min(w * 0.86f, 460.f * scale);
    float ch = std::min(h * 0.7f, 620.f * scale);
    return {(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
}

// Measured up from the card's bottom edge, so it lies inside the card: with the 1280 x 720 example
// it starts at x 540, y 108 + 504 - 64 - 28 = 520.
render::Rect AdOverlay::CloseButton(float w, float h, float scale) {
    render::Rect card = Card(w, h, scale);
    float bw = 200.f * scale, bh = 64.f * scale;
    return {card.cx() - bw * 0.5f, card.y + card.h - bh - 28.f * scale, bw, bh};
}

void AdOverlay::Draw(render::Canvas& canvas, render::Font& font, float scale) {
    sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated();
    // Stored before the early return, so the hit areas follow a resize even while nothing is
    // showing.
    w_ = canvas.width();
    h_ = canvas.height();
    scale_ = scale;
    if (!net || !net->Showing()) return;
    const sdk::AdFormat format = net->ShowingFormat();
    const double left = net->SecondsLeft();

    canvas.RoundRect({0, 0, w_, h_}, {0.02f, 0.03f, 0.06f, 0.72f}, 0.f);
    render::Rect card = Card(w_, h_, scale);
    canvas.SoftRect(card, {0, 0, 0, 0.5f}, 24.f * scale, 18.f * scale);
    canvas.RoundRect(card, {0.13f, 0.16f, 0.3f, 1.f}, 24.f * scale, {1.f, 0.85f, 0.25f, 1.f}, 4.f * scale);
    canvas.Text(font, engine::Strings::Translate("ADVERTISEMENT"), {1.f, 0.85f, 0.25f, 1.f}, card.cx(), card.y + 40.f * scale, 44.f * scale,
                render::TextAlign::Center);
    canvas.Text(font, engine::Strings::Translate(Caption(format)), {1, 1, 1, 1}, card.cx(), card.y + 110.f * scale, 30.f * scale,
                render::TextAlign::Center);

    // The countdown: a ring that empties and the seconds left.
    const float total = static_cast<float>(net->options.adSeconds);
    // With 5 seconds in total and 2 left the share is 0.4; a total of zero gives an empty ring
    // instead of a division by zero.
    const float share = total > 0.f ? static_cast<float>(left) / total : 0.f;
    const float r = 80.f * scale;
    const float cy = card.cy() + 10.f * scale;
    canvas.Circle(card.cx(), cy, r, {0.08f, 0.1f, 0.2f, 1.f});
    canvas.RadialFill({card.cx() - r, cy - r, 2 * r, 2 * r}, {1.f, 0.85f, 0.25f, 1.f}, share, r);
    // A smaller disc in the card's own colour covers the middle of the filled sector, which leaves
    // a ring.
    canvas.Circle(card.cx(), cy, r * 0.78f, {0.13f, 0.16f, 0.3f, 1.f});
    if (left > 0.0) {
        // Rounding up shows 3 for 2.3 seconds left, and the number does not reach 0 while the
        // countdown runs.
        canvas.Text(font, std::to_string(static_cast<int>(std::ceil(left))), {1, 1, 1, 1}, card.cx(), cy - 34.f * scale,
                    64.f * scale, render::TextAlign::Center);
        const char* note = format == sdk::AdFormat::Rewarded ? "Reward in a moment" : "Close in a moment";
        canvas.Text(font, engine::Strings::Translate(note), {0.8f, 0.85f, 1.f, 1.f}, card.cx(), cy + r + 20.f * scale, 26.f * scale,
                    render::TextAlign::Center);
    }
    // Closing early is allowed for a video, without its reward; after the countdown always.
    if (left <= 0.0 || format == sdk::AdFormat::Rewarded) {
        render::Rect b = CloseButton(w_, h_, scale);
        const bool done = left <= 0.0;
        canvas.RoundRect(b, done ? engine::Color{0.36f, 0.78f, 0.33f, 1.f} : engine::Color{0.45f, 0.45f, 0.5f, 1.f},
                         b.h * 0.5f);
        canvas.Text(font, engine::Strings::Translate(done ? "CLOSE" : "SKIP"), {1, 1, 1, 1}, b.cx(), b.y + b.h * 0.18f, 34.f * scale,
                    render::TextAlign::Center);
    }
}

bool AdOverlay::Pointer(int pointer, float x, float y, PointerPhase phase) {
    sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated();
    const bool showing = net && net->Showing();
    if (phase == PointerPhase::Down) {
        if (!showing) return false;
        // Remembering the pointer lets its later moves and release stay with the overlay, even if
        // the advertisement has gone by then.
        taken_.insert(pointer);
        return true;
    }
    if (!taken_.count(pointer)) return false;
    if (phase == PointerPhase::Up) {
        taken_.erase(pointer);
        if (!showing) return true;
        const bool closable = net->SecondsLeft() <= 0.0 || net->ShowingFormat() == sdk::AdFormat::Rewarded;
        // The button is tested first because it lies within the card; the other way round a tap on
        // it would count as a click. Only the place of the release matters, not where the press
        // began.
        if (closable && CloseButton(w_, h_, scale_).Contains(x, y)) net->Close();
        else if (Card(w_, h_, scale_).Contains(x, y)) net->Click();
    }
    return true;
}

void AttachAdOverlay(SceneHooks& hooks) {
    // Both hooks share this object: Pointer needs the sizes Draw stored, and the captures keep it
    // alive as long as the hooks.
    auto overlay = std::make_shared<AdOverlay>();
    hooks.drawOverlay = [overlay](render::Canvas& c, render::Font& f, float scale) { overlay->Draw(c, f, scale); };
    hooks.overlayPointer = [overlay](int pointer, float x, float y, PointerPhase phase) {
        return overlay->Pointer(pointer, x, y, phase);
    };
}

}  // namespace desktop
