/*
 * Yields a short type name, preferring the registered one and otherwise cutting the C++ name after
 * its last "::".
 */
#include "game/common/Singletons.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/core/ComponentRegistry.h"

namespace game {

std::string ShortTypeName(const std::type_info& type) {
    const std::string& registered = engine::ComponentRegistry::Instance().NameOf(std::type_index(type));
    if (!registered.empty()) return registered;
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as deleter; if it fails, the raw type
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
