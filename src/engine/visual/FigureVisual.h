#pragma once
// A simple character built from primitive parts (legs, body, arms, head, hat, apron) and
// posed from its animator's "Run", "Carry", "Sit", "Work" and "Dance" parameters. The figure stands
// on the object's origin, faces the object's forward (+Z) and is about 1.9 units tall at
// scale 1. A hat or apron colour with alpha 0 leaves that part off.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/visual/MeshVisual.h"

namespace engine {

class GameObject;

class FigureVisual : public Component {
public:
    Color bodyColor{0.95f, 0.35f, 0.3f, 1.f};
    Color skinColor{1.f, 0.8f, 0.62f, 1.f};
    Color hatColor{1.f, 1.f, 1.f, 0.f};
    Color apronColor{1.f, 1.f, 1.f, 0.f};
    Color legColor{0.25f, 0.27f, 0.36f, 1.f};
    float scale = 1.f;

    void Describe(Describer& d) override {
        d("bodyColor", bodyColor)("skinColor", skinColor)("hatColor", hatColor)("apronColor", apronColor)(
            "legColor", legColor)("scale", scale);
    }
};

// What the pose is made of.
struct FigurePoseInput {
    bool run = false;
    bool carry = false;
    bool sit = false;
    bool work = false;
    bool dance = false;
};

// Where the pose comes from. By default the figure's Animator (on its object, below it or
// above it): bools "Run", "Carry", "Sit", "Work", "Dance" (floats above 0.1 and ints above 0
// count as set); no animator poses idle. A test or tool may install its own reader.
using FigurePoseReader = std::function<FigurePoseInput(const GameObject&)>;
void SetFigurePoseReader(FigurePoseReader reader);
FigurePoseInput ReadFigurePose(const GameObject& go);

struct FigurePart {
    MeshShape shape;
    glm::mat4 base;  // part space -> object space (no size)
    Vector3 size;    // the part's extent in part space
    Color color;
};

// The parts of a figure in the given pose, `time` seconds into its animation cycles.
void BuildFigure(const FigureVisual& f, const FigurePoseInput& pose, float time, std::vector<FigurePart>& out);

}  // namespace engine
