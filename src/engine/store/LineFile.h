#pragma once
// A file that only grows by whole lines (the event logs in the data folder). It is opened
// on its first line and kept open, so a line costs one write instead of an open, a write
// and a close on the frame's thread. Each line goes out in one append, so lines from a run
// killed mid-way are whole or missing, never mixed.
#include <string>

namespace engine {

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // The file to append to from now on (closes the one before; "" writes nowhere).
    void SetPath(const std::string& path);
    const std::string& path() const { return path_; }

    // Appends `line` and a newline. False, with the reason in `error`, when the file cannot
    // be opened or written; the next call tries again.
    bool Append(const std::string& line, std::string* error = nullptr);

private:
    void Close();
    std::string path_;
    int fd_ = -1;
};

}  // namespace engine
