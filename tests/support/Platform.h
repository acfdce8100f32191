#pragma once
// What a test may need that the WebAssembly build, run under node, does not have: a child
// process, a socket, a lock on a file. A test that needs one skips there, saying which.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#define SNACK_SKIP_WITHOUT(what) GTEST_SKIP() << "the WebAssembly build under node has no " what
#else
#define SNACK_SKIP_WITHOUT(what) static_cast<void>(0)
#endif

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
