#pragma once
// C++ type names as people read them ("game::CounterController", not the compiler's
// mangled form), for messages.
#include <string>
#include <typeinfo>

namespace engine {

std::string ReadableTypeName(const std::type_info& type);
// The same from the compiler's name (type_info::name()).
std::string ReadableTypeName(const char* mangled);

}  // namespace engine
