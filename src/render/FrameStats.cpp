/*
 * Formats timings measured elsewhere into two or three lines, depending on whether GPU times are
 * valid. One buffer is reused, so each line is appended to the result before the next overwrites
 * it.
 */
#include "render/FrameStats.h"

#include <cstdio>

namespace render {

std::string FormatFrameStats(const FrameTimes& t, const RenderStats& s, const GpuTimes& gpu) {
    char line[256];
    std::string out;
    // A frame time near zero, as before the first reading, shows 0 fps instead of dividing by it;
    // 20 ms gives 50.
    const double fps = t.frameMs > 1e-6 ? 1000.0 / t.frameMs : 0.0;
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms: game %.1f  draw %.1f (plan %.1f)  wait %.1f", fps, t.frameMs,
                  t.stepMs, t.drawMs, s.planMs, t.waitMs);
    out += line;
    if (gpu.valid) {
        std::snprintf(line, sizeof line, "\ngpu %.1f: shadow %.1f  scene %.1f  ui %.1f", gpu.Total(), gpu.shadowMs,
                      gpu.opaqueMs + gpu.blendedMs, gpu.uiMs);
        out += line;
    }
    // Shown in rounded thousands: 38,600 triangles print as 39k.
    const double tris = static_cast<double>(s.triangles);
    if (s.shadowMapSize > 0)
        std::snprintf(line, sizeof line, "\n%d draws  %d shapes  %.0fk tris  shadow %d (%d kept%s)", s.drawCalls,
                      s.instances, tris / 1000.0, s.shadowMapSize, s.shadowKept, s.shadowRebuilt ? ", redrawn" : "");
    else
        std::snprintf(line, sizeof line, "\n%d draws  %d shapes  %.0fk tris  no shadow", s.drawCalls, s.instances,
                      tris / 1000.0);
    out += line;
    return out;
}

}  // namespace render
