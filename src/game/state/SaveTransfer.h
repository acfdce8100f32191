#pragma once
// Moving the progress to another device as one line of text:
//
//     snackyard-save:1:<payload, base64url>:<CRC-32 of everything before it, 8 hex digits>
//
// The payload is JSON: {"save": the save file's text, "prefs": the preference keys that
// belong to the progress, as the preference file keeps them ({"ints", "floats",
// "strings"})}. Every preference key belongs to the progress except the device's own
// switches (music, sound, vibration), which stay as they are on the importing device.
//
// An import checks everything first (the format and its version, the checksum, the save
// file's shape, the preference values) and changes nothing when any of it fails. Only then
// are the current files copied aside ("<name>.before-import-<stamp>") and the imported ones
// written in their place. The game must not be running on the same data folder meanwhile.
#include <string>
#include <vector>

namespace game {

struct SaveTransfer {
    static constexpr int kVersion = 1;
    static constexpr const char* kPrefix = "snackyard-save:";

    // The line for the progress in the data folder; false with the reason when there is none.
    static bool Export(std::string& line, std::string* error);

    // Reads `text` (surrounding blanks ignored) and, when it is sound, replaces the progress
    // in the data folder with it. `keptAs` lists the copies made of the files it replaced.
    static bool Import(const std::string& text, std::vector<std::string>& keptAs, std::string* error);

    // The checks of Import alone: the save file's text and the preference file's text that
    // an import would write (the device switches not yet merged in).
    static bool Decode(const std::string& text, std::string& saveText, std::string& prefsText, std::string* error);
};

}  // namespace game
