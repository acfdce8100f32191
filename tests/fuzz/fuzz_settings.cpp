// libFuzzer target: see FuzzTargets.h.
#include "fuzz/FuzzTargets.h"

// libFuzzer calls this once before the first input, so logging stays off throughout.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzztargets::Settings(data, size);
    return 0;
}
