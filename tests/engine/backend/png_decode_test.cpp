// The game's own PNG reader against SDL_image: the same pixels for every picture the game ships and
// for rows in each of the five filters, and damaged or other kinds of PNG declined (SDL_image then
// reads them, or nobody does).
#include "engine/backend/sdl/png_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/system/content.h"

namespace {

using engine::sdl::ArgbPixels;
using engine::sdl::DecodeRgbaPng;
using Bytes = std::vector<uint8_t>;
constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

void Be32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

void Chunk(Bytes& png, const char* type, const Bytes& body) {
    Be32(png, static_cast<uint32_t>(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    Be32(png, Crc(png.data() + start, png.size() - start));
}

// A zlib stream of stored (uncompressed) blocks: what the bytes are is then plain in the test.
Bytes Stored(const Bytes& raw) {
    Bytes z{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, b << 16 | a);
    return z;
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

struct Picture {
    int w = 0, h = 0;
    Bytes rgba;  // w * h * 4
};

// A PNG of `pic` whose row y uses filter `filter(y)`; `edit` may change the header's fields.
Bytes Encode(const Picture& pic, const std::function<int(int)>& filter, const std::function<void(Bytes&)>& edit = {}) {
    const size_t row = static_cast<size_t>(pic.w) * 4;
    Bytes raw;
    for (int y = 0; y < pic.h; ++y) {
        const uint8_t* cur = pic.rgba.data() + y * row;
        const uint8_t* up = y ? cur - row : nullptr;
        const int f = filter(y);
        raw.push_back(static_cast<uint8_t>(f));
        for (size_t i = 0; i < row; ++i) {
            const int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            const int predicted = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? Paeth(a, b, c) : 0;
            raw.push_back(static_cast<uint8_t>(cur[i] - predicted));
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    Be32(header, static_cast<uint32_t>(pic.w));
    Be32(header, static_cast<uint32_t>(pic.h));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    if (edit) edit(header);
    Chunk(png, "IHDR", header);
    // The pixel data in two chunks, as encoders that stream write it.
    const Bytes z = Stored(raw);
    Chunk(png, "IDAT", Bytes(z.begin(), z.begin() + static_cast<long>(z.size() / 2)));
    Chunk(png, "IDAT", Bytes(z.begin() + static_cast<long>(z.size() / 2), z.end()));
    Chunk(png, "IEND", {});
    return png;
}

Picture Noise(int w, int h) {
    Picture pic{w, h, Bytes(static_cast<size_t>(w) * h * 4)};
    uint32_t s = 12345;
    for (uint8_t& v : pic.rgba) {
        s = s * 1103515245u + 12345u;
        v = static_cast<uint8_t>(s >> 16);
    }
    return pic;
}

// SDL_image's reading of a PNG, as ARGB words; empty when it cannot read it.
std::vector<uint32_t> SdlImage(const uint8_t* data, size_t size, int& w, int& h) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return {};
    w = argb->w;
    h = argb->h;
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        out.insert(out.end(), row, row + w);
    }
    SDL_FreeSurface(argb);
    return out;
}

std::vector<uint32_t> Words(const ArgbPixels& p) {
    std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h);
    std::memcpy(out.data(), p.pixels.get(), out.size() * 4);
    return out;
}

TEST(PngDecode, EveryPictureTheGameShipsReadsAsSdlImageReadsIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Content::Dir() / "assets" / "sprites")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        ArgbPixels ours;
        ASSERT_TRUE(engine::sdl::ReadRgbaPng(entry.path().string(), kMaxPixels, ours));
        SDL_RWops* file = SDL_RWFromFile(entry.path().string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Bytes bytes(static_cast<size_t>(SDL_RWsize(file)));
        ASSERT_EQ(SDL_RWread(file, bytes.data(), 1, bytes.size()), bytes.size());
        SDL_RWclose(file);
        int w = 0, h = 0;
        const std::vector<uint32_t> want = SdlImage(bytes.data(), bytes.size(), w, h);
        ASSERT_EQ(ours.w, w);
        ASSERT_EQ(ours.h, h);
        ASSERT_TRUE(Words(ours) == want);
        ++pictures;
    }
    EXPECT_GT(pictures, 100);  // the scenery, figures, zombies and UI were all looked at
}

TEST(PngDecode, RowsInEachFilterGiveTheirPixels) {
    // Noise keeps every filter's arithmetic busy (wrapping sums, each Paeth choice); odd sizes catch
    // a row's edges, one row and one column the cases without a neighbour.
    for (const auto& [w, h] : {std::pair{37, 11}, std::pair{1, 9}, std::pair{9, 1}, std::pair{300, 240}}) {
        const Picture pic = Noise(w, h);
        for (int first = 0; first < 5; ++first) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " filters from " + std::to_string(first));
            const Bytes png = Encode(pic, [first](int y) { return (first + y) % 5; });
            ArgbPixels ours;
            ASSERT_TRUE(DecodeRgbaPng(png.data(), png.size(), kMaxPixels, ours));
            int sw = 0, sh = 0;
            const std::vector<uint32_t> sdl = SdlImage(png.data(), png.size(), sw, sh);
            ASSERT_EQ(sdl.size(), static_cast<size_t>(w) * h) << "the test's own PNG must be valid";
            std::vector<uint32_t> want;
            for (size_t i = 0; i < pic.rgba.size(); i += 4)
                want.push_back(uint32_t(pic.rgba[i + 3]) << 24 | uint32_t(pic.rgba[i]) << 16 |
                               uint32_t(pic.rgba[i + 1]) << 8 | pic.rgba[i + 2]);
            EXPECT_TRUE(sdl == want);
            EXPECT_TRUE(Words(ours) == want);
        }
    }
}

