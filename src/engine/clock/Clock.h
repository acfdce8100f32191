#pragma once
// The local date and time as the game sees it. Normally the system clock; the headless
// runner and tests can pin it to a fixed start that then advances with the world's
// unscaled time, so two runs with the same seed see the same dates.
#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace engine {

struct Clock {
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Pins the clock: Now() = start + (unscaled world time since this call).
    static void SetFixedStart(TimePoint start);
    static void UseSystemClock();
    static bool IsFixed();

    // Dates the game takes, from a file, a replay or the command line: the clock's
    // arithmetic (nanoseconds in 64 bits) holds up to 2262, and a run or an offline stretch
    // adds years on top, so later (and pre-1970) dates are refused rather than overflowed.
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2200;
    // A real date and time of the calendar within those years (no 30 February; a leap
    // second of 60 allowed).
    static bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);

    // "YYYY-MM-DD HH:MM:SS" in local time; Parse accepts the same form (a valid date and
    // time, see IsValidDateTime).
    static std::string Format(TimePoint t);
    // `t` written with a strftime pattern (at most 31 characters out), in UTC or local time.
    static std::string FormatWith(TimePoint t, const char* pattern, bool utc);
    static std::optional<TimePoint> Parse(const std::string& text);
};

}  // namespace engine
