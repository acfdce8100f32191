/*
 * Reads and replaces whole files, and decides which folder and which file names belong to the
 * game. A write goes to a temporary name beside the target and becomes visible by a rename; a read
 * first asks WriteBehind for contents that have not reached the disk, so callers see their own
 * latest data. The data path, the test hooks and the count of completed writes are shared by the
 * whole process. The same suffix names temporaries and finds them again at cleanup, and kept
 * copies get a stamped name that must not replace anything.
 */
#include "engine/store/Files.h"

#include "engine/log/ProgramErrors.h"
#include "engine/store/WriteBehind.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string g_dataPath;
std::string g_createdPath;  // the folder already made, so reads cost no system call
std::function<bool(const std::string&)> g_beforeRename;
std::function<bool(const std::string&)> g_readHook;
// Goes up only after a successful rename, so it also numbers the writes for the kill points and
// the trace. Atomic because the writer thread can raise it while another thread reads it.
std::atomic<long> g_writes{0};

// Zero means off: writes are numbered from 1, so a missing variable, or one atol cannot read as a
// number, matches no write.
struct KillPoints {
    long afterWrite = 0;
    long beforeRename = 0;
    std::string trace;
};

const KillPoints& Kill() {
    static const KillPoints k = [] {
        KillPoints p;
        if (const char* v = std::getenv("SNACKYARD_KILL_AFTER_WRITE")) p.afterWrite = std::atol(v);
        if (const char* v = std::getenv("SNACKYARD_KILL_BEFORE_RENAME")) p.beforeRename = std::atol(v);
        if (const char* v = std::getenv("SNACKYARD_WRITE_TRACE")) p.trace = v;
        return p;
    }();
    return k;
}

// Read before main: the writer thread uses it until the very end of the process.
const bool g_killRead = (Kill(), true);

// Opens and closes the file for each line, so the text has left the stdio buffer before a SIGKILL
// that may follow in WriteAtomic. The third write, to prefs.json, adds "3 prefs.json".
void Trace(long n, const std::string& path) {
    const std::string& file = Kill().trace;
    if (file.empty()) return;
    if (FILE* f = std::fopen(file.c_str(), "a")) {
        std::fprintf(f, "%ld %s\n", n, fs::path(path).filename().c_str());
        std::fclose(f);
    }
}

std::string DefaultDataPath() {
    // A variable that is set but empty counts as unset; otherwise the path would start at the root
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/snackyard";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/snackyard";
    return "./snackyard-data";
}

