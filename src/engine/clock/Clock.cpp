/*
 * Gives the game's date and time, from the system clock or from a pinned start moved on by the
 * world's unscaled time, and turns dates into text and back. The pin is shared by the whole
 * process and holds until UseSystemClock. Parse checks the numbers with IsValidDateTime first,
 * because mktime would roll 30 February over into March.
 */
#include "engine/clock/Clock.h"

#include <cstdio>

#include "engine/core/World.h"

namespace engine {

namespace {
bool g_fixed = false;
Clock::TimePoint g_start;
double g_startWorldTime = 0;

double WorldSeconds() {
    World* w = World::Current();
    return w ? w->time.unscaledTime : 0.0;
}
}  // namespace

Clock::TimePoint Clock::Now() {
    if (!g_fixed) return std::chrono::system_clock::now();
    auto elapsed = std::chrono::duration<double>(WorldSeconds() - g_startWorldTime);
    return g_start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

void Clock::SetFixedStart(TimePoint start) {
    g_fixed = true;
    g_start = start;
    // Pinned at world second 12, the clock reads start plus 3 s at second 15.
    g_startWorldTime = WorldSeconds();
}

void Clock::UseSystemClock() { g_fixed = false; }
bool Clock::IsFixed() { return g_fixed; }

std::string Clock::FormatWith(TimePoint t, const char* pattern, bool utc) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    if (utc) gmtime_r(&tt, &tm);
    else localtime_r(&tt, &tm);
    char buf[32];
    if (std::strftime(buf, sizeof buf, pattern, &tm) == 0) return {};
    return buf;
}

std::string Clock::Format(TimePoint t) { return FormatWith(t, "%Y-%m-%d %H:%M:%S", false); }

bool Clock::IsValidDateTime(int y, int mo, int d, int h, int mi, int s) {
    if (y < kFirstYear || y > kLastYear || mo < 1 || mo > 12 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year but 2100 is not, so 29 February 2100 is refused.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int days = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return d >= 1 && d <= days;
}

std::optional<Clock::TimePoint> Clock::Parse(const std::string& text) {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    char tail;
    // The final %c catches trailing text: a seventh field read means something follows the
    // seconds.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    if (!IsValidDateTime(y, mo, d, h, mi, s)) return std::nullopt;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 lets mktime decide whether daylight saving applies on that date; 0 would claim it does
    // not.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

}  // namespace engine
