#include "engine/store/JsonText.h"

#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// Line and column (from 1) of byte `pos` of `text`.
std::string Place(const std::string& text, size_t pos) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Byte offset of the first bracket past `maxDepth` levels, or npos. Strings are skipped
// so brackets inside them do not count; comments are not, which only errs on the safe side.
size_t TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The library's message without its "[json.exception.parse_error.101] " tag, and without
// the text it quotes from the file ("; last read: '...'"): a file may hold keys and
// secrets (the settings), so a message names the place, never the content.
std::string Untagged(const char* what) {
    std::string s = what;
    if (size_t close = s.find("] "); s.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        s = s.substr(close + 2);
    if (size_t quoted = s.find("; last read:"); quoted != std::string::npos) s.erase(quoted);
    // Other messages quote the token itself ("number overflow parsing '-1e5500...'").
    if (size_t open = s.find('\''), close = s.rfind('\''); open != std::string::npos && close > open)
        s.replace(open, close - open + 1, "(the text is not shown)");
    return CutForLog(s, 160);
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& file, json& out, std::string& error,
                   JsonParseOptions options) {
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (size_t at = TooDeepAt(text, options.maxDepth); at != std::string::npos) {
        error = file + ": nested deeper than " + std::to_string(options.maxDepth) + " levels at " + Place(text, at);
        return false;
    }
    try {
        out = json::parse(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), nullptr, true,
                          options.comments);
        return true;
    } catch (const json::parse_error& e) {
        error = file + ": " + Untagged(e.what());
        return false;
    } catch (const json::exception& e) {
        // Numbers beyond the range of a double, and anything else the library reports.
        error = file + ": " + Untagged(e.what());
        return false;
    } catch (const std::exception& e) {
        error = file + ": " + CutForLog(e.what(), 160);
        return false;
    }
}

bool JsonToFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!(d >= -static_cast<double>(std::numeric_limits<float>::max()) &&
          d <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    out = static_cast<float>(d);
    return true;
}

std::string JsonBrief(const json& v) {
    switch (v.type()) {
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array of " + std::to_string(v.size());
        case json::value_t::null: return "null";
        case json::value_t::string: {
            // Cut before quoting: a string may be megabytes long.
            const std::string& text = v.get_ref<const std::string&>();
            return CutForLog(json(text.substr(0, 41)).dump(-1, ' ', false, json::error_handler_t::replace), 40);
        }
        default: return CutForLog(v.dump(), 40);
    }
}

std::string CutForLog(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    return text.substr(0, max > 3 ? max - 3 : 0) + "...";
}

}  // namespace engine
