// Any bytes as a picture file for the game's own PNG reader: it takes the picture or declines it
// (the caller then asks SDL_image), never a crash, an overrun, a hang or a leak; a picture it takes is
// inside the size it was allowed and every pixel of it can be read.
//
// Checksums would stop nearly every changed input at the first chunk, so the input is also tried
// with its chunks' checksums mended, and as rows of filtered pixels the harness wraps in a valid file
// (a small size from the first two bytes), which reaches the unfiltering with any filter bytes.
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/png_decode.h"

namespace {

constexpr int64_t kMaxPixels = 1 << 20;

void Decode(const uint8_t* data, size_t size) {
    engine::sdl::ArgbPixels out;
    if (!engine::sdl::DecodeRgbaPng(data, size, kMaxPixels, out)) return;
    if (out.w <= 0 || out.h <= 0 || int64_t{out.w} * out.h > kMaxPixels || !out.pixels) std::abort();
    const size_t bytes = size_t(out.w) * size_t(out.h) * 4;
    volatile uint8_t sink = 0;
    for (size_t i = 0; i < bytes; i += 61) sink = sink + out.pixels[i];
    sink = sink + out.pixels[bytes - 1];
}

void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& body) {
    PutBe32(file, static_cast<uint32_t>(body.size()));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), body.begin(), body.end());
    PutBe32(file, libdeflate_crc32(0, file.data() + start, file.size() - start));
}

// The same bytes with every chunk's checksum set to what its type and body give.
std::vector<uint8_t> ChecksumsMended(const uint8_t* data, size_t size) {
    std::vector<uint8_t> v(data, data + size);
    for (size_t at = 8; at + 12 <= v.size();) {
        const uint32_t length = uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
        if (length > v.size() - at - 12) break;
        const uint32_t crc = libdeflate_crc32(0, v.data() + at + 4, length + 4);
        for (int i = 0; i < 4; ++i) v[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += size_t{length} + 12;
    }
    return v;
}

// A valid file around the input's rows: width and height from its first two bytes (1..16), then the
// rows as stored (a filter byte and the row's RGBA bytes each), cut or padded with zeros to fit.
std::vector<uint8_t> Wrapped(const uint8_t* data, size_t size) {
    if (size < 2) return {};
    const uint32_t w = data[0] % 16 + 1, h = data[1] % 16 + 1;
    std::vector<uint8_t> rows(data + 2, data + size);
    rows.resize((w * 4 + 1) * h, 0);
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(c, rows.size()));
    packed.resize(libdeflate_zlib_compress(c, rows.data(), rows.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(c);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, w);
    PutBe32(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Decode(data, size);
    const std::vector<uint8_t> mended = ChecksumsMended(data, size);
    Decode(mended.data(), mended.size());
    const std::vector<uint8_t> wrapped = Wrapped(data, size);
    if (!wrapped.empty()) Decode(wrapped.data(), wrapped.size());
    return 0;
}
