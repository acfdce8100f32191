// The game's own float text against the standard library's, where it has one for floats.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/FloatText.h"

using engine::ParseFloat;
using engine::ShortestFloat;

TEST(FloatText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},          {-0.f, "-0"},          {0.1f, "0.1"},         {1.f, "1"},
        {-2.5f, "-2.5"},     {100.f, "100"},        {123456.f, "123456"},  {1e6f, "1e+06"},
        {1e-3f, "0.001"},    {1.5e-7f, "1.5e-07"},  {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},   {16777216.f, "16777216"}, {0.3f, "0.3"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    // The shorter of plain and exponent form wins, and a tie goes to plain: 1e6 gives 1e+06 (5
    // characters against 7), while 1e-3 stays 0.001 because 1e-03 is just as long.
    for (const Case& c : cases) EXPECT_EQ(ShortestFloat(c.value), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
TEST(FloatText, AgreesWithToCharsAndFromCharsOnManyFloats) {
    // The fixed seed draws the same bit patterns on each run, and a failed text comparison prints
    // the bits, so the float can be rebuilt.
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN never equals itself, so the read-back comparison below would fail for it. Infinities
        // are not skipped.
        if (std::isnan(f)) continue;
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        const std::string expected(buf, r.ptr);
        ASSERT_EQ(ShortestFloat(f), expected) << bits;
        float back = 0;
        ASSERT_TRUE(ParseFloat(expected, back)) << expected;
        // This comparison takes -0 and 0 as equal; the sign of zero is held by the text comparison
        // above.
        ASSERT_EQ(back, f) << expected;
    }
}
#endif

TEST(FloatText, ReadsOnlyWhatFromCharsReads) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},   {"-0.25", true, -0.25f}, {".5", true, 0.5f},   {"2e3", true, 2000.f},
        {"7", true, 7.f},      {"", false, 0},          {"-", false, 0},      {"+1", false, 0},
        {" 1", false, 0},      {"1 ", false, 0},        {"1.5x", false, 0},   {"0x10", false, 0},
        {"1e99", false, 0},    {"abc", false, 0},
    };
    for (const Case& c : cases) {
        // The 42 is a marker: a refused text must leave the output untouched. That includes 1e99,
        // which is too large for a float, and 1.5x, where only the beginning is a number.
        float out = 42.f;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 42.f) << '"' << c.text << '"';
    }
}
