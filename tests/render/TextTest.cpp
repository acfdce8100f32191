#include <gtest/gtest.h>

#include "render/Canvas.h"
#include "render/Font.h"

using namespace render;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& f : Font::DefaultFontFiles()) font.Load(f);
        if (!font.loaded()) GTEST_SKIP() << "no font installed";
    }
    Font font;
};

TEST_F(TextLayoutTest, GlyphsAdvanceAndTakeTheirRunColour) {
    TextLayout t = LayoutText(font, "1<color=#ff0000>2</color>3", {1, 1, 1, 1}, 10, 20, 32);
    ASSERT_EQ(t.quads.size(), 3u);
    EXPECT_LT(t.quads[0].x0, t.quads[1].x0);
    EXPECT_LT(t.quads[1].x0, t.quads[2].x0);
    EXPECT_EQ(t.quads[1].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(t.quads[2].color, engine::Color(1, 1, 1, 1));
    // Glyphs sit inside the line box that starts at (10, 20).
    for (auto& q : t.quads) {
        EXPECT_GE(q.x0, 10.f - 4.f);
        EXPECT_GE(q.y0, 20.f - 4.f);
        EXPECT_LE(q.y1, 20.f + 32.f + 4.f);
    }
    EXPECT_EQ(t.lines, 1);
    // Markup does not take room.
    EXPECT_NEAR(MeasureText(font, "1<color=#ff0000>2</color>3", 32), MeasureText(font, "123", 32), 1e-3f);
    // Size scales the width.
    EXPECT_NEAR(MeasureText(font, "Hello", 64), 2.f * MeasureText(font, "Hello", 32), 0.05f);
}

TEST_F(TextLayoutTest, AlignmentAndWrapping) {
    float w = MeasureText(font, "Tap to start", 30);
    TextLayout c = LayoutText(font, "Tap to start", {1, 1, 1, 1}, 200, 0, 30, TextAlign::Center);
    TextLayout r = LayoutText(font, "Tap to start", {1, 1, 1, 1}, 200, 0, 30, TextAlign::Right);
    EXPECT_NEAR(c.quads.front().x0 - c.quads.back().x1, -w, 6.f);
    EXPECT_NEAR((c.quads.front().x0 + c.quads.back().x1) * 0.5f, 200.f, 4.f);
    EXPECT_NEAR(r.quads.back().x1, 200.f, 4.f);

    const float limit = MeasureText(font, "three four", 30) + 1.f;
    TextLayout wrapped = LayoutText(font, "one two three four", {1, 1, 1, 1}, 0, 0, 30, TextAlign::Left, limit);
    EXPECT_EQ(wrapped.lines, 2);  // "one two" / "three four"
    EXPECT_LE(wrapped.width, limit);
    EXPECT_NEAR(wrapped.height, 60.f, 1e-3f);
    // A word longer than the width stays whole on its own line.
    TextLayout longWord = LayoutText(font, "Supercalifragilistic", {1, 1, 1, 1}, 0, 0, 30, TextAlign::Left, 20.f);
    EXPECT_EQ(longWord.lines, 1);
    EXPECT_EQ(LayoutText(font, "a\nb\n", {1, 1, 1, 1}, 0, 0, 10).lines, 3);
}

// A notice naming a file: the path is broken into lines at its slashes so it stays in the box.
TEST_F(TextLayoutTest, LongWordsBreakAtTheirSlashesToFitTheWidth) {
    const std::string path = "/home/someone/.local/share/snackyard/SaveData.json.broken-20270104-081500";
    const std::string text = "A damaged file was kept as " + path + "; the game started afresh";
    const float limit = 260.f;
    const std::string broken = BreakLongWords(font, text, 22, limit);
    TextLayout t = LayoutText(font, broken, {1, 1, 1, 1}, 0, 0, 22, TextAlign::Left, limit, false);
    EXPECT_LE(t.width, limit + 0.5f);
    EXPECT_GE(t.lines, 3);
    std::string joined;
    for (char c : broken)
        if (c != '\n') joined += c;
    EXPECT_EQ(joined, text) << "only line breaks were added";
    // The path's pieces end at slashes where one fits, and short words are left alone.
    size_t first = broken.find("/home");
    ASSERT_NE(first, std::string::npos);
    const size_t cut = broken.find('\n', first);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(broken[cut - 1], '/') << broken;
    EXPECT_EQ(BreakLongWords(font, "one two three", 22, limit), "one two three");
    // No slash at all: cut where the letters overflow.
    const std::string plain = BreakLongWords(font, std::string(60, 'W'), 22, 200.f);
    EXPECT_NE(plain.find('\n'), std::string::npos);
    EXPECT_LE(LayoutText(font, plain, {1, 1, 1, 1}, 0, 0, 22, TextAlign::Left, 200.f, false).width, 200.5f);
}

TEST_F(TextLayoutTest, GlyphsAreBakedOnceIntoTheAtlas) {
    font.MarkAtlasUploaded();
    const Glyph& a = font.Get('A');
    EXPECT_TRUE(a.visible);
    EXPECT_TRUE(font.atlasDirty());
    font.MarkAtlasUploaded();
    const Glyph& again = font.Get('A');
    EXPECT_EQ(&a, &again);
    EXPECT_FALSE(font.atlasDirty());
    EXPECT_FALSE(font.Get(' ').visible);
    EXPECT_GT(font.Get(' ').advance, 0.f);
    // A letter no installed font has is drawn as a question mark, not dropped.
    const Glyph& missing = font.Get(0x10FFFD);
    EXPECT_TRUE(missing.visible);
    EXPECT_EQ(missing.u0, font.Get('?').u0);
}

TEST(CanvasShapes, QuadsCarryTheirShapeAndSkipEmptyOnes) {
    Canvas c;
    c.Begin(540, 960);
    c.RoundRect({10, 10, 100, 40}, {1, 0, 0, 1}, 12);
    c.RoundRect({0, 0, 0, 40}, {1, 0, 0, 1}, 12);     // no width
    c.RoundRect({0, 0, 10, 10}, {1, 0, 0, 0}, 2);     // invisible
    c.RadialFill({0, 0, 50, 50}, {1, 1, 1, 1}, 0.f, 25);  // nothing filled yet
    c.RadialFill({0, 0, 50, 50}, {1, 1, 1, 1}, 1.7f, 25);
    c.Circle(100, 100, 20, {1, 1, 1, 1});
    ASSERT_EQ(c.quadCount(), 3u);
    const UiVertex& v = c.vertices()[0];
    EXPECT_FLOAT_EQ(v.p[0], 50.f);  // half width
    EXPECT_FLOAT_EQ(v.p[1], 20.f);
    EXPECT_FLOAT_EQ(v.p[2], 12.f);
    // The quad reaches past the shape for antialiasing, and is centred on it.
    EXPECT_LT(c.vertices()[0].x, 10.f);
    EXPECT_GT(c.vertices()[2].x, 110.f);
    EXPECT_FLOAT_EQ(c.vertices()[4].q[1], 1.f);  // fill clamped to full
    // A corner radius never exceeds half the short side.
    EXPECT_FLOAT_EQ(c.vertices()[8].p[2], 20.f);
    c.Begin(100, 100);
    EXPECT_EQ(c.quadCount(), 0u);
}

}  // namespace
