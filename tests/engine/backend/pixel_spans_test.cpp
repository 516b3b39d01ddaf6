// The software renderer's copy loops against SDL's own blitters, on surfaces (no display): every
// alpha over every destination value, through the vector path and the one-at-a-time reference, at
// every span length the vector loop splits differently (whole groups of eight, masked tails).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/pixel_spans.h"

namespace {

using engine::sdl::BlendSpan;
using engine::sdl::BlendSpanRepeat;
using engine::sdl::BlendSpanScalar;
using engine::sdl::FillSpan;
using engine::sdl::Tint;
using engine::sdl::TintFill;
using engine::sdl::TintSpan;

// Deleter for the unique_ptr below, so a surface is released at the end of its round and also when
// an ASSERT macro returns from the test early.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Gives an empty pointer when SDL cannot make the surface. The tests therefore check both surfaces
// before Row reads through them.
Surface Make(int w, int h, Uint32 format) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}
// The pitch counts bytes and may be larger than four times the width, so the step down to row y is
// taken on a byte pointer and the cast to 32-bit words comes after it.
uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// 256 x 256 source pixels: row = alpha, column = the colour (each channel differently), over a
// destination of one colour per round.
uint32_t Source(int x, int alpha) {
    // Packed as ARGB. For x = 10 and alpha = 128 the bytes are 0x80, 0x0a, 0xf5 (255 - 10) and
    // 0x46 (70), giving 0x800af546. The last channel wraps at 256 to stay within its byte.
    return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(x) << 16) |
           (static_cast<uint32_t>(255 - x) << 8) | static_cast<uint32_t>((x * 7) & 255);
}
// The top byte is full, and the three colours move apart as v grows. For v = 100 they are 100, 300
// & 255 = 44 and 155, giving 0xff642c9b.
uint32_t Destination(int v) {
    return 0xff000000u | (static_cast<uint32_t>(v) << 16) | (static_cast<uint32_t>((v * 3) & 255) << 8) |
           static_cast<uint32_t>(255 - v);
}

// Each round blends the same source three ways over one destination colour: by SDL, by BlendSpan
// and by BlendSpanScalar. The vector result is the one held against the other two.
TEST(PixelSpans, BlendGivesWhatSdlsRunLengthBlitGivesForEveryAlphaAndDestination) {
    long differ_sdl = 0, differ_scalar = 0;
    // Steps of 3 from 0 reach 255 exactly, so the 86 rounds include both ends of the range.
    for (int dv = 0; dv < 256; dv += 3) {
        Surface src = Make(256, 256, SDL_PIXELFORMAT_ARGB8888);
        Surface dst = Make(256, 256, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(src && dst) << SDL_GetError();
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                Row(src.get(), y)[x] = Source(x, y);
                Row(dst.get(), y)[x] = Destination(dv);
            }
        // What the renderer did before: the image run-length coded, blended onto the window.
        std::vector<uint32_t> source(256 * 256);
        // The source words are copied out while the surface is still plain. Once run-length coding
        // is on, SDL asks for a lock before the pixels are touched, and the spans below need
        // ordinary rows to read.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) source[static_cast<size_t>(y * 256 + x)] = Row(src.get(), y)[x];
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(src.get(), 1);
        ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, dst.get(), nullptr), 0) << SDL_GetError();
        for (int y = 0; y < 256; ++y) {
            // Blending writes over its destination, so each alpha row starts with two fresh
            // buffers of the same colour.
            std::vector<uint32_t> vec(256, Destination(dv)), one(256, Destination(dv));
            BlendSpan(vec.data(), &source[static_cast<size_t>(y * 256)], 256);
            BlendSpanScalar(one.data(), &source[static_cast<size_t>(y * 256)], 256);
            for (int x = 0; x < 256; ++x) {
                // Each comparison adds 0 or 1 to a total that is checked once at the end, instead
                // of reporting pixel by pixel. The top byte is masked off because RGB888 has no
                // alpha there. The two span functions are compared on the whole word.
                differ_sdl += (vec[static_cast<size_t>(x)] & 0xffffff) != (Row(dst.get(), y)[x] & 0xffffff);
                differ_scalar += vec[static_cast<size_t>(x)] != one[static_cast<size_t>(x)];
            }
        }
    }
    EXPECT_EQ(differ_sdl, 0);
    EXPECT_EQ(differ_scalar, 0);
}

