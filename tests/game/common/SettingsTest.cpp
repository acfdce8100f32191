/*
 * Pins down the texts that Settings builds for money and times, and three item spacings, using
 * tables of inputs and expected strings with values on both sides of a unit change.
 */
#include <gtest/gtest.h>

#include "game/common/Settings.h"

using game::Settings;

TEST(Settings, ChangeMoneyTxtWholeNumbers) {
    // Whole numbers are cut, not rounded: 999999 / 1000 gives 999, so "999K". Billions stay in M,
    // and negative amounts get no suffix.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},       {1000, "1K"},         {2500, "2K"},
        {999999, "999K"},  {1000000, "1M"},    {1234567, "1M"},      {2147483647, "2147M"},
        {-5000, "-5000"},  {-1, "-1"},
    };
    for (auto [money, want] : cases) EXPECT_EQ(Settings::ChangeMoneyTxt(money), want) << money;
}

TEST(Settings, ChangeMoneyTxtWithDecimals) {
    struct Case {
        float money;
        int num;
        const char* want;
    };
    const Case cases[] = {
        {999.f, 1, "999"},
        {999.5f, 1, "1.0K"},  // above 999 already counts in thousands
        {1000.f, 1, "1.0K"},
        {1500.f, 2, "1.50K"},
        {1234567.f, 1, "1.2M"},
        {999999.f, 1, "1000.0K"},  // the million threshold is "above 999999"
        {999999.5f, 1, "1.0M"},
        {2500.f, 0, "2K"},   // 2.5 with no decimals: ties go to even
        {3500.f, 0, "4K"},
        {12.25f, 2, "12.25"},  // below a thousand: the float as it is
        {0.1f, 3, "0.1"},
        {0.f, 1, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::ChangeMoneyTxt(c.money, c.num), c.want) << c.money << " / " << c.num;
}

TEST(Settings, ChangeTimeTxt) {
    // Seconds are cut down, so 59.9 stays 59 instead of becoming a full minute. Minutes have no
    // hour part and at least two digits: 6000 s gives 100m.
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02m 05s"}, {3600.f, "60m 00s"}, {59.9f, "00m 59s"}, {0.f, "00m 00s"},
        {60.f, "01m 00s"},   {599.99f, "09m 59s"}, {6000.f, "100m 00s"},
    };
    for (auto [t, want] : cases) EXPECT_EQ(Settings::ChangeTimeTxt(t), want) << t;
}

TEST(Settings, ItemSpacings) {
    EXPECT_FLOAT_EQ(Settings::burgerDistance, 0.3f);
    EXPECT_FLOAT_EQ(Settings::packageDistance, 0.45f);
    EXPECT_FLOAT_EQ(Settings::trashDistance, 0.15f);
}
