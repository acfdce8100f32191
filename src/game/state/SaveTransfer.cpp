/*
 * Packs the player's progress into one line of text and unpacks such a line over the current
 * files. Export joins the save text and the progress preferences in a JSON payload, encodes it and
 * appends a checksum. Decode undoes those steps in reverse and checks each layer before opening
 * the next. Import touches no file until Decode has accepted the whole line; then it merges in
 * this device's switches, copies the old files aside, queues both writes as one batch, flushes and
 * reloads the preferences.
 */
#include "game/state/SaveTransfer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/store/Crc32.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"

namespace game {

namespace {

using nlohmann::json;

bool IsDeviceSwitch(const std::string& key) { return Prefs::IsDeviceSwitch(key); }

// A character's position is its six-bit value, in both directions, so reordering this string would
// make lines already exported unreadable. It holds no colon, which lets Decode find the checksum
// by the last colon in the text.
const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each three bytes become four characters. A remainder is written without padding: one byte gives
// two characters and two bytes give three. For example "M" (77) is shifted to the top of 24 bits,
// whose first two groups are 19 and 16, giving "TQ".
std::string Base64Url(const std::string& in) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8 |
                     static_cast<uint8_t>(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (i + 1 == in.size()) {
        uint32_t v = static_cast<uint8_t>(in[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (i + 2 == in.size()) {
        uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8;
        for (int s = 18; s >= 6; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    return out;
}

// `bits` counts the bits read but not yet written out; older bits simply shift off the top of `v`.
// For "TQ", 19 and 16 make 1232 with 12 bits; shifting right by 4 gives 77, "M", and the 4 left
// over are dropped. On false, `out` may hold a partial result.
bool FromBase64Url(const std::string& in, std::string& out) {
    out.clear();
    uint32_t v = 0;
    int bits = 0;
    for (char ch : in) {
        const char* p = std::strchr(kAlphabet, ch);
        // strchr also finds the string's terminator, so a zero byte needs its own test or it would
        // decode as value 64.
        if (!p || ch == '\0') return false;
        v = v << 6 | static_cast<uint32_t>(p - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    // A single character left after groups of four carries six bits, less than a byte, so the
    // encoder never produces that length.
    return in.size() % 4 != 1;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The preference file's progress keys, in its own layout; an unreadable file gives none.
json ProgressPrefs(const std::string& path, bool progress) {
    // All three parts exist even on an early return, so callers can index them without testing.
    json out = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    std::string text;
    if (!engine::Files::ReadAll(path, text)) return out;
    // With exceptions off, bad JSON yields a discarded value, which the object test below turns
    // into the empty result.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (const char* part : {"ints", "floats", "strings"}) {
        if (!j.contains(part) || !j[part].is_object()) continue;
        // `progress` true keeps the keys that are not device switches, as Export needs; false
        // keeps only the switches, as Import needs.
        for (auto& [k, v] : j[part].items())
            if (IsDeviceSwitch(k) != progress) out[part][k] = v;
    }
    return out;
}

// A missing part is accepted, since Import fills it in, but an unknown part or a device switch
// rejects the whole set.
bool CheckPrefs(const json& prefs, std::string& why) {
    if (!prefs.is_object()) {
        why = "the preferences are not a JSON object";
        return false;
    }
    for (auto& [part, values] : prefs.items()) {
        if (part != "ints" && part != "floats" && part != "strings") {
            why = "unknown preference part \"" + part + "\"";
            return false;
        }
        if (!values.is_object()) {
            why = "preference part \"" + part + "\" is not an object";
            return false;
        }
        for (auto& [k, v] : values.items()) {
            // Whole numbers must fit 32 bits, so 2147483648 is refused; a float entry may also be
            // written as a whole number.
            const bool ok = part == "ints"     ? v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                                     v.get<int64_t>() <= INT32_MAX
                            : part == "floats" ? v.is_number()
                                               : v.is_string();
            if (!ok || IsDeviceSwitch(k)) {
                why = "preference \"" + k + "\" is not a progress value of its kind";
                return false;
            }
        }
    }
    return true;
}

// A copy of `path` beside it that no later write replaces; "" when there is no file.
bool KeepCopy(const std::string& path, std::string& copy, std::string* error) {
    copy.clear();
    // No file counts as success with an empty name, so an import into a fresh folder goes through.
    if (!engine::Files::Exists(path)) return true;
    copy = engine::Files::KeepCopy(path, "before-import", error);
    return !copy.empty();
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool SaveTransfer::Export(std::string& line, std::string* error) {
    const std::string savePath = SaveData::FilePath();
    std::string saveText, why;
    if (!engine::Files::Exists(savePath)) return Fail(error, "no progress to export: there is no " + savePath);
    if (!engine::Files::ReadAll(savePath, saveText, &why)) return Fail(error, why);
    // Parsed only to prove the text usable; the line carries the file's text as read.
    SaveData check;
    if (!SaveData::FromJson(saveText, check, why))
        return Fail(error, "the save file " + savePath + " is damaged (" + why + "); nothing exported");
    json payload = {{"save", saveText}, {"prefs", ProgressPrefs(engine::PlayerPrefs::FilePath(), true)}};
    // The checksum covers the prefix, the version and the closing colon too; Decode must hash
    // exactly the same span.
    const std::string head = std::string(kPrefix) + std::to_string(kVersion) + ":" + Base64Url(payload.dump()) + ":";
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", engine::Crc32::Of(head));
    line = head + crc;
    return true;
}

bool SaveTransfer::Decode(const std::string& raw, std::string& saveText, std::string& prefsText, std::string* error) {
    const std::string text = Trim(raw);
    if (text.empty()) return Fail(error, "the text is empty");
    if (text.rfind(kPrefix, 0) != 0)
        return Fail(error, "this is not a Snackyard save (it should start with \"" + std::string(kPrefix) + "\")");
    // The search starts after the prefix because that ends in a colon itself. A text cut to
    // "snackyard-save:1:" has its version colon and its last colon both at index 16, and is
    // refused as cut short.
    const size_t versionEnd = text.find(':', std::string(kPrefix).size());
    const size_t crcStart = text.rfind(':');
    if (versionEnd == std::string::npos || crcStart <= versionEnd)
        return Fail(error, "the text is cut short (it has no checksum)");
    // Compared before the checksum, so a line of another format is reported as such and not as
    // damaged.
    const std::string version = text.substr(std::string(kPrefix).size(), versionEnd - std::string(kPrefix).size());
    if (version != std::to_string(kVersion))
        return Fail(error, "this save is of format " + version + "; this game reads format " +
                               std::to_string(kVersion));
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", engine::Crc32::Of(text.substr(0, crcStart + 1)));
    if (text.substr(crcStart + 1) != crc)
        return Fail(error, "the text is damaged: its checksum does not match (was it cut short or changed?)");
    std::string payloadText;
    if (!FromBase64Url(text.substr(versionEnd + 1, crcStart - versionEnd - 1), payloadText))
        return Fail(error, "the text is damaged: it is not in the save's alphabet");
    json payload = json::parse(payloadText, nullptr, false);
    // The type tests come first because get would throw on a value that is not a string.
    if (!payload.is_object() || !payload.contains("save") || !payload["save"].is_string() ||
        !payload.contains("prefs"))
        return Fail(error, "the text holds no save");
    saveText = payload["save"].get<std::string>();
    SaveData check;
    std::string why;
    if (!SaveData::FromJson(saveText, check, why)) return Fail(error, "the save in the text is damaged (" + why + ")");
    if (!CheckPrefs(payload["prefs"], why)) return Fail(error, "the preferences in the text are damaged (" + why + ")");
    prefsText = payload["prefs"].dump();
    return true;
}

bool SaveTransfer::Import(const std::string& text, std::vector<std::string>& keptAs, std::string* error) {
    keptAs.clear();
    std::string saveText, prefsText;
    if (!Decode(text, saveText, prefsText, error)) return false;
    // The device keeps its own switches.
    const std::string prefsPath = engine::PlayerPrefs::FilePath(), savePath = SaveData::FilePath();
    json prefs = json::parse(prefsText, nullptr, false);  // checked by Decode above
    if (!prefs.is_object()) prefs = json::object();
    json device = ProgressPrefs(prefsPath, false);
    for (const char* part : {"ints", "floats", "strings"}) {
        if (!prefs.contains(part)) prefs[part] = json::object();
        // No clash is possible, as Decode refuses switches in the line. Progress keys found only
        // on this device are not carried over.
        for (auto& [k, v] : device[part].items()) prefs[part][k] = v;
    }
    std::string saveCopy, prefsCopy;
    // Both copies must succeed before either write is queued.
    if (!KeepCopy(savePath, saveCopy, error) || !KeepCopy(prefsPath, prefsCopy, error)) return false;
    for (const std::string& c : {saveCopy, prefsCopy})
        if (!c.empty()) keptAs.push_back(c);
    // The two files go to disk together, through the store's journal like a frame's
    // writes: a kill between them is completed at the next start, never an imported save
    // beside the old preferences.
    std::string why;
    {
        engine::WriteBehind::Batch together;
        engine::WriteBehind::Options o;
        o.durability = engine::Files::Durability::Synced;
        // Keeps the first error only. `why` is captured by reference, so it is declared outside
        // the block and read only after Flush.
        o.onError = [&why](const std::string& e) {
            if (why.empty()) why = e;
        };
        engine::WriteBehind::Options first = o;
        first.order = 0;  // the preferences before the save, as a frame writes them
        engine::WriteBehind::Put(prefsPath, prefs.dump(), first);
        engine::WriteBehind::Put(savePath, saveText, o);
    }
    engine::WriteBehind::Flush();
    if (!why.empty()) return Fail(error, why + " (the previous files are kept as listed)");
    engine::PlayerPrefs::Reload();
    return true;
}

}  // namespace game
