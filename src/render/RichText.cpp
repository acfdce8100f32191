/*
 * Splits label markup into runs of one colour each and decodes UTF-8 text. ParseRichText scans the
 * string once with a stack of open colours and lets ParseColor decide whether a colour tag is
 * valid. StripRichText joins the runs of that same parse, so both agree on what counts as a tag.
 * The scan goes byte by byte, which suits UTF-8 because no byte of a multi-byte character equals
 * '<' or '>'.
 */
#include "render/RichText.h"

#include <cctype>
#include <cstdint>

namespace render {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Named {
    const char* name;
    float r, g, b;
};
constexpr Named kNamed[] = {
    {"red", 1, 0, 0},          {"green", 0, 0.5f, 0},       {"lime", 0, 1, 0},         {"blue", 0, 0, 1},
    {"yellow", 1, 0.92f, 0.016f}, {"white", 1, 1, 1},       {"black", 0, 0, 0},        {"orange", 1, 0.65f, 0},
    {"grey", 0.5f, 0.5f, 0.5f}, {"gray", 0.5f, 0.5f, 0.5f}, {"cyan", 0, 1, 1},         {"magenta", 1, 0, 1},
    {"purple", 0.5f, 0, 0.5f},
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// One pair of matching quotes is dropped first, so "red" in quotes works too. On failure `out`
// keeps its old value.
bool ParseColor(const std::string& textIn, engine::Color& out) {
    std::string text = textIn;
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (!text.empty() && text[0] == '#') {
        std::string h = text.substr(1);
        // Every digit is checked here, so the arithmetic below never meets Hex's -1.
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto byte = [&](size_t i) { return (Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.f; };
        if (h.size() == 3 || h.size() == 4) {
            float v[4] = {1, 1, 1, 1};
            // Times 17 repeats the digit: in #f80 the 8 becomes 136, the same as 0x88. A fourth
            // digit is alpha.
            for (size_t i = 0; i < h.size(); ++i) v[i] = Hex(h[i]) * 17 / 255.f;
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.f};
            return true;
        }
        return false;
    }
    std::string l = Lower(text);
    for (auto& n : kNamed)
        if (l == n.name) {
            out = {n.r, n.g, n.b, 1.f};
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& s, const engine::Color& base) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom, so back() is valid even after surplus closing tags.
    std::vector<engine::Color> stack{base};
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += cur;
        else runs.push_back({cur, stack.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                std::string l = Lower(tag);
                bool handled = true;
                engine::Color c;
                if (l.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    // Flush before the stack changes, since the pending text belongs to the colour
                    // still on top.
                    flush();
                    stack.push_back(c);
                } else if (l == "/color") {
                    flush();
                    if (stack.size() > 1) stack.pop_back();
                } else if (l == "b" || l == "/b" || l == "i" || l == "/i" || l == "/size" || l.rfind("size=", 0) == 0) {
                } else {
                    // Only the '<' is then copied and the scan goes on right after it, so in "a <
                    // b <color=red>" the real tag is still found.
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur += s[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(const std::string& markup) {
    std::string out;
    for (auto& r : ParseRichText(markup, {1, 1, 1, 1})) out += r.text;
    return out;
}

// Needs i < s.size(), and moves i on by at least one byte, so a loop over the string ends.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is read afresh by the
            // next call.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace render
