#pragma once
// PNG files of frames (screenshots) and back (for checking them).
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// rgba: rows top to bottom. Written opaque.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error = nullptr);

}  // namespace render
