#pragma once
// Turns its object to face the main camera every frame, after the camera has moved: a board
// with words on it (a special order's panel over the customer) reads whichever way its
// holder turns, and the labels placed on it stay on its face.
#include "engine/core/Component.h"

namespace engine {

class FaceCamera : public Component {
public:
    void LateUpdate() override;
    void Describe(Describer&) override {}
};

}  // namespace engine
