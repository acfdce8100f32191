#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiOptions.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/UiPainter.h"

using namespace engine;
using render::UiView;

namespace {

// The anchor doubles as the pivot, so pos is the offset between a corner of the widget and the
// same corner of its parent. With anchor {1, 1}, a pos of {-30, -30} leaves a gap of 30 units at
// the right and the top. Canvas y grows upwards, hence the negative offsets from the top.
GameObject* Widget(World& w, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = w.CreateGameObject("W", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return go;
}

struct Box {
    // Starts inside out, so the first vertex replaces all four bounds.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Pixel bounds of quad i (four vertices).
Box QuadBounds(const render::Canvas& c, size_t i) {
    // The bounds include the antialiasing rim, which is why the callers compare with a tolerance
    // or add the rim.
    Box b;
    for (size_t k = 0; k < 4; ++k) {
        const auto& v = c.vertices()[i * 4 + k];
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

TEST(UiView, ReferenceCanvasFitsAndTheCanvasTakesTheWindowsShape) {
    struct Case {
        float w, h, scale, cw, ch;  // the canvas as shown: cw x ch canvas units
    };
    // The scale is the smaller of w / 1080 and h / 1920, and the other side of the canvas grows to
    // fill the window. For 1920 x 1080 that is min(1.778, 0.5625) = 0.5625, so the canvas is 1920
    // / 0.5625 = 3413.333 units wide.
    const Case cases[] = {{540, 960, 0.5f, 1080, 1920},
                          {1080, 1920, 1.f, 1080, 1920},
                          {1920, 1080, 0.5625f, 3413.333f, 1920},  // landscape: wider
                          {540, 1200, 0.5f, 1080, 2400}};          // a tall phone: taller
    for (const Case& c : cases) {
        UiView v = UiView::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_NEAR(v.size.x, c.cw, 1e-2f);
        EXPECT_NEAR(v.size.y, c.ch, 1e-2f);
        // The window's top-left pixel is the canvas's top-left corner; round trips hold.
        Vector2 p = v.ToCanvas(0, 0);
        // Pixels count down from the top and canvas units up from the bottom, so pixel row 0 is
        // the full canvas height.
        EXPECT_NEAR(p.x, 0.f, 1e-3f);
        EXPECT_NEAR(p.y, c.ch, 1e-2f);
        Vector2 back = v.ToPixels(v.ToCanvas(100, 200));
        EXPECT_NEAR(back.x, 100.f, 1e-3f);
        EXPECT_NEAR(back.y, 200.f, 1e-3f);
    }
}

TEST(UiView, InALandscapeWindowCornerWidgetsSitInItsCornersAndTapsFindThem) {
    World w;
    GameObject* root = w.CreateGameObject("HUD");
    root->AddComponent<Canvas>();
    GameObject* money = Widget(w, root->transform(), {0, 1}, {30, -50}, {300, 100});  // top left
    GameObject* map = Widget(w, root->transform(), {1, 1}, {-30, -30}, {120, 120});    // top right
    GameObject* middle = Widget(w, root->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject* veil = Widget(w, root->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* v = veil->GetComponent<RectTransform>();
    // With the anchors apart, the size of the veil comes from its parent, and its zero sizeDelta
    // adds nothing to it.
    v->anchorMin = {0, 0};
    v->anchorMax = {1, 1};  // stretched over the whole canvas
    GameObject* inVeil = Widget(w, veil->transform(), {1, 0}, {-10, 10}, {50, 50});  // its bottom right
    Button* mapButton = map->AddComponent<Button>();
    map->AddComponent<Image>();

    const UiView view = UiView::Fit(1920, 1080);
    // Layout reads this shared size, so it has to be set before any CanvasRect below is taken.
    // Otherwise the corners would be those of another canvas shape.
    Canvas::SetScreenSize(view.size);
    auto pixels = [&](GameObject* go) {
        // A canvas rect starts at its bottom left, so its top edge, y + height, becomes the
        // smaller pixel row.
        UiRect r = go->GetComponent<RectTransform>()->CanvasRect();
        Vector2 tl = view.ToPixels({r.x, r.y + r.height}), br = view.ToPixels({r.x + r.width, r.y});
        return std::pair<Vector2, Vector2>(tl, br);
    };
    const float s = view.scale;
    // Margins are in canvas units and shrink with the view: 30 units are 30 * 0.5625 = 16.875
    // pixels here.
    EXPECT_NEAR(pixels(money).first.x, 30 * s, 0.01f);
    EXPECT_NEAR(pixels(money).first.y, 50 * s, 0.01f);
    EXPECT_NEAR(pixels(map).second.x, 1920 - 30 * s, 0.01f);
    EXPECT_NEAR(pixels(map).first.y, 30 * s, 0.01f);
    EXPECT_NEAR((pixels(middle).first.x + pixels(middle).second.x) * 0.5f, 960.f, 0.01f);
    EXPECT_NEAR(pixels(veil).first.x, 0.f, 0.01f);
    EXPECT_NEAR(pixels(veil).second.x, 1920.f, 0.01f);
    EXPECT_NEAR(pixels(inVeil).second.x, 1920 - 10 * s, 0.01f);
    EXPECT_NEAR(pixels(inVeil).second.y, 1080 - 10 * s, 0.01f);

    // A tap on the map button's pixels reaches it.
    EXPECT_EQ(UiInput::ButtonAt(w, view.ToCanvas(1920 - 60 * s, 60 * s)), mapButton);
    EXPECT_EQ(UiInput::ButtonAt(w, view.ToCanvas(960, 60 * s)), nullptr);

    // Back to the reference size: the layout is the one the scene was written for.
    Canvas::SetScreenSize(Canvas::ReferenceSize());
    EXPECT_NEAR(map->GetComponent<RectTransform>()->CanvasRect().x, 1080 - 30 - 120, 0.01f);
}

class ScreenUi : public ::testing::Test {
protected:
    void SetUp() override {
        root = w.CreateGameObject("HUD");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }
    World w;
    GameObject* root = nullptr;
    render::Font font;  // no face: text lays out to nothing, shapes still draw
    render::Canvas c;
    // Begin empties the canvas, so each Paint numbers its quads from 0 and a test can compare the
    // same quad across several paints. Copy values out before painting again. The 540 x 960 window
    // makes every canvas unit half a pixel.
    void Paint(const Button* pressed = nullptr) {
        c.Begin(540, 960);
        render::PaintScreenUi(w, c, font, UiView::Fit(540, 960), {pressed});
    }
};

TEST_F(ScreenUi, WidgetsLandWhereTheirRectsSayInTreeOrder) {
    GameObject* panel = Widget(w, root->transform(), {0, 1}, {28, -28}, {330, 116});
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    GameObject* hidden = Widget(w, panel->transform(), {0, 0}, {0, 0}, {50, 50});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    // A fully transparent image adds no quad, nor does the inactive one above, so the panel and
    // the red child are quads 0 and 1.
    Widget(w, panel->transform(), {0, 0}, {0, 0}, {50, 50})->AddComponent<Image>()->color.a = 0.f;
    GameObject* child = Widget(w, panel->transform(), {1, 0}, {0, 0}, {40, 40});
    child->AddComponent<Image>()->color = {1, 0, 0, 1};
    Paint();
    ASSERT_EQ(c.quadCount(), 2u);
    // Top-left panel: 14..179 x 14..72 pixels at half scale (plus the antialiasing rim).
    Box b = QuadBounds(c, 0);
    // The panel's offset and size halve to pixels: 28 / 2 = 14 for the left and top, (28 + 330) /
    // 2 = 179 for the right and (28 + 116) / 2 = 72 for the bottom.
    EXPECT_NEAR(b.x0, 14.f, 2.f);
    EXPECT_NEAR(b.y0, 14.f, 2.f);
    EXPECT_NEAR(b.x1, 179.f, 2.f);
    EXPECT_NEAR(b.y1, 72.f, 2.f);
    EXPECT_EQ(c.vertices()[0].color[2], 1.f);
    // The child, drawn after its parent, sits at the panel's lower right corner.
    Box cb = QuadBounds(c, 1);
    EXPECT_NEAR(cb.x1, 179.f, 2.f);
    EXPECT_NEAR(cb.y1, 72.f, 2.f);
    EXPECT_EQ(c.vertices()[4].color[0], 1.f);
}

TEST_F(ScreenUi, FilledImagesAndButtonStates) {
    GameObject* bar = Widget(w, root->transform(), {0, 0}, {0, 0}, {400, 100});
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.25f;
    GameObject* dial = Widget(w, root->transform(), {1, 1}, {0, 0}, {200, 200});
    auto* radial = dial->AddComponent<Image>();
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 1;  // from the right
    radial->fillClockwise = false;
    radial->fillAmount = 0.4f;
    GameObject* btn = Widget(w, root->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    btn->AddComponent<Image>();
    auto* button = btn->AddComponent<Button>();

    Paint();
    ASSERT_EQ(c.quadCount(), 3u);
    Box b = QuadBounds(c, 0);
    // Horizontal filling shortens the quad itself: (100 + 3) * 0.5 = 51.5 pixels.
    EXPECT_NEAR(b.x1 - b.x0, (400 * 0.25f + 3.f) * 0.5f, 0.1f);  // a quarter of the bar, plus the rim
    // Vertex 4 opens the second quad. A radial fill travels in vertex data instead: q[1] is the
    // amount, q[2] the starting angle, and r[0] the direction, -1 for counter-clockwise.
    const auto& rv = c.vertices()[4];
    EXPECT_FLOAT_EQ(rv.q[1], 0.4f);
    EXPECT_FLOAT_EQ(rv.q[2], render::angles::kRight);
    EXPECT_FLOAT_EQ(rv.r[0], -1.f);
    // The button's resting colour and bounds, kept as the baseline for the pressed and disabled
    // paints.
    const float normal = c.vertices()[8].color[0];
    Box up = QuadBounds(c, 2);

    // Held down: darker and a little smaller, around its centre.
    Paint(button);
    EXPECT_LT(c.vertices()[8].color[0], normal);
    Box down = QuadBounds(c, 2);
    EXPECT_LT(down.x1 - down.x0, up.x1 - up.x0);
    EXPECT_NEAR((down.x0 + down.x1) * 0.5f, (up.x0 + up.x1) * 0.5f, 0.5f);
    // Not usable: greyed, and never drawn pressed.
    button->interactable = false;
    // The button is still passed as pressed, so the unchanged size shows that being disabled wins
    // over being held.
    Paint(button);
    EXPECT_LT(c.vertices()[8].color[0], normal);
    Box off = QuadBounds(c, 2);
    EXPECT_NEAR(off.x1 - off.x0, up.x1 - up.x0, 1e-3f);
}

TEST(WorldCanvas, PanelsLieInTheirPlaneWithDepth) {
    World w;
    GameObject* pad = w.CreateGameObject("Pad");
    pad->transform()->SetLocalRotation(QuatEuler(90, 0, 0));  // flat on the floor, canvas up = world +Z
    // Turns canvas units into world units: 200 * 0.01 = 2.
    pad->transform()->SetLocalScale(Vector3(0.01f));
    pad->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    pad->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    Widget(w, pad->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200})->AddComponent<Image>();
    // Looking straight down from above: world +X is screen right, world +Z is screen up.
    render::View view;
    // The camera sits 10 up, turned so that its +Z points down at the pad. The scale by -1 flips
    // depth because glm::ortho expects what is in front to lie along -Z; without it the pad would
    // be behind the viewer.
    view.view = glm::scale(glm::mat4(1.f), Vector3(1, 1, -1)) *
                glm::inverse(glm::translate(glm::mat4(1.f), Vector3(0, 10, 0)) * glm::mat4_cast(QuatEuler(90, 0, 0)));
    view.projection = glm::ortho(-2.f, 2.f, -2.f, 2.f, 0.1f, 100.f);
    render::Canvas c;
    c.Begin(400, 400);
    render::Font font;
    render::PaintWorldCanvases(w, c, font, view);
    ASSERT_EQ(c.quadCount(), 1u);
    // 2 x 2 world units on a 4-unit view of 400 pixels: 200 pixels, centred.
    Box b = QuadBounds(c, 0);
    EXPECT_NEAR(b.x1 - b.x0, 200.f, 4.f);
    EXPECT_NEAR(b.y1 - b.y0, 200.f, 4.f);
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 200.f, 0.5f);
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 200.f, 0.5f);
    for (const auto& v : c.vertices()) {
        // Strictly between -1 and 1 means the panel lies within the near and far planes and
        // carries a usable depth.
        EXPECT_GT(v.z, -1.f);
        EXPECT_LT(v.z, 1.f);
    }
    // A screen canvas is not drawn here.
    pad->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    // Clears the quad from the first paint, so a count of 0 really means that nothing was drawn.
    c.Begin(400, 400);
    render::PaintWorldCanvases(w, c, font, view);
    EXPECT_EQ(c.quadCount(), 0u);
}

// Texts laid out in their widget's box with the real font: normal and large size, a word too
// long for its box, and the left-handed mirror.
class FittedText : public ScreenUi {
protected:
    void SetUp() override {
        ScreenUi::SetUp();
        for (auto& f : render::Font::DefaultFontFiles()) font.Load(f);
        if (!font.loaded()) GTEST_SKIP() << "no font installed";
    }
    void TearDown() override { UiOptions::Reset(); }
    Text* Label(const char* words, Vector2 pos, Vector2 size, int fontSize) {
        Text* t = Widget(w, root->transform(), {0, 1}, pos, size)->AddComponent<Text>();
        t->text = words;
        t->fontSize = fontSize;
        return t;
    }
    const render::TextRecord& Drawn(const std::string& words) {
        for (const auto& t : c.texts())
            if (t.source == words) return t;
        static render::TextRecord none;
        ADD_FAILURE() << "\"" << words << "\" not drawn";
        return none;
    }
};

bool Within(const render::Rect& in, const render::Rect& box) {
    return in.x >= box.x - 0.5f && in.y >= box.y - 0.5f && in.x + in.w <= box.x + box.w + 0.5f &&
           in.y + in.h <= box.y + box.h + 0.5f;
}

TEST_F(FittedText, LargeTextGrowsWhereThereIsRoomAndShrinksBackIntoItsBox) {
    Label("CASH", {30, -30}, {600, 200}, 40);
    Label("ÜBERSPRINGEN", {30, -300}, {160, 60}, 40);  // far wider than its box at this size
    Paint();
    const float normal = Drawn("CASH").box.h;
    UiOptions::textScale = UiOptions::kLargeTextScale;
    Paint();
    EXPECT_NEAR(Drawn("CASH").box.h / normal, UiOptions::kLargeTextScale, 0.08f);
    for (const char* words : {"CASH", "ÜBERSPRINGEN"})
        EXPECT_TRUE(Within(Drawn(words).box, Drawn(words).frame)) << words;
    // The widget's box as recorded: 30 units in from the left at half scale.
    EXPECT_NEAR(Drawn("CASH").frame.x, 15.f, 0.5f);
    EXPECT_NEAR(Drawn("CASH").frame.w, 300.f, 0.5f);
}

TEST_F(FittedText, TheLeftHandedLayoutMirrorsTheBoxes) {
    Label("CASH", {30, -30}, {300, 100}, 40);
    UiOptions::leftHanded = true;
    Paint();
    EXPECT_NEAR(Drawn("CASH").frame.x, 540.f - 15.f - 150.f, 0.5f);
    EXPECT_TRUE(Within(Drawn("CASH").box, Drawn("CASH").frame));
}

TEST(SpriteStyle, NamesPickALook) {
    using render::SpriteLook;
    struct Case {
        const char* sprite;
        SpriteLook look;
    };
    const Case cases[] = {{"", SpriteLook::Plain},           {"bg_panel", SpriteLook::Rounded},
                          {"panel_round", SpriteLook::Pill},  {"icon_coin", SpriteLook::Coin},
                          {"MoneyIcon", SpriteLook::Coin},    {"Star", SpriteLook::Symbol},
                          {"lock", SpriteLook::Lock},         {"circle_ring", SpriteLook::Circle},
                          {"AdButton", SpriteLook::Symbol},   {"loading_head", SpriteLook::Rounded},
                          // a level not reached differs from one reached by its shape
                          {"dot_empty", SpriteLook::Ring},    {"dot_full", SpriteLook::Circle}};
    for (const Case& c : cases) EXPECT_EQ(render::StyleForSprite(c.sprite).look, c.look) << c.sprite;
}

}  // namespace
