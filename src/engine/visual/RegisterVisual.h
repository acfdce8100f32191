#pragma once

namespace engine {

// Registers MeshVisual, FigureVisual, LabelVisual and Camera. Safe to call more than once.
void RegisterVisualComponents();

}  // namespace engine
