#include "engine/store/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string g_dataPath;
std::string g_createdPath;  // the folder already made, so reads cost no system call
std::function<bool(const std::string&)> g_beforeRename;

std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/snackyard";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/snackyard";
    return "./snackyard-data";
}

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
    if (g_createdPath != g_dataPath) {
        std::error_code ec;
        fs::create_directories(g_dataPath, ec);
        g_createdPath = g_dataPath;
    }
    return g_dataPath;
}

void Files::SetPersistentDataPath(const std::string& dir) {
    g_dataPath = dir;
    while (g_dataPath.size() > 1 && g_dataPath.back() == '/') g_dataPath.pop_back();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    out = ss.str();
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& bytes, std::string* error,
                        Durability durability) {
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAllFd(fd, bytes);
    int savedErrno = errno;
    if (ok && durability == Durability::Synced) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        if (error) *error = "cannot write " + temp + ": " + std::strerror(savedErrno ? savedErrno : errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (g_beforeRename && !g_beforeRename(temp)) {
        if (error) *error = "write of " + path + " abandoned before rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (durability == Durability::Synced) {
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

std::string Files::MoveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = path + ".broken-" + stamp;
    std::string candidate = base;
    for (int n = 1; Exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    // link + unlink never replaces an existing file, unlike rename.
    if (::link(path.c_str(), candidate.c_str()) != 0) {
        std::error_code ec;
        fs::copy_file(path, candidate, fs::copy_options::none, ec);
        if (ec) return "";
    }
    ::unlink(path.c_str());
    return candidate;
}

void Files::SetBeforeRenameHook(std::function<bool(const std::string&)> hook) {
    g_beforeRename = std::move(hook);
}

}  // namespace engine
