// The clock's dates: only real calendar dates within the years its arithmetic holds are
// taken, so a bad --start-time, replay or stamp is refused instead of wrapping around.
#include <gtest/gtest.h>

#include "engine/clock/Clock.h"

namespace {

using engine::Clock;

TEST(Clock, ParseTakesRealDatesWithinTheYearsItsArithmeticHolds) {
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"2026-01-01 12:00:00", true},   {"2024-02-29 00:00:00", true},  {"2000-02-29 23:59:59", true},
        {"1970-01-02 00:00:00", true},   {"2200-12-31 23:59:59", true},  {"2026-02-30 12:00:00", false},
        {"2025-02-29 12:00:00", false},  {"1900-02-29 12:00:00", false}, {"2026-04-31 12:00:00", false},
        {"2263-01-01 00:00:00", false},  {"2201-01-01 00:00:00", false}, {"1677-09-21 00:00:00", false},
        {"1969-12-31 23:59:59", false},  {"99999-01-01 00:00:00", false}, {"2026-13-01 00:00:00", false},
        {"2026-01-01 24:00:00", false},  {"2026-01-01 12:00:00x", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = Clock::Parse(c.text);
        EXPECT_EQ(t.has_value(), c.taken);
        if (t) {
            EXPECT_EQ(Clock::Format(*t), c.text);
        }
    }
}

}  // namespace
