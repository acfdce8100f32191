#pragma once
// Copies the described fields of one component onto another of the same type. References
// that point into the copied tree are redirected through `map` (template -> copy).
#include <map>

#include "engine/core/Component.h"

namespace engine {

void CopyFields(Component& from, Component& to, const std::map<const Object*, Object*>& map);

}  // namespace engine
