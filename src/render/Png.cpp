/*
 * Saves RGBA pixels as PNG files and loads them again through the stb libraries, which are
 * compiled privately into this unit. Both directions use four bytes a pixel with no padding
 * between rows, and report failure by returning false with an optional message.
 */
#include "render/Png.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace render {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    // Works on a copy, as the caller's pixels must keep their alpha. Bytes beyond width * height *
    // 4 are left out.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<size_t>(width) * height * 4);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height, std::string* error) {
    int n = 0;
    // Asks for four channels whatever the file holds; `n` receives the file's own count and is not
    // used.
    unsigned char* px = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!px) {
        if (error) *error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    rgba.assign(px, px + static_cast<size_t>(width) * height * 4);
    stbi_image_free(px);
    return true;
}

}  // namespace render
