#pragma once
// What a test may need that the WebAssembly build, run under node, does not have: a child
// process, a socket, a lock on a file. A test that needs one skips there, saying which.
#include <gtest/gtest.h>

#include "support/ProcessTag.h"

#ifdef __EMSCRIPTEN__
#define SNACK_SKIP_WITHOUT(what) GTEST_SKIP() << "the WebAssembly build under node has no " what
#else
#define SNACK_SKIP_WITHOUT(what) static_cast<void>(0)
#endif

namespace testsupport {

// GoogleTest's CaptureStderr redirects file descriptor 2; under node the WebAssembly build
// writes its standard error straight to node's, past the redirection.
#ifdef __EMSCRIPTEN__
inline constexpr bool kCapturesStderr = false;
#else
inline constexpr bool kCapturesStderr = true;
#endif

}  // namespace testsupport
