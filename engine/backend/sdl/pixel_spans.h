#pragma once
// The software renderer's own copy loops onto a 32-bit xRGB window surface, each giving what SDL's
// blitters gave for the same pixels, to the last bit (tests/engine/backend/pixel_spans_test.cpp holds
// them against SDL):
// - Blend: an untinted image, as SDL's run-length alpha blit draws it: opaque pixels copied, clear
//   ones skipped, translucent ones (alpha 1..254) mixed with red and blue in one 32-bit lane and green
//   in another, `d + ((s - d) * a >> 8)`. The processor's vector unit does eight pixels at a time
//   where it has AVX2 (the last few through a mask).
// - Tint: any pixel of an image drawn with a constant colour and alpha, as SDL's modulating blend does
//   it: each channel times the tint / 255, times alpha / 255, over the rest of the destination.
// Only the red, green and blue of the destination count (its top byte is not kept).
#include <cstdint>

namespace engine::sdl {

struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;  // 0..255 each
};

void BlendSpan(uint32_t* dst, const uint32_t* src, int count);
void BlendSpanScalar(uint32_t* dst, const uint32_t* src, int count);  // the reference, one at a time
// Blend `times` over, as that many copies drawn one on the other give it.
void BlendSpanRepeat(uint32_t* dst, const uint32_t* src, int count, int times);
void BlendSpanRepeatScalar(uint32_t* dst, const uint32_t* src, int count, int times);
// `h` rows of `w` pixels blended, each row's start `dst_pitch` / `src_pitch` pixels after the last's.
void BlendBlock(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int w, int h);
void BlendBlockScalar(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int w, int h);
// The same with only part of each row: rows[y]'s low byte the first pixel, its high byte how many.
void BlendRows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, const uint16_t* rows, int h);
// `count` pixels of one opaque colour (a long run of one colour kept as one pixel): 32-byte stores
// where the processor has AVX2, which write the window's rows about twice as fast as 16-byte ones.
void FillSpan(uint32_t* dst, uint32_t colour, int count);
void TintSpan(uint32_t* dst, const uint32_t* src, int count, const Tint& tint);
// TintSpan of `count` source pixels that are all `colour` (a long run of one colour kept as one pixel).
void TintFill(uint32_t* dst, uint32_t colour, int count, const Tint& tint);

}  // namespace engine::sdl
