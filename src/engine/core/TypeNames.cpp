/*
 * Demangles type names through the C++ ABI on GNU-compatible compilers, and falls back to the name
 * as given when that fails or is unavailable.
 */
#include "engine/core/TypeNames.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace engine {

std::string ReadableTypeName(const char* mangled) {
#if defined(__GNUG__)
    int status = 0;
    // The demangled buffer is allocated with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status == 0 && name) return name.get();
#endif
    return mangled;
}

std::string ReadableTypeName(const std::type_info& type) { return ReadableTypeName(type.name()); }

}  // namespace engine
