#pragma once

namespace engine {

// Registers RectTransform, Canvas, Image, Panel, Text, WorldText, Button and Slider.
// Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