// Random words stand on both sides of the span, so a write before its start or past its end shows
// up as a changed neighbour.
TEST(PixelSpans, BlendTouchesOnlyItsSpanAtEveryLength) {
    std::mt19937 rng(3);
    // From no pixels at all up to five whole groups of eight, with each tail length from one to
    // seven in between.
    for (int count = 0; count <= 40; ++count) {
        for (int offset = 0; offset < 3; ++offset) {
            // The furthest span starts at 8 + 2 and runs for 40, ending at index 50. That leaves
            // at least 8 guard words in front and 14 behind.
            std::vector<uint32_t> src(64), vec(64), one(64);
            for (size_t i = 0; i < 64; ++i) {
                src[i] = rng();
                vec[i] = one[i] = rng();
            }
            // Comparing with the scalar result alone would miss both functions overrunning in the
            // same way, so the words outside the span are also held against this copy.
            const std::vector<uint32_t> before = vec;
            BlendSpan(vec.data() + 8 + offset, src.data() + offset, count);
            BlendSpanScalar(one.data() + 8 + offset, src.data() + offset, count);
            EXPECT_EQ(vec, one) << count << " pixels from " << offset;
            for (int i = 0; i < 64; ++i) {
                const bool outside = i < 8 + offset || i >= 8 + offset + count;
                if (outside) {
                    EXPECT_EQ(vec[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << count << " pixels, " << i;
                }
            }
        }
    }
}

// The expected pixels come from really blending the span the given number of times, each pass
// taking the last one's output as its destination. Both repeat functions must land on exactly
// those words.
TEST(PixelSpans, RepeatedBlendIsThatManyBlendsOneOnTheOther) {
    std::mt19937 rng(5);
    for (int times : {2, 3, 7, 40, 300}) {
        for (int count : {1, 7, 8, 9, 31, 64}) {
            std::vector<uint32_t> src(static_cast<size_t>(count)), many(src.size()), once(src.size()), one(src.size());
            for (size_t i = 0; i < src.size(); ++i) {
                src[i] = rng();
                // Indices 0 and 35 match both this rule and the next. The later one wins, so they
                // end with alpha 0, while 5 and 10 stay opaque.
                if (i % 5 == 0) src[i] |= 0xff000000u;  // opaque ones among them
                if (i % 7 == 0) src[i] &= 0x00ffffffu;  // and clear ones
                many[i] = one[i] = rng();
            }
            // Must be taken before the loop below blends into many, so that all three buffers
            // start from the same destination.
            once = many;
            for (int t = 0; t < times; ++t) BlendSpanScalar(many.data(), src.data(), count);
            BlendSpanRepeat(once.data(), src.data(), count, times);
            engine::sdl::BlendSpanRepeatScalar(one.data(), src.data(), count, times);
            EXPECT_EQ(once, many) << times << " times, " << count << " pixels";
            EXPECT_EQ(one, many) << times << " times, " << count << " pixels (one at a time)";
        }
    }
}

TEST(PixelSpans, BlocksAndPartRowsBlendAsTheirRowsOneByOneAndTouchNothingElse) {
    // A 45 x 7 block onto a window 64 wide at column 5, whole and as parts of rows (some empty).
    std::mt19937 rng(9);
    // The pitch here counts pixels, since it is added to 32-bit pointers. The window has two rows
    // more than the block, one above and one below, and the block covers columns 5 to 49 of 64.
    constexpr int kW = 45, kH = 7, kPitch = 64, kAt = 5;
    std::vector<uint32_t> src(kW * kH), window(kPitch * (kH + 2));
    for (uint32_t& p : src) p = rng();
    for (uint32_t& p : window) p = rng();
    // Each entry holds the first column in its low byte and the pixel count in its high byte. 7 |
    // 38 << 8 starts at 7 and ends at 45, the block's right edge; 44 | 1 << 8 is the last pixel
    // alone; 0 is an empty row.
    const uint16_t rows[kH] = {0, 45 << 8, 3 | 1 << 8, 7 | 38 << 8, 44 | 1 << 8, 0 | 9 << 8, 20 | 25 << 8};
    for (bool whole : {true, false}) {
        std::vector<uint32_t> got = window, want = window;
        // One row down and five columns in: index 64 + 5 = 69.
        uint32_t* at = got.data() + kPitch + kAt;
        if (whole)
            engine::sdl::BlendBlock(at, kPitch, src.data(), kW, kW, kH);
        else
            engine::sdl::BlendRows(at, kPitch, src.data(), kW, rows, kH);
        for (int y = 0; y < kH; ++y) {
            const int from = whole ? 0 : rows[y] & 0xff, count = whole ? kW : rows[y] >> 8;
            // Source rows follow each other with no gap, so they step by kW while the window steps
            // by kPitch. Comparing the whole window afterwards also covers the pixels around the
            // block.
            BlendSpanScalar(want.data() + (y + 1) * kPitch + kAt + from, src.data() + y * kW + from, count);
        }
        EXPECT_EQ(got, want) << (whole ? "whole rows" : "parts of rows");
    }
}

TEST(PixelSpans, TintGivesWhatSdlsModulatingBlendGives) {
    std::mt19937 rng(1);
    long differ = 0;
    // Chosen for alpha alone, colour alone, black, and alphas next to both ends of the range.
    // Forty random tints follow.
    std::vector<Tint> tints = {{255, 255, 255, 110}, {150, 160, 190, 255}, {0, 0, 0, 255}, {255, 200, 200, 1},
                               {1, 2, 3, 254}};
    const auto byte = [&rng] { return static_cast<uint32_t>(rng() % 256); };
    for (int i = 0; i < 40; ++i) tints.push_back({byte(), byte(), byte(), byte()});
    for (const Tint& tint : tints) {
        if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) continue;  // untinted: Blend
        Surface src = Make(256, 64, SDL_PIXELFORMAT_ARGB8888);
        Surface dst = Make(256, 64, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(src && dst);
        std::vector<uint32_t> source, mine;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) {
                // Every alpha along a row, clear and opaque among them.
                const uint32_t s = (static_cast<uint32_t>(x) << 24) | (rng() & 0xffffff);
                const uint32_t d = rng() | 0xff000000u;
                Row(src.get(), y)[x] = s;
                Row(dst.get(), y)[x] = d;
                source.push_back(s);
                // The same words go to SDL's surface and to this flat copy, whose row y starts at
                // y * 256.
                mine.push_back(d);
            }
        // The modulation and blend mode belong to the source surface and must be set before the
        // blit, which applies them.
        SDL_SetSurfaceColorMod(src.get(), static_cast<Uint8>(tint.r), static_cast<Uint8>(tint.g),
                               static_cast<Uint8>(tint.b));
        SDL_SetSurfaceAlphaMod(src.get(), static_cast<Uint8>(tint.a));
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, dst.get(), nullptr), 0);
        for (int y = 0; y < 64; ++y) {
            // Blends in place, so from here this row of mine holds the result to compare.
            TintSpan(&mine[static_cast<size_t>(y * 256)], &source[static_cast<size_t>(y * 256)], 256, tint);
            for (int x = 0; x < 256; ++x)
                differ += (mine[static_cast<size_t>(y * 256 + x)] & 0xffffff) != (Row(dst.get(), y)[x] & 0xffffff);
        }
    }
    EXPECT_EQ(differ, 0);
}

