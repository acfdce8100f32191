// Checks a screenshot of the game: the picture shows a scene (many colours, no single
// colour covering almost everything) and the HUD's text is there. The game writes where
// it drew text beside the picture (FILE.texts.json); in each of those boxes the text's
// colour must cover part of the box, with contrasting pixels around it. At least one HUD
// text with a number in it (the money counter) must pass, and most texts on screen.
//
//   screenshot_check FILE [--texts FILE.texts.json] [--from TEXT]
//
// --from TEXT judges only the texts drawn from the first one reading TEXT on (what an
// overlay drew over the HUD).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "render/Png.h"
#include "render/RichText.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE [--texts FILE.texts.json]\n");
        return 2;
    }
    std::string png = argv[1], textsFile = png + ".texts.json";
    std::string from;
    for (int i = 2; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--texts")) textsFile = argv[++i];
        else if (!std::strcmp(argv[i], "--from")) from = argv[++i];

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string error;
    if (!render::ReadPng(png, px, w, h, &error)) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.c_str());
        return 1;
    }
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };

    // The scene: colours in 5-bit steps, and the share of the most common one.
    std::map<uint32_t, size_t> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)]++;
        }
    size_t top = 0;
    for (auto& [c, n] : counts) top = std::max(top, n);
    const double topShare = static_cast<double>(top) / (static_cast<double>(w) * h);
    const bool scene = counts.size() >= 64 && topShare < 0.6;
    std::printf("screenshot_check: %dx%d, %zu colours, most common %.1f%%%s\n", w, h, counts.size(), topShare * 100,
                scene ? "" : " -- looks blank");

    std::ifstream in(textsFile);
    if (!in) {
        std::printf("screenshot_check: no %s: cannot tell where text should be\n", textsFile.c_str());
        return 1;
    }
    nlohmann::json texts = nlohmann::json::parse(in, nullptr, false);
    if (!texts.is_array()) {
        std::printf("screenshot_check: %s is not a list of texts\n", textsFile.c_str());
        return 1;
    }
    int onScreen = 0, passed = 0, hudNumbers = 0;
    bool judging = from.empty();
    for (const auto& t : texts) {
        judging = judging || render::StripRichText(t.value("text", std::string())) == from;
        if (!judging) continue;
        const auto& b = t.value("box", nlohmann::json::array());
        const auto& c = t.value("color", nlohmann::json::array());
        if (b.size() != 4 || c.size() < 3) continue;
        int x0 = static_cast<int>(b[0].get<double>()), y0 = static_cast<int>(b[1].get<double>());
        int x1 = static_cast<int>(b[0].get<double>() + b[2].get<double>());
        int y1 = static_cast<int>(b[1].get<double>() + b[3].get<double>());
        if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || y1 - y0 < 8 || x1 - x0 < 4) continue;  // not wholly in view
        ++onScreen;
        const int cr = static_cast<int>(c[0].get<double>() * 255), cg = static_cast<int>(c[1].get<double>() * 255),
                  cb = static_cast<int>(c[2].get<double>() * 255);
        const double textLuma = 0.299 * cr + 0.587 * cg + 0.114 * cb;
        size_t like = 0, contrast = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = at(x, y);
                ++all;
                if (std::abs(p[0] - cr) <= 40 && std::abs(p[1] - cg) <= 40 && std::abs(p[2] - cb) <= 40) ++like;
                if (std::abs(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] - textLuma) > 70) ++contrast;
            }
        const double fLike = static_cast<double>(like) / all, fContrast = static_cast<double>(contrast) / all;
        const bool ok = fLike >= 0.03 && fLike <= 0.92 && fContrast >= 0.03;
        const std::string plain = render::StripRichText(t.value("text", std::string()));
        const bool hud = t.value("layer", std::string()) == "ui";
        const bool number = plain.find_first_of("0123456789") != std::string::npos;
        passed += ok;
        if (ok && hud && number) ++hudNumbers;
        std::printf("screenshot_check: %-5s \"%s\" at %d,%d %dx%d: %.0f%% text colour, %.0f%% contrast%s\n",
                    hud ? "hud" : "label", plain.c_str(), x0, y0, x1 - x0, y1 - y0, fLike * 100, fContrast * 100,
                    ok ? "" : " -- no text seen");
    }
    const bool text = hudNumbers >= 1 && passed * 2 >= onScreen;
    if (!text) std::printf("screenshot_check: the HUD's text was not drawn\n");
    return scene && text ? 0 : 1;
}
