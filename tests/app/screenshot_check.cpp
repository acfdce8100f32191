// Checks a screenshot of the game: the picture shows a scene (many colours, no single
// colour covering almost everything) and text was drawn in the given region (light glyph
// pixels next to their dark outline). Exit code 0 when both hold.
//
//   screenshot_check FILE [--text-region x0 y0 x1 y1]   (fractions of the width/height)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "render/Png.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE [--text-region x0 y0 x1 y1]\n");
        return 2;
    }
    // The stand-in HUD's money text, right of the coin.
    double rx0 = 0.15, ry0 = 0.022, rx1 = 0.30, ry1 = 0.068;
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--text-region") && i + 4 < argc) {
            rx0 = std::atof(argv[i + 1]);
            ry0 = std::atof(argv[i + 2]);
            rx1 = std::atof(argv[i + 3]);
            ry1 = std::atof(argv[i + 4]);
            i += 4;
        }
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string error;
    if (!render::ReadPng(argv[1], px, w, h, &error)) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.c_str());
        return 1;
    }
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    auto lum = [&](int x, int y) {
        const uint8_t* p = at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };

    // The scene: colours in 5-bit steps, and the share of the most common one.
    std::map<uint32_t, size_t> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)]++;
        }
    size_t top = 0;
    for (auto& [c, n] : counts) top = std::max(top, n);
    double topShare = static_cast<double>(top) / (static_cast<double>(w) * h);
    bool scene = counts.size() >= 64 && topShare < 0.6;

    // Text: light pixels with a dark pixel a few steps to their side, inside the region.
    int x0 = static_cast<int>(rx0 * w), x1 = static_cast<int>(rx1 * w);
    int y0 = static_cast<int>(ry0 * h), y1 = static_cast<int>(ry1 * h);
    size_t light = 0, edges = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
            if (lum(x, y) < 215) continue;
            ++light;
            for (int d = 1; d <= 4; ++d)
                if ((x - d >= 0 && lum(x - d, y) < 90) || (x + d < w && lum(x + d, y) < 90)) {
                    ++edges;
                    break;
                }
        }
    double area = std::max(1.0, static_cast<double>(x1 - x0) * (y1 - y0));
    bool text = light >= area * 0.03 && edges >= 12;

    std::printf("screenshot_check: %dx%d, %zu colours, most common %.1f%%; text region: %zu light px, %zu edges\n", w, h,
                counts.size(), topShare * 100.0, light, edges);
    if (!scene) std::printf("screenshot_check: the picture looks blank\n");
    if (!text) std::printf("screenshot_check: no text in the region\n");
    return scene && text ? 0 : 1;
}
