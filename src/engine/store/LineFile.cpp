/*
 * Appends lines through one descriptor, opened by the first Append and kept until the path
 * changes, a call fails or the object is destroyed.
 */
#include "engine/store/LineFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

LineFile::~LineFile() { Close(); }

void LineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void LineFile::SetPath(const std::string& path) {
    // Setting the same path again keeps the descriptor open.
    if (path == path_) return;
    Close();
    path_ = path;
}

bool LineFile::Append(const std::string& line, std::string* error) {
    const auto fail = [&](const char* what) {
        // The message is built before Close, which may overwrite errno. Closing makes the next
        // Append open the file afresh.
        if (error) *error = std::string(what) + " " + path_ + ": " + std::strerror(errno);
        Close();
        return false;
    };
    if (path_.empty()) return true;
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return fail("cannot open");
    }
    const std::string bytes = line + "\n";
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace engine
