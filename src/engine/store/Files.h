#pragma once
// Files in the game's persistent data folder. Whole-file writes are atomic: the bytes go
// to a temporary file in the same folder, which is then renamed over the old file, so a
// crash at any moment leaves either the old or the new contents.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Files {
    // Default: $XDG_DATA_HOME/snackyard, else ~/.local/share/snackyard. Created on demand.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);

    static bool Exists(const std::string& path);

    // What a file on disk is (device, inode, size, modification time): a file replaced or
    // changed by anyone gets another stamp.
    struct Stamp {
        unsigned long long dev = 0, ino = 0;
        long long size = -1, mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static bool StampOf(const std::string& path, Stamp& out);

    // Largest file ReadAll takes by default: far above any file of the game (a save is a
    // few KB, a scene some hundred KB), far below what would hurt.
    static constexpr size_t kReadLimit = 16u << 20;
    enum class ReadFailure {
        None,
        Missing,  // no file there
        NotFile,  // a folder, a FIFO, a device (a link is followed first)
        TooLarge,
        Io,       // open or read failed (permissions, an input/output error)
    };
    // Reads a regular file of at most `limit` bytes; never blocks on a FIFO, never follows
    // a link into a device. Contents still on their way to the file (WriteBehind) are
    // returned in its place. False with a message naming the file in `error`; `why` (when
    // given) says which kind of failure it was.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                        size_t limit = kReadLimit, ReadFailure* why = nullptr);

    enum class Durability {
        Atomic,  // write, rename: survives a crash of the process
        Synced,  // also fsync the file before the rename and the folder after it: survives a power cut
    };
    static bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                            Durability durability = Durability::Atomic);

    // Renames an unreadable file out of the way ("name.broken-<stamp>[-n]"), never over an
    // existing file. Returns the new path, or "" when it could not be moved.
    static std::string MoveAside(const std::string& path);
    // Copies a file beside itself ("name.<tag>-<stamp>[-n]"), never over an existing file.
    // The copy's path; "" with the reason in `error` when it could not be made.
    static std::string KeepCopy(const std::string& path, const std::string& tag, std::string* error = nullptr);

    // The temporary file a write of `path` goes through: "<path>.snackyard.tmp", a name no
    // player would pick, so that clearing a killed run's leftovers spares everything else.
    static std::string TemporaryOf(const std::string& path);

    // Fault injection for tests: called between writing the temporary file and the rename;
    // returning false abandons the write there, as a crash would.
    static void SetBeforeRenameHook(std::function<bool(const std::string& tempPath)> hook);
    // Fault injection for tests: returning false makes ReadAll of that path fail as a file
    // the program may not read does (ReadFailure::Io), whoever runs the test.
    static void SetReadHook(std::function<bool(const std::string& path)> hook);

    // Fault injection for the kill tests, read once from the environment:
    // SNACKYARD_KILL_AFTER_WRITE=n kills the process with SIGKILL right after the n-th
    // completed WriteAtomic (counting from 1); SNACKYARD_KILL_BEFORE_RENAME=n right before
    // the n-th rename, leaving its temporary file behind. SNACKYARD_WRITE_TRACE=path appends
    // one line per completed write ("<n> <file name>") to that file, so a test can choose
    // its kill points from a traced run.
    static long WritesDone();

    // Removes the temporary files a killed run may have left in `dir`: the program's own
    // (TemporaryOf, and the "<file>.tmp" of its own files from older builds); any other
    // "*.tmp" there is the player's and stays. Only safe while this process holds the
    // folder's lock.
    static int RemoveStrayTemporaries(const std::string& dir);

    // At the end of a run, after WriteBehind::Flush: the files whose write failed at some
    // point (ProgramErrors, NotWritten) and whose newest contents are still not on disk.
    // A file written again after a spell of a full disk is not among them.
    static std::vector<std::string> StillUnwritten();

    // Whether a file the program is told to write (a chart, a screenshot) may go to `path`:
    // its folder exists, and nothing stands there but a regular file. A write renames over
    // what stands there, so a device, a FIFO, a folder or a link would become a plain file;
    // and a folder that is not there is a mistyped name, not one to make. False with the
    // reason in `error`.
    static bool IsWritableOutput(const std::string& path, std::string* error = nullptr);

    // Whether `dir` may serve as the data folder: absent, empty, or holding the game's own
    // files. A folder of other things ("/", a home folder, a project) is refused with the
    // reason in `error`, so that the game never clears or writes its files among them.
    static bool IsUsableDataFolder(const std::string& dir, std::string* error = nullptr);
};

}  // namespace engine
