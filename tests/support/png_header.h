#pragma once
// The first bytes of a PNG up to the end of its header chunk: all the sprite catalogue reads of an image.
// Shared by the tests and the fuzz targets that write content folders of their own.
#include <cstdint>
#include <string>

namespace testing_support {

inline std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour type, ..., CRC
    return s;
}

}  // namespace testing_support
