// The outside headers nearly every source file reads (GLM through engine/core/Math.h, the
// containers), compiled once per build for all libraries (cmake/Layers.cmake) instead of
// once per file. Only headers most files use belong here: loading the precompiled header
// costs every file a little, so a header a few files read (JSON, logging) stays out.
#pragma once
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
