#pragma once
// Files in the game's persistent data folder. Whole-file writes are atomic: the bytes go
// to a temporary file in the same folder, which is then renamed over the old file, so a
// crash at any moment leaves either the old or the new contents.
#include <functional>
#include <string>

namespace engine {

struct Files {
    // Default: $XDG_DATA_HOME/snackyard, else ~/.local/share/snackyard. Created on demand.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);

    static bool Exists(const std::string& path);
    // False with a message in `error` when the file cannot be read.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);

    enum class Durability {
        Atomic,  // write, rename: survives a crash of the process
        Synced,  // also fsync the file before the rename and the folder after it: survives a power cut
    };
    static bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                            Durability durability = Durability::Atomic);

    // Renames an unreadable file out of the way ("name.broken-<stamp>[-n]"), never over an
    // existing file. Returns the new path, or "" when it could not be moved.
    static std::string MoveAside(const std::string& path);

    // Fault injection for tests: called between writing the temporary file and the rename;
    // returning false abandons the write there, as a crash would.
    static void SetBeforeRenameHook(std::function<bool(const std::string& tempPath)> hook);
};

}  // namespace engine
