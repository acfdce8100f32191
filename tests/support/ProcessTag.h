#pragma once
// A name part for a test process's temporary folders (also the fuzz targets', which have no
// GoogleTest).
#include <random>
#include <string>

#include <unistd.h>

namespace testsupport {

// A tag for this test process's temporary folders that no other process running at the same
// time has: the process id, which the WebAssembly build gives every process alike, and a
// random number drawn once.
inline const std::string& ProcessTag() {
    static const std::string tag = [] {
        std::random_device rd;
        return std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(rd() % 1000000000u);
    }();
    return tag;
}

}  // namespace testsupport