TEST(PngDecode, DamagedAndOtherKindsAreDeclined) {
    const Picture pic = Noise(16, 8);
    const auto rows = [](int y) { return y % 5; };
    const Bytes good = Encode(pic, rows);
    const auto header = [&](size_t at, uint8_t v) {
        return Encode(pic, rows, [at, v](Bytes& h) { h[at] = v; });
    };
    const size_t idat = 8 + 25 + 8;  // the first pixel data chunk's body
    struct Case {
        const char* name;
        Bytes png;
        int64_t max_pixels = kMaxPixels;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", Bytes(good.begin() + 1, good.end())},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
        {"cut in the pixel data", Bytes(good.begin(), good.begin() + static_cast<long>(idat + 40))},
        {"no end chunk", Bytes(good.begin(), good.end() - 12)},
        {"RGB, no alpha", header(9, 2)},
        {"palette", header(9, 3)},
        {"16 bits a channel", header(8, 16)},
        {"interlaced", header(12, 1)},
        {"no width", Encode(pic, rows, [](Bytes& h) { std::fill(h.begin(), h.begin() + 4, 0); })},
        {"more pixels than allowed", good, 16 * 8 - 1},
    };
    Bytes flipped = good;
    flipped[idat + 10] ^= 0x40;  // its chunk's checksum no longer holds
    cases.push_back({"a bit flipped", flipped});
    // A filter number past the five, with the checksum mended so only the filter is wrong.
    Picture one = Noise(4, 2);
    cases.push_back({"unknown filter", Encode(one, [](int y) { return y == 1 ? 5 : 0; })});
    Bytes big_length = good;
    big_length[idat - 8] = 0x7f;  // a chunk claiming more bytes than the file holds
    cases.push_back({"chunk longer than the file", big_length});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArgbPixels out;
        EXPECT_FALSE(DecodeRgbaPng(c.png.data(), c.png.size(), c.max_pixels, out));
        EXPECT_EQ(out.pixels, nullptr);
    }
    ArgbPixels out;
    EXPECT_TRUE(DecodeRgbaPng(good.data(), good.size(), kMaxPixels, out)) << "the undamaged file reads";
}

}  // namespace
