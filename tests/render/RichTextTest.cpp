/*
 * Checks rich text at three depths: markup split into coloured runs, the visible text left after
 * stripping, and the colour parser and UTF-8 decoder called directly. Malformed input gets as much
 * attention as valid input, since it must still yield predictable text. The tests are independent
 * and share only the white base colour.
 */
#include <gtest/gtest.h>

#include "render/RichText.h"

using namespace render;
using engine::Color;

namespace {

const Color kWhite{1, 1, 1, 1};

TEST(RichText, ColourTagsSplitRunsAndNest) {
    auto runs = ParseRichText("Pay <color=#FF0000>50</color> or <color=yellow>watch <color=#00ff0080>ad</color></color>!", kWhite);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Pay ");
    EXPECT_EQ(runs[0].color, kWhite);
    EXPECT_EQ(runs[1].text, "50");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].text, " or ");
    EXPECT_EQ(runs[3].text, "watch ");
    // The name yellow gives a green of 0.92, not 1, so it is not the same colour as #FFFF00.
    EXPECT_NEAR(runs[3].color.g, 0.92f, 1e-3f);
    EXPECT_EQ(runs[4].text, "ad");
    EXPECT_NEAR(runs[4].color.a, 128 / 255.f, 1e-3f);
    EXPECT_EQ(runs[5].text, "!");
    EXPECT_EQ(runs[5].color, kWhite);  // back to the base after both closes
}

TEST(RichText, MalformedMarkupStaysVisible) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},  // bad colour: tag shown, close dropped
        {"a < b", "a < b"},                                 // no closing bracket
        {"</color>extra", "extra"},                         // stray close keeps the base
        {"<b>bold</b> <size=40>big</size>", "bold big"},    // accepted and dropped
        {"<sprite=3>", "<sprite=3>"},                       // unknown tag shown as written
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
}

TEST(RichText, ColourForms) {
    Color c;
    EXPECT_TRUE(ParseColor("#FFF", c));
    EXPECT_EQ(c, Color(1, 1, 1, 1));
    EXPECT_TRUE(ParseColor("#00000000", c));
    EXPECT_EQ(c.a, 0.f);
    EXPECT_TRUE(ParseColor("\"#336699\"", c));
    EXPECT_NEAR(c.b, 0x99 / 255.f, 1e-4f);
    EXPECT_TRUE(ParseColor("Red", c));
    EXPECT_FALSE(ParseColor("#12345", c));
    EXPECT_FALSE(ParseColor("reddish", c));
}

TEST(RichText, Utf8Decoding) {
    std::string s = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8D\x94\xC3";  // A é 中 🍔 and a cut-off byte
    std::vector<uint32_t> cps;
    // The loop has no step of its own: NextCodepoint moves i forward, and must do so on bad bytes
    // too or this would never end. C3 A9, for instance, gives 3 * 64 + 0x29 = 0xE9.
    for (size_t i = 0; i < s.size();) cps.push_back(NextCodepoint(s, i));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x4E2D, 0x1F354, 0xFFFD}));
    // 0x80 is a continuation byte with no lead byte, so it alone is replaced and the z after it
    // survives.
    std::string bad = "\x80z";
    size_t i = 0;
    EXPECT_EQ(NextCodepoint(bad, i), 0xFFFDu);
    EXPECT_EQ(NextCodepoint(bad, i), static_cast<uint32_t>('z'));
}

}  // namespace
