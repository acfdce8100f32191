#pragma once

namespace engine {

// Registers MeshVisual, FigureVisual, LabelVisual, PoseVisual and Camera. Safe to call more than once.
void RegisterVisualComponents();

}  // namespace engine