// A run of one colour kept as one pixel is tinted as the run of pixels would be, at lengths around the
// pieces it goes through, and writes nothing past its end.
// A fill writes its colour over exactly its pixels, at lengths that end in whole groups of eight and
// in every tail, from every start within a group.
TEST(PixelSpans, AFillWritesItsColourOverItsPixelsAndNothingElse) {
    std::mt19937 rng(4);
    for (int count : {0, 1, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1280}) {
        for (int offset = 0; offset < 8; ++offset) {
            // The 32 extra words leave 8 to 15 in front of the span and 17 to 24 behind it,
            // depending on the offset. With a count of 0 the buffer must stay as it was.
            std::vector<uint32_t> dst(static_cast<size_t>(count) + 32);
            for (uint32_t& d : dst) d = rng();
            std::vector<uint32_t> want = dst;
            const uint32_t colour = 0xff000000u | (rng() & 0xffffff);
            std::fill_n(want.begin() + 8 + offset, count, colour);
            FillSpan(dst.data() + 8 + offset, colour, count);
            EXPECT_EQ(dst, want) << count << " pixels from " << offset;
        }
    }
}

// TintFill is given one colour and a count. The expected pixels come from TintSpan over a real run
// of that colour, on a copy of the same destination.
TEST(PixelSpans, TintFillIsTheTintOfThatManyEqualPixels) {
    std::mt19937 rng(2);
    const Tint tints[] = {{255, 255, 255, 110}, {150, 160, 190, 255}, {90, 60, 200, 40}, {255, 200, 200, 1}};
    for (const Tint& tint : tints)
        for (int count : {1, 7, 255, 256, 257, 600, 1281}) {
            const uint32_t colour = 0xff000000u | (rng() & 0xffffff);
            // Four spare words after the run take part in the comparison, so a write past the end
            // is noticed.
            std::vector<uint32_t> dst(static_cast<size_t>(count) + 4);
            for (uint32_t& d : dst) d = rng() | 0xff000000u;
            std::vector<uint32_t> want = dst;
            const std::vector<uint32_t> run(static_cast<size_t>(count), colour);
            TintSpan(want.data(), run.data(), count, tint);
            TintFill(dst.data(), colour, count, tint);
            EXPECT_EQ(dst, want) << count;
        }
}

}  // namespace
