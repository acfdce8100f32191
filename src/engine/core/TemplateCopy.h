#pragma once
// Copies the described scene data of one component onto another of the same type (running
// state is left at the copy's own values). References that point into the copied tree are
// redirected through `map` (template -> copy).
#include <map>

#include "engine/core/Component.h"

namespace engine {

void CopyFields(Component& from, Component& to, const std::map<const Object*, Object*>& map);

}  // namespace engine
