#pragma once
// Rich-text markup of labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB> and named
// colours (<color=red>), closed by </color> and nestable; <b>, <i> and <size=..> tags are
// accepted and dropped. Anything else in angle brackets is shown as written.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace render {

struct TextRun {
    std::string text;  // UTF-8
    engine::Color color;
};

std::vector<TextRun> ParseRichText(const std::string& markup, const engine::Color& base);
// The text without markup.
std::string StripRichText(const std::string& markup);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
bool ParseColor(const std::string& text, engine::Color& out);

// Next code point of a UTF-8 string; malformed bytes read as U+FFFD one at a time.
uint32_t NextCodepoint(const std::string& s, size_t& i);

}  // namespace render
