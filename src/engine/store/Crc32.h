#pragma once
// CRC-32 (the common polynomial, as zip and PNG use it), for checksums of text a person
// may carry around or cut short: exported saves, replays.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class Crc32 {
public:
    void Add(std::string_view bytes) {
        static const std::array<uint32_t, 256> table = [] {
            std::array<uint32_t, 256> t{};
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        for (unsigned char b : bytes) state_ = table[(state_ ^ b) & 0xFF] ^ (state_ >> 8);
    }
    uint32_t value() const { return state_ ^ 0xFFFFFFFFu; }
    static uint32_t Of(std::string_view bytes) {
        Crc32 c;
        c.Add(bytes);
        return c.value();
    }

private:
    uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace engine
