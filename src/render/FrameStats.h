#pragma once
// The developer's frame-time readout (F3): where a frame's time goes, on three short lines
// that fit a phone-shaped window.
//
//   58 fps  17.2 ms: game 0.6  draw 2.9  wait 13.7
//   gpu 6.1: shadow 1.4  scene 4.3  ui 0.4
//   19 draws  881 shapes  39k tris  shadow 1024
//
// "game" is the world's step, "draw" building and sending the frame (of which "plan" is
// sorting it into batches), "wait" the swap and the frame limiter. The GPU line comes from
// timer queries and is left out where the context has none.
#include <string>

#include "render/Renderer.h"

namespace render {

struct FrameTimes {
    double frameMs = 0;  // the whole frame, smoothed
    double stepMs = 0;
    double drawMs = 0;
    double waitMs = 0;
};

std::string FormatFrameStats(const FrameTimes& t, const RenderStats& s, const GpuTimes& gpu);

// Smooths a reading over about twenty frames.
inline void Smooth(double& average, double sample) { average = average * 0.95 + sample * 0.05; }

}  // namespace render
