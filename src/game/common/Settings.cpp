/*
 * Turns money and seconds into short label texts. Each public method picks a unit, then leaves the
 * digits to the private helpers, which clamp odd input so that no value overflows an int or the
 * text buffer.
 */
#include "game/common/Settings.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/FloatText.h"

namespace game {

namespace {

// Decimals are held to 0..15, so even the largest float (39 digits before the point) with sign and
// decimals fits the 96 bytes.
std::string Fixed(float value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}

std::string Shortest(float value) { return engine::ShortestFloat(value); }

// Whole part of a float as an int, clamped instead of overflowing.
int Truncate(float v) {
    // NaN and values beyond the int range are caught first, because casting them to int is
    // undefined in C++.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string TwoDigits(int v) {
    char buf[24];
    // Widened before negating, since the lowest int has no positive counterpart; -5 gives "-05".
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", -static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string Settings::ChangeMoneyTxt(int money) {
    if (money > 999999) return std::to_string(money / 1000000) + "M";
    if (money < 1000) return std::to_string(money);
    return std::to_string(money / 1000) + "K";
}

// Here `num` rounds instead of cutting: 999.5 with one decimal passes the 999 limit and becomes
// "1.0K".
std::string Settings::ChangeMoneyTxt(float money, int num) {
    if (money > 999999.f) return Fixed(money / 1000000.f, num) + "M";
    if (money > 999.f) return Fixed(money / 1000.f, num) + "K";
    return Shortest(money);
}

std::string Settings::ChangeTimeTxt(float time) {
    int minutes = Truncate(time / 60.f);
    int seconds = Truncate(std::fmod(time, 60.f));
    // Several panels show the same clock every frame; its text changes once a second.
    thread_local int shownMinutes = std::numeric_limits<int>::min(), shownSeconds = 0;
    // One text is remembered per thread, so callers showing different times in turn rebuild it on
    // each call.
    thread_local std::string shown;
    if (minutes != shownMinutes || seconds != shownSeconds) {
        shown = TwoDigits(minutes) + "m " + TwoDigits(seconds) + "s";
        shownMinutes = minutes;
        shownSeconds = seconds;
    }
    return shown;
}

}  // namespace game
