#include "engine/backend/sdl/png_decode.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <libdeflate.h>
#endif

namespace engine::sdl {

#ifdef __EMSCRIPTEN__

bool DecodeRgbaPng(const uint8_t*, size_t, int64_t, ArgbPixels&) {
    return false;
}

#else

namespace {

uint32_t ReadBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `up` is the row above, already undone (null for the first).
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* up, size_t bytes) {
    constexpr size_t kPixel = 4;
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (size_t i = kPixel; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - kPixel]);
            return true;
        case 2:
            if (up)
                for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bytes; ++i) {
                const int left = i >= kPixel ? row[i - kPixel] : 0, above = up ? up[i] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + above) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < bytes; ++i) {
                const int left = i >= kPixel ? row[i - kPixel] : 0, above = up ? up[i] : 0;
                const int corner = up && i >= kPixel ? up[i - kPixel] : 0;
                row[i] = static_cast<uint8_t>(row[i] + Paeth(left, above, corner));
            }
            return true;
        default:
            return false;
    }
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() {
        if (d) libdeflate_free_decompressor(d);
    }
};

}  // namespace

bool DecodeRgbaPng(const uint8_t* data, size_t size, int64_t max_pixels, ArgbPixels& out) {
    if constexpr (std::endian::native != std::endian::little) return false;  // the packing reads words
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
    uint32_t w = 0, h = 0;
    bool header = false, end = false;
    std::vector<std::pair<const uint8_t*, size_t>> parts;  // the pixel data's chunks, in order
    size_t compressed = 0;
    for (size_t at = sizeof kSignature; !end;) {
        if (size - at < 12) return false;
        const uint32_t length = ReadBe32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != ReadBe32(body + length)) return false;
        const bool critical = (type[0] & 0x20) == 0;
        if (!header) {
            // IHDR first: 8 bits per channel, RGBA, the standard compression and filters, not interlaced.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
            w = ReadBe32(body);
            h = ReadBe32(body + 4);
            if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
            if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24) || int64_t{w} * h > max_pixels) return false;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            parts.emplace_back(body, length);
            compressed += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            end = true;
        } else if (critical && std::memcmp(type, "PLTE", 4) != 0) {
            return false;  // a critical chunk this reader does not know
        }
        at += size_t{length} + 12;
    }
    if (parts.empty()) return false;
    std::vector<uint8_t> joined;
    const uint8_t* stream = parts.front().first;
    if (parts.size() > 1) {
        joined.reserve(compressed);
        for (const auto& [p, n] : parts) joined.insert(joined.end(), p, p + n);
        stream = joined.data();
    }
    const size_t row_bytes = size_t{w} * 4;
    const size_t raw_bytes = (row_bytes + 1) * h;
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[raw_bytes]);
    Decompressor inflater;
    if (!raw || !inflater.d) return false;
    if (libdeflate_zlib_decompress(inflater.d, stream, compressed, raw.get(), raw_bytes, nullptr) !=
        LIBDEFLATE_SUCCESS)
        return false;
    // Rows as stored: a filter byte, then the row's RGBA bytes. Each row is unfiltered in place against
    // a copy of the row above, then packed to ARGB words from that copy into the buffer's front: a
    // row's words land before any byte not yet read, and the copy keeps the pack free to vectorise.
    std::vector<uint8_t> above(row_bytes);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = raw.get() + y * (row_bytes + 1);
        if (!Unfilter(row[0], row + 1, y ? above.data() : nullptr, row_bytes)) return false;
        std::memcpy(above.data(), row + 1, row_bytes);
        const uint8_t* from = above.data();
        uint8_t* to = raw.get() + y * row_bytes;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t rgba;
            std::memcpy(&rgba, from + 4 * x, 4);
            // Bytes R, G, B, A read as a little-endian word; ARGB8888 is a word in the machine's order.
            const uint32_t argb = (rgba & 0xff00ff00u) | ((rgba & 0xffu) << 16) | ((rgba >> 16) & 0xffu);
            std::memcpy(to + 4 * x, &argb, 4);
        }
    }
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.pixels = std::move(raw);
    return true;
}

#endif

bool ReadRgbaPng(const std::string& file, int64_t max_pixels, ArgbPixels& out) {
    // A picture's file is far smaller than its pixels: one larger than those could be is not one.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    const bool fits = size > 0 && size / 4 <= max_pixels && std::fseek(f, 0, SEEK_SET) == 0;
    std::vector<uint8_t> bytes(fits ? static_cast<size_t>(size) : 0);
    const bool read = fits && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return read && DecodeRgbaPng(bytes.data(), bytes.size(), max_pixels, out);
}

}  // namespace engine::sdl
