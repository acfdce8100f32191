#pragma once
// One copy of the game per data folder. Two copies on one folder would write over each
// other's save and preferences (and the same temporary names), so each program takes an
// exclusive lock on "<folder>/.lock" (flock) before it reads or writes anything there,
// and holds it until it exits. The kernel drops the lock when the process ends, killed
// or not, so a stale lock file never blocks the next start.
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    // Takes the lock on `dir` (made if missing). Null, with a message naming the folder
    // in `error`, when another process holds it (`inUse` set) or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& dir, std::string* error,
                                                   bool* inUse = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& folder() const { return dir_; }

    // For the programs: locks the persistent data folder for the rest of the process,
    // clears the temporary files a killed run left there and completes its unfinished
    // multi-file write (WriteBehind::RecoverJournal). False with a message for the
    // user when another copy of the game uses the folder, or when the folder is plainly
    // not a data folder (Files::IsUsableDataFolder: `notData` set, a bad argument); a
    // folder where no lock file can be made at all is run without the lock (nothing can
    // be written there).
    static bool LockPersistentDataFolder(std::string* error, bool* notData = nullptr);

private:
    DataFolderLock(std::string dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::string dir_;
    int fd_ = -1;
};

}  // namespace engine
