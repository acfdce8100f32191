#pragma once
// Everything the front end draws in one frame, gathered from the world's visual
// components and grouped by shape, so that each shape is one instanced draw call.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/visual/MeshVisual.h"

namespace engine {

class World;

struct ShapeInstance {
    glm::mat4 model;  // unit shape -> world
    Color color;
};

struct ShapeBatch {
    std::vector<ShapeInstance> casters;  // opaque, cast shadows
    std::vector<ShapeInstance> others;   // opaque, no shadow
    std::vector<ShapeInstance> blended;  // alpha below 1, drawn after the opaque ones
    size_t size() const { return casters.size() + others.size() + blended.size(); }
};

struct WorldLabel {
    Vector3 position;
    std::string text;
    Color color;
    float size;  // line height in world units
    std::string icon;   // drawn before the text (see LabelVisual)
    bool coin = false;  // a coin between the icon and the text
    bool overWorld = false;  // drawn over the world's geometry (see LabelVisual)
};

// Where a character stands, for checks of what is drawn in front of what.
struct FigureSpot {
    Vector3 head;   // centre of the head
    Vector3 chest;  // centre of the body
    float headRadius;
};

struct VisualFrame {
    std::array<ShapeBatch, kMeshShapeCount> shapes;
    std::vector<WorldLabel> labels;
    std::vector<FigureSpot> figures;
    // The characters' opaque parts, per shape, kept apart from the rest of the world: they
    // cast shadows like the rest, and are drawn as a silhouette where something else stands
    // in front of them, so a character stays in sight behind a stack or a pile.
    std::array<std::vector<ShapeInstance>, kMeshShapeCount> figureParts;

    ShapeBatch& operator[](MeshShape s) { return shapes[static_cast<int>(s)]; }
    const ShapeBatch& operator[](MeshShape s) const { return shapes[static_cast<int>(s)]; }
    size_t InstanceCount() const;
    void Clear();

    // Adds one shape that fills `size` around the origin of `base`; a capsule becomes a
    // cylinder between two spheres so its ends stay round whatever its length.
    void AddShape(MeshShape shape, const glm::mat4& base, const Vector3& size, const Color& color,
                  bool castShadow);
};

// Collects the active, enabled MeshVisual, FigureVisual, PileVisual and LabelVisual components, and the
// particles of the playing ParticleEffects. PoseVisuals pose the MeshVisuals on their
// objects; a shape squashed to nothing on an axis (a fill bar at zero) is left out.
// `time` drives the figures' animation cycles and the poses' easing.
void GatherVisuals(const World& world, VisualFrame& out, float time);

}  // namespace engine
