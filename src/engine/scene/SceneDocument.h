#pragma once
// A scene file as read for building: the file itself and, when it is a variant, the scene it
// names as its base (docs/scene-format.md, "Variants").
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {

struct SceneDocument {
    std::string name;
    std::string file;
    nlohmann::json doc;
    // A variant's base scene; empty for a whole scene.
    std::string baseFile;
    nlohmann::json base;

    bool IsVariant() const { return !baseFile.empty(); }
};

// Reads scene `name` and, for a variant, its base. False with a message naming the file when
// a file cannot be read or parsed, or when the base is missing or is itself a variant.
bool ReadSceneDocument(const std::string& name, SceneDocument& out, std::string& error);

// Builds scene `name` under `holder`, which must be inactive so that nothing is awakened, for
// code that reads a scene without playing it (a restaurant's station count, checks of the
// scene data). The objects use the world's prefab store. False with every problem in `error`;
// nothing of the scene stays then.
bool BuildSceneUnder(World& world, const std::string& name, Transform* holder, std::string& error);

}  // namespace engine
