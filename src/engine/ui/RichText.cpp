/*
 * Strips the known rich-text tags from a label in one left-to-right pass, putting each bracketed
 * span to a case-insensitive tag test.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {

namespace {

bool IsKnownTag(const std::string& tag) {
    std::string t;
    for (char c : tag) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "b" || t == "/b" || t == "i" || t == "/i" || t == "/color" || t == "/size") return true;
    // At least one character must follow the '=': "color=" is no tag but "color=x" is.
    auto opens = [&t](const char* name) {
        const std::string n = std::string(name) + "=";
        return t.size() > n.size() && t.compare(0, n.size(), n) == 0;
    };
    return opens("color") || opens("size");
}

}  // namespace

std::string StripRichText(const std::string& markup) {
    std::string out;
    out.reserve(markup.size());
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            size_t close = markup.find('>', i + 1);
            if (close != std::string::npos && IsKnownTag(markup.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // Only the '<' is copied when its span is no tag, so a tag starting just after it is still
        // found: "<<b>" gives "<".
        out += markup[i++];
    }
    return out;
}

}  // namespace engine