// write may take fewer bytes than asked: if 6 of 10 are taken, the next round offers the last 4
// from offset 6. A signal only causes a retry. On false, errno still holds the reason for the
// caller.
bool WriteAllFd(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string Files::PersistentDataPath() {
    if (g_dataPath.empty()) g_dataPath = DefaultDataPath();
    // SetPersistentDataPath changes only g_dataPath, so the two differ after it and the new folder
    // is made on the next call here.
    if (g_createdPath != g_dataPath) {
        std::error_code ec;
        fs::create_directories(g_dataPath, ec);
        g_createdPath = g_dataPath;
    }
    return g_dataPath;
}

void Files::SetPersistentDataPath(const std::string& dir) {
    // Changes still on their way belong to the old folder.
    WriteBehind::Flush();
    // Trailing slashes go, so one folder has one spelling for the comparisons made on it:
    // "/data//" becomes "/data", while "/" stays.
    g_dataPath = dir;
    while (g_dataPath.size() > 1 && g_dataPath.back() == '/') g_dataPath.pop_back();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::StampOf(const std::string& path, Stamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. `out` is left alone
    // when stat fails.
    out = Stamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    return true;
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error, size_t limit,
                    ReadFailure* why) {
    auto fail = [&](ReadFailure kind, const std::string& text) {
        if (error) *error = text;
        if (why) *why = kind;
        return false;
    };
    if (why) *why = ReadFailure::None;
    // Contents written in this frame and not yet on disk are what the file holds for us.
    if (WriteBehind::Pending(path, out)) return true;
    if (g_readHook && !g_readHook(path)) return fail(ReadFailure::Io, "cannot open " + path + ": " + std::strerror(EACCES));
    // O_NONBLOCK: opening a FIFO must not wait for a writer; regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        // A file standing where a folder of the path should be: no file there either.
        return fail(e == ENOENT || e == ENOTDIR ? ReadFailure::Missing : ReadFailure::Io,
                    "cannot open " + path + ": " + std::strerror(e));
    }
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return fail(ReadFailure::Io, "cannot read " + path + ": " + std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::NotFile, path + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file"));
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return fail(ReadFailure::TooLarge, path + " is too large (" + std::to_string(st.st_size) +
                                               " bytes, at most " + std::to_string(limit) + " are read)");
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // Read one byte past the size seen, so a file growing under us is noticed.
    for (;;) {
        // A file of 10 bytes fills the buffer, which then grows to 4106; the next read returns 0
        // and ends the loop. An empty file takes the same way from size 0.
        if (done == text.size()) {
            if (text.size() > limit) break;
            text.resize(text.size() + 4096);
        }
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return fail(ReadFailure::Io, "cannot read " + path + ": " + std::strerror(e));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // The size check above saw only the size at opening; this one catches a file that grew past
    // the limit during the read.
    if (done > limit) return fail(ReadFailure::TooLarge, path + " is too large (more than " + std::to_string(limit) + " bytes)");
    text.resize(done);
    out = std::move(text);
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& bytes, std::string* error,
                        Durability durability) {
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::string temp = TemporaryOf(path);
    // The temporary name depends on the path alone, so a killed run's leftover may stand here;
    // O_TRUNC empties it, or its tail could survive behind shorter contents.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAllFd(fd, bytes);
    int savedErrno = errno;
    // The bytes must be on disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    if (ok && durability == Durability::Synced) ok = ::fsync(fd) == 0;
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        if (error) *error = "cannot write " + temp + ": " + std::strerror(savedErrno ? savedErrno : errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Unlike the real failures, this exit leaves the temporary file in place, as a killed process
    // would.
    if (g_beforeRename && !g_beforeRename(temp)) {
        if (error) *error = "write of " + path + " abandoned before rename";
        return false;
    }
    const long n = g_writes.load() + 1;
    if (Kill().beforeRename == n) ::kill(::getpid(), SIGKILL);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is a change to the folder, so the folder needs its own fsync to keep it through a
    // power cut.
    if (durability == Durability::Synced) {
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    g_writes.fetch_add(1);
    Trace(n, path);
    if (Kill().afterWrite == n) ::kill(::getpid(), SIGKILL);
    return true;
}

long Files::WritesDone() { return g_writes.load(); }

namespace {

// TemporaryOf and IsOwnTemporary both rely on this; after a change, leftovers under the former
// suffix would no longer be recognized.
constexpr const char* kTempSuffix = ".snackyard.tmp";

// The files the game keeps in its data folder: their leftovers of older builds ("<file>.tmp")
// are the program's too, and any one of them marks a folder as the game's.
constexpr const char* kOwnFiles[] = {"SaveData.json", "prefs.json", "write-batch.journal", ".lock"};

// The length test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "chart.png.snackyard.tmp" and "prefs.json.tmp" qualify; "notes.tmp" does not and survives the
// cleanup.
bool IsOwnTemporary(const std::string& name) {
    if (EndsWith(name, kTempSuffix)) return true;
    for (const char* own : kOwnFiles)
        if (name == std::string(own) + ".tmp") return true;
    return false;
}

// A stamp for names of kept files, "20260101-120000".
std::string NameStamp() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return stamp;
}

// "<base>", else "<base>-1", "<base>-2", ...: the first name nothing stands at.
std::string FreeName(const std::string& base) {
    std::string candidate = base;
    // Exists follows links, so a dangling link would look like a free name; is_symlink catches it.
    // The name can still be taken before it is used, so callers create it in ways that refuse an
    // existing file.
    for (int n = 1; Files::Exists(candidate) || fs::is_symlink(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

std::string Files::TemporaryOf(const std::string& path) { return path + kTempSuffix; }

int Files::RemoveStrayTemporaries(const std::string& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Looks only at the folder's own entries, not below them, and counts just the files whose
        // unlink succeeded.
        if (IsOwnTemporary(p.filename().string()) && it->is_regular_file(ec) && ::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<std::string> Files::StillUnwritten() {
    std::vector<std::string> lost;
    // Only a buffer that Newest requires; its contents are not used.
    std::string bytes;
    for (const std::string& file : ProgramErrors::NotWrittenFiles())
        if (!WriteBehind::Newest(file, bytes)) lost.push_back(file);
    return lost;
}

bool Files::IsWritableOutput(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("no file name given");
    struct stat st {};
    // lstat looks at a link itself instead of its target, so links are refused. The folder below
    // is checked with stat, so a linked folder is accepted.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(path + " is " +
                    (S_ISDIR(st.st_mode)   ? std::string("a folder")
                     : S_ISLNK(st.st_mode) ? std::string("a link")
                                           : std::string("not a regular file (a device, a FIFO or a socket)")) +
                    "; give the name of a new or a regular file");
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "chart.png" has no parent part and means the current folder.
    const std::string folder = parent.empty() ? "." : parent.string();
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("the folder " + folder + " of " + path + " does not exist");
    return true;
}

bool Files::IsUsableDataFolder(const std::string& dir, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (ec || !fs::exists(st)) return true;  // made on demand
    if (!fs::is_directory(st)) {
        if (error) *error = dir + " is not a folder";
        return false;
    }
    bool empty = true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        empty = false;
        const std::string name = it->path().filename().string();
        // One known name is enough, whatever else the folder holds.
        for (const char* own : kOwnFiles)
            if (name == own) return true;
    }
    if (empty) return true;
    if (error)
        *error = dir + " holds other files and none of the game's (SaveData.json, prefs.json); give the game a "
                       "folder of its own (an empty or new one)";
    return false;
}

std::string Files::MoveAside(const std::string& path) {
    const std::string candidate = FreeName(path + ".broken-" + NameStamp());
    // link + unlink never replaces an existing file, unlike rename.
    if (::link(path.c_str(), candidate.c_str()) != 0) {
        std::error_code ec;
        // Reached when the hard link fails, for example on a file system without them; with
        // `none`, an existing target is an error, so this way does not overwrite either.
        fs::copy_file(path, candidate, fs::copy_options::none, ec);
        if (ec) return "";
    }
    ::unlink(path.c_str());
    return candidate;
}

std::string Files::KeepCopy(const std::string& path, const std::string& tag, std::string* error) {
    const std::string copy = FreeName(path + "." + tag + "-" + NameStamp());
    std::string bytes, why;
    // Through ReadAll: contents still on their way to the file are what it holds.
    if (!ReadAll(path, bytes, &why)) {
        if (error) *error = "cannot keep a copy of " + path + ": " + why;
        return "";
    }
    // O_EXCL makes the open fail if something has appeared at the name since FreeName looked.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAllFd(fd, bytes);
    const int e = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        if (error) *error = "cannot keep a copy of " + path + " as " + copy + ": " + std::strerror(e);
        // Without a descriptor the file at that name is not ours, so it must not be removed.
        if (fd >= 0) ::unlink(copy.c_str());
        return "";
    }
    return copy;
}

void Files::SetBeforeRenameHook(std::function<bool(const std::string&)> hook) {
    g_beforeRename = std::move(hook);
}

void Files::SetReadHook(std::function<bool(const std::string&)> hook) { g_readHook = std::move(hook); }

}  // namespace engine
