#pragma once
// Reading JSON text that may hold any bytes: the game's files (save, preferences, scenes,
// prefabs) all go through here, so a damaged or hostile file gives a short message that
// names the file and the place instead of an exception, a crash or a giant log line.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of objects and arrays accepted; the game's own files stay below 20.
constexpr int kJsonMaxDepth = 128;

struct JsonParseOptions {
    bool comments = true;  // allow // and /* */ comments (scene and prefab files)
    int maxDepth = kJsonMaxDepth;
};

// Parses `text` (a leading UTF-8 byte-order mark is skipped). False with "<file>: <what>
// at line L, column C" in `error` for bad JSON, nesting deeper than maxDepth, numbers
// beyond the range of a double. Never throws.
bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error,
                   JsonParseOptions options = {});
inline bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                          std::string& error, bool comments) {
    return ParseJsonText(text, file, out, error, JsonParseOptions{comments, kJsonMaxDepth});
}

// A JSON number as a float: false for anything else and for numbers beyond the float
// range (a plain conversion of those is undefined).
bool JsonToFloat(const nlohmann::json& v, float& out);

// A value for a message: an object or array by its kind and size, anything else as JSON
// text cut to about 40 characters.
std::string JsonBrief(const nlohmann::json& v);
// `text` cut to `max` characters with "..." when longer (for messages).
std::string CutForLog(const std::string& text, size_t max = 80);

}  // namespace engine
