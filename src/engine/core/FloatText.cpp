#include "engine/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The significant digits (no point) and the decimal exponent of the first one: 1234.5 is
// "12345" and 3. Tries 1 to 9 digits, each correctly rounded, and keeps the first that
// reads back to `v`; 9 always does for a float.
void ShortestDigits(float v, std::string& digits, int& exponent) {
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v || precision == 9) break;
    }
    // buf: d[.ddd]e[+-]xx
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string s = digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

// A whole number is written with all its digits, exactly (as printf's %f does), not padded
// with zeros after the shortest digits: 90282311680, not 90282310000.
std::string Plain(float v, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (exponent + 1 >= n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
}

}  // namespace

std::string ShortestFloat(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0.f) return sign + "0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string plain = Plain(std::fabs(value), digits, exponent), scientific = Scientific(digits, exponent);
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

bool ParseFloat(std::string_view text, float& out) {
    std::string t(text);
    size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    if (i >= t.size()) return false;
    const char c = t[i];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'i' && c != 'I' && c != 'n' && c != 'N')
        return false;
    if (c == '0' && i + 1 < t.size() && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        // from_chars reads the "0" and stops: not the whole text.
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size() || end == t.c_str()) return false;
    // Too large, or too small to be anything but 0; a subnormal float is still a float.
    if (errno == ERANGE && (std::isinf(v) || v == 0.f)) return false;
    out = v;
    return true;
}

}  // namespace engine
