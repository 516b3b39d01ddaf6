#pragma once
// The game's own reader for the pictures it ships (8-bit RGBA PNGs, not interlaced): the pixel data is
// inflated by libdeflate, which is many times faster than zlib on our scenery (the sky: 0.4 ms against
// 15 ms), and unfiltered in place into ARGB8888, so a decode takes one picture's worth of memory. Any
// other kind of PNG is left to SDL_image. In the browser build there is no libdeflate: it always
// declines there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::sdl {

struct ArgbPixels {
    int w = 0, h = 0;
    std::unique_ptr<uint8_t[]> pixels;  // w * h ARGB8888 pixels, rows w * 4 bytes apart
};

// False when the file is not a kind this reader takes, is larger than `max_pixels`, or is damaged
// (a bad checksum, short data, an unknown filter): the caller then tries SDL_image.
bool DecodeRgbaPng(const uint8_t* data, size_t size, int64_t max_pixels, ArgbPixels& out);
bool ReadRgbaPng(const std::string& file, int64_t max_pixels, ArgbPixels& out);

}  // namespace engine::sdl
