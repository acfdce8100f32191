/*
 * Holds an exclusive flock on a `.lock` file for as long as a lock object lives, and readies the
 * data folder once the lock is won. LockPersistentDataFolder vets the folder, calls Acquire, parks
 * the result in a static, and only then touches leftovers and the journal. A lock held elsewhere
 * stops the start; a lock failing for another reason does not.
 */
#include "engine/store/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dir, std::string* error, bool* inUse) {
    if (inUse) *inUse = false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = dir + "/.lock";
    // O_CLOEXEC keeps a program started with exec from inheriting the descriptor, which would hold
    // the lock beyond this process.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot lock the data folder " + dir + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (inUse) *inUse = e == EWOULDBLOCK;
        if (error) {
            if (e == EWOULDBLOCK)
                *error = "the data folder " + dir +
                         " is in use by another copy of the game; close it first, or give this one another folder "
                         "(--data-dir)";
            else
                *error = "cannot lock the data folder " + dir + ": " + std::strerror(e);
        }
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(dir, fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::LockPersistentDataFolder(std::string* error, bool* notData) {
    static std::unique_ptr<DataFolderLock> held;
    if (notData) *notData = false;
    const std::string dir = Files::PersistentDataPath();
    // flock belongs to the open file, so opening `.lock` again would conflict with our own lock; a
    // repeated call must end here.
    if (held && held->folder() == dir) return true;
    // Must precede Acquire: the `.lock` made there is itself a mark of the game's folder, so a
    // later check would pass anywhere.
    if (!Files::IsUsableDataFolder(dir, error)) {
        if (notData) *notData = true;
        return false;
    }
    bool inUse = false;
    std::string why;
    auto lock = Acquire(dir, &why, &inUse);
    if (!lock) {
        if (inUse) {
            if (error) *error = why;
            return false;
        }
        // A folder the game cannot even make a lock file in cannot be written by another
        // copy either: the game runs, and every save it cannot make is reported as it comes.
        Log::ProgramError(why + "; going on without the lock");
        return true;
    }
    held = std::move(lock);
    Files::RemoveStrayTemporaries(dir);
    // Negative means failure, which is logged without stopping the start.
    int restored = WriteBehind::RecoverJournal(dir, &why);
    if (restored < 0) Log::ProgramError("snackyard: the last run's unfinished write could not be completed: " + why);
    else if (restored > 0) Log::ProgramError("Data folder " + dir + ": the last run ended while writing; " +
                                        std::to_string(restored) + " files completed from its journal");
    return true;
}

}  // namespace engine
