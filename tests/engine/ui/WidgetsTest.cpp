/*
 * Exercises the UI components in a small world: button clicks, tap routing, anchored layout,
 * loading and copying of rects, slider values and markup stripping. The tests that need a canvas
 * share a fixture that builds one and places widgets under it, then drive them through their own
 * calls or through UiInput::Tap. Results are read from returned flags, from rects in canvas units,
 * or from strings that listeners append to a shared log. The expected numbers rest on a canvas of
 * 1080 by 1920 units with its origin at the bottom left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

using namespace engine;

namespace {

class UiTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the world and the log start empty.
    // The registration call is repeated in the same process for each of these tests and has to
    // tolerate that.
    void SetUp() override {
        RegisterUiComponents();
        canvasGo = w.CreateGameObject("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<RectTransform>();
    }
    // A widget under `parent` (the canvas by default) with a rect of `size` whose pivot sits
    // `pos` from its anchor point.
    GameObject* Widget(const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                       GameObject* parent = nullptr) {
        // CreateGameObject takes the parent's transform, not the object, so a null parent is
        // replaced by the canvas before transform() is called.
        GameObject* go = w.CreateGameObject(name, (parent ? parent : canvasGo)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the
        // widget's actual size. If the anchors differed, the span between them would be added to
        // it.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        // The position is measured from the anchor point, so the anchors have to be in place
        // before this call turns it into a transform position.
        rt->SetAnchoredPosition(pos);
        return go;
    }
    World w;
    // Has no value until SetUp runs; it points at an object created by w, so it must not be used
    // beyond that world's life.
    GameObject* canvasGo;
    std::vector<std::string> log;
};

TEST_F(UiTest, ButtonClicksOnlyWhenUsableAndShown) {
    GameObject* go = Widget("mapBtn", {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* btn = go->AddComponent<Button>();
    btn->onClick.AddListener([&] { log.push_back("first"); });
    btn->onClick.AddListener([&] { log.push_back("second"); });

    // Click reports whether the click was accepted. Each refusal below has a single cause, which
    // is undone before the next one is tried, so a failure points at one condition.
    EXPECT_TRUE(btn->Click());
    btn->interactable = false;
    EXPECT_FALSE(btn->Click());
    btn->interactable = true;
    go->SetActive(false);
    EXPECT_FALSE(btn->Click());
    go->SetActive(true);
    canvasGo->SetActive(false);  // hidden through a parent
    EXPECT_FALSE(btn->Click());
    canvasGo->SetActive(true);
    btn->SetEnabled(false);
    EXPECT_FALSE(btn->Click());
    btn->SetEnabled(true);
    EXPECT_TRUE(btn->Click());
    // Two accepted clicks times two listeners give four entries, in the order the listeners were
    // added. A refused click that still reached a listener would show up here as an extra entry.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second"}));
    // Counts accepted clicks, not listener calls: 2 here against 4 log entries.
    EXPECT_EQ(btn->clickCount(), 2);

    btn->onClick.RemoveAllListeners();
    // A click is accepted on the button's own state, so it still returns true with nobody
    // listening.
    EXPECT_TRUE(btn->Click());
    EXPECT_EQ(log.size(), 4u);

    // A button on an object that was never shown does not click either.
    GameObject* hidden = w.CreateGameObject("hidden", canvasGo->transform());
    // The object is made inactive before the button is added, so the button has never been active,
    // unlike the one above that was shown first and then hidden.
    hidden->SetActive(false);
    auto* later = hidden->AddComponent<Button>();
    later->onClick.AddListener([&] { log.push_back("hidden"); });
    EXPECT_FALSE(later->Click());
}

TEST_F(UiTest, TapsReachTheTopmostWidgetsButton) {
    // Centred on (540, 960), this covers x 240 to 840 and y 660 to 1260. The front button, 100 to
    // the right, covers x 540 to 740 and y 910 to 1010.
    GameObject* back = Widget("back", {0.5f, 0.5f}, {0, 0}, {600, 600});
    back->AddComponent<Image>();
    auto* backBtn = back->AddComponent<Button>();
    backBtn->onClick.AddListener([&] { log.push_back("back"); });
    // A child button's label: the touch lands on the label and goes up to its button.
    GameObject* front = Widget("front", {0.5f, 0.5f}, {100, 0}, {200, 100}, back);
    front->AddComponent<Image>();
    auto* frontBtn = front->AddComponent<Button>();
    frontBtn->onClick.AddListener([&] { log.push_back("front"); });
    GameObject* label = Widget("label", {0.5f, 0.5f}, {0, 0}, {200, 100}, front);
    // The label has the same rect as the front button and lies above it. Being a raycast target
    // makes it the widget that is hit, so the search for a button has to climb to its parent.
    label->AddComponent<Text>()->raycastTarget = true;
    // A blocker over everything on the left: later siblings lie on top.
    GameObject* blocker = Widget("blocker", {0.f, 0.5f}, {200, 0}, {400, 2000});
    blocker->AddComponent<Image>();

    // Tap takes canvas units, so the points are offsets from (540, 960). For example, an offset of
    // (250, 250) gives (790, 1210), inside the back rect but outside the front one.
    const Vector2 centre = Canvas::ReferenceSize() * 0.5f;
    EXPECT_TRUE(UiInput::Tap(w, centre + Vector2(100, 0)));   // front button, through its label
    EXPECT_TRUE(UiInput::Tap(w, centre + Vector2(250, 250)));  // only the back button there
    EXPECT_FALSE(UiInput::Tap(w, centre + Vector2(-500, 0)));  // the blocker takes it
    EXPECT_FALSE(UiInput::Tap(w, centre + Vector2(0, 900)));   // nothing there
    // A button that refuses clicks still covers what is behind it: the tap ends there and returns
    // false.
    frontBtn->interactable = false;
    EXPECT_FALSE(UiInput::Tap(w, centre + Vector2(100, 0)));   // does not fall through to the back
    // Hiding the front object takes its label out of the hit test too, so the same point (640,
    // 960) now lands on the back image.
    front->SetActive(false);
    EXPECT_TRUE(UiInput::Tap(w, centre + Vector2(100, 0)));    // hidden: the back button is hit
    EXPECT_EQ(log, (std::vector<std::string>{"front", "back", "back"}));
}

TEST_F(UiTest, AnchorsPlaceWidgetsOnTheCanvas) {
    struct Case {
        Vector2 anchor, pos, size, pivot;
        UiRect expect;
    };
    // Each edge is anchor times canvas size, plus pos, minus pivot times size. The second row
    // gives x = 0 + 60 - 60 = 0 and y = 1920 - 40 - 40 = 1840; the last gives x = 540 - 150 = 390
    // and y = 1920 - 100 - 60 = 1760.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {490, 935, 100, 50}},
        {{0.f, 1.f}, {60, -40}, {120, 80}, {0.5f, 0.5f}, {0, 1840, 120, 80}},      // top left corner
        {{1.f, 0.f}, {0, 0}, {100, 100}, {1.f, 0.f}, {980, 0, 100, 100}},          // pivot on the corner
        {{0.5f, 1.f}, {0, -100}, {300, 60}, {0.5f, 1.f}, {390, 1760, 300, 60}},
    };
    for (const Case& c : cases) {
        GameObject* go = w.CreateGameObject("w", canvasGo->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = c.anchor;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.size;
        rt->SetAnchoredPosition(c.pos);
        UiRect r = rt->CanvasRect();
        EXPECT_NEAR(r.x, c.expect.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expect.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expect.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expect.height, 1e-3f);
        // Reading the position back must undo the conversion made by the setter, whatever the
        // anchor and pivot are.
        EXPECT_NEAR(rt->anchoredPosition().x, c.pos.x, 1e-3f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.pos.y, 1e-3f);
    }
    // A stretched child fills its parent less the size delta; moving the transform (as a
    // tween does) moves the widget in canvas units.
    GameObject* bar = Widget("bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
    GameObject* fill = w.CreateGameObject("fill", bar->transform());
    auto* frt = fill->AddComponent<RectTransform>();
    frt->anchorMin = {0.f, 0.f};
    frt->anchorMax = {1.f, 1.f};
    frt->sizeDelta = {-20.f, -10.f};
    frt->SetAnchoredPosition({0.f, 0.f});
    // The anchors span the whole parent, so the size is 400 - 20 by 40 - 10.
    EXPECT_EQ(frt->size(), Vector2(380.f, 30.f));
    // Only the bar is moved. The fill's rect follows because it is worked out through the parent
    // transform: its left edge goes from 540 - 190 = 350 to 380.
    bar->transform()->SetPosition(bar->transform()->position() + Vector3(30.f, -70.f, 0.f));
    EXPECT_NEAR(frt->CanvasRect().x, 540.f - 190.f + 30.f, 1e-3f);
    EXPECT_NEAR(frt->CanvasRect().y, 960.f - 15.f - 70.f, 1e-3f);
}

// Writes the named two-float fields, as the scene loader does; leaves the rest alone.
class FieldWriter final : public Describer {
public:
    // Field names and the values to store; a name that the component does not describe has no
    // effect.
    std::vector<std::pair<std::string, Vector2>> values;
    void Int(const char*, int&) override {}
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char*, std::string&) override {}
    // Matches on both the name and a count of two, so a wider field that shares a name is left
    // alone instead of being half written.
    void Floats(const char* name, float* v, int n) override {
        for (auto& [k, val] : values)
            if (k == name && n == 2) {
                v[0] = val.x;
                v[1] = val.y;
            }
    }
    void Reference(const char*, RefSlot&) override {}
    void List(const char*, ListSlot&) override {}
    void BeginRecord(const char*) override {}
    void EndRecord() override {}
};

TEST_F(UiTest, LoadedAnchoredPositionMovesTheTransform) {
    GameObject* go = w.CreateGameObject("moneyText", canvasGo->transform());
    auto* rt = go->AddComponent<RectTransform>();
    FieldWriter load;
    load.values = {{"anchorMin", {0.f, 1.f}}, {"anchorMax", {0.f, 1.f}}, {"sizeDelta", {300.f, 80.f}},
                   {"anchoredPosition", {0.f, 0.f}}};
    // Loading moves the anchors from under the widget while the anchored position stays at zero.
    // The transform must be recomputed even so, or the widget would stay where its old anchors put
    // it. The pivot ends at (0, 1920), so a 300 by 80 rect starts at (-150, 1880).
    rt->Describe(load);
    // Pinned to the top left corner even though the anchored position read is the one it had.
    EXPECT_NEAR(rt->CanvasRect().x, -150.f, 1e-3f);
    EXPECT_NEAR(rt->CanvasRect().y, 1920.f - 40.f, 1e-3f);

    FieldWriter nothing;  // a describer that only reads changes nothing
    // The local position is compared exactly, since a pass that writes no field must not even
    // cause a rounding change by recomputing the transform.
    const Vector3 before = go->transform()->localPosition();
    rt->Describe(nothing);
    EXPECT_EQ(go->transform()->localPosition(), before);
}

TEST_F(UiTest, CopiesOfWidgetsKeepTheirLayoutAndState) {
    GameObject* star = Widget("star", {0.f, 1.f}, {50, -50}, {64, 64});
    auto* img = star->AddComponent<Image>();
    img->sprite = "star";
    img->type = ImageType::Filled;
    img->fillAmount = 0.25f;
    // The copy goes under the same canvas, so an equal anchored position means an equal place. It
    // is derived from the transform and anchors, hence the tolerance, while the plain fields are
    // compared exactly.
    GameObject* copy = w.Instantiate(star, canvasGo->transform());
    auto* crt = copy->GetComponent<RectTransform>();
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->anchorMin, Vector2(0.f, 1.f));
    EXPECT_NEAR(crt->anchoredPosition().x, 50.f, 1e-3f);
    EXPECT_NEAR(crt->anchoredPosition().y, -50.f, 1e-3f);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "star");
    EXPECT_EQ(copy->GetComponent<Image>()->fillAmount, 0.25f);
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndStretchesItsFill) {
    GameObject* go = Widget("progressSlider", {0.5f, 0.5f}, {0, 0}, {500, 40});
    auto* slider = go->AddComponent<Slider>();
    slider->maxValue = 100.f;
    GameObject* fillGo = w.CreateGameObject("Fill", go->transform());
    auto* fill = fillGo->AddComponent<RectTransform>();
    // With no size delta the fill's width comes from its anchors alone, so at 95 of 100 it is 0.95
    // * 500 = 475.
    fill->sizeDelta = {0.f, 0.f};
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(95.f);
    EXPECT_NEAR(fill->CanvasRect().width, 475.f, 1e-2f);
    EXPECT_NEAR(fill->CanvasRect().x, 540.f - 250.f, 1e-2f);  // grows from the left
    slider->SetValue(104.f);  // more than the bar holds: it shows its maximum
    EXPECT_EQ(slider->value, 100.f);
    EXPECT_EQ(slider->normalizedValue(), 1.f);
    slider->SetValue(100.f);  // no change, no call
    // Moves the value to 10 without calling the listener, which is why no 10 appears in the list
    // below.
    slider->SetValueWithoutNotify(10.f);
    slider->SetValue(-5.f);
    // The listener gets the value after clamping: 104 arrives as 100 and -5 as 0.
    EXPECT_EQ(seen, (std::vector<float>{95.f, 100.f, 0.f}));
    slider->wholeNumbers = true;
    // Rounds to the nearest whole number; cutting off the fraction would give 42.
    slider->SetValue(42.6f);
    EXPECT_EQ(slider->value, 43.f);
}

TEST(RichTextTest, StripsOnlyTheMarkupItKnows) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tag goes only if its name is known and it is closed with '>'. Anything else stays
    // character for character, so a plain '<' in a sentence survives.
    const Case cases[] = {
        {"<color=#FF0000>5</color>/25", "5/25"},
        {"<color=red><b>1.50K</b></color>", "1.50K"},
        {"<size=40>big</size> <i>x</i>", "big x"},
        {"a < b and <unknown> stay", "a < b and <unknown> stay"},
        {"open <color=#00FF00 never closed", "open <color=#00FF00 never closed"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.out) << c.in;

    World w;
    auto* label = w.CreateGameObject("money")->AddComponent<Text>();
    label->text = "<color=#FFD700>2K</color>";
    EXPECT_EQ(label->text, "<color=#FFD700>2K</color>");  // kept as written
    EXPECT_EQ(label->PlainText(), "2K");
}

}  // namespace
