/*
 * Blends, fills and tints runs of 32-bit pixels in place, with alpha in the source's top byte. The
 * untinted blends and the fill ask HasAvx2() and then work on eight pixels at a time, or fall back
 * to scalar loops that give the same bits. The tinted ones share a single scalar loop with its own
 * rounding. The only state kept between calls is the answer about the processor, so calls may come
 * in any order.
 */
#include "engine/backend/sdl/pixel_spans.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The AVX2 functions carry their own target attribute, so the rest of the build need not assume
// AVX2. They may run only after HasAvx2() has returned true.
#define HOLDLINE_X86 1
#endif

namespace engine::sdl {

namespace {

// Red and blue are mixed together in one word and green in another, each channel as d + (s - d) *
// alpha / 256. A falling channel borrows from the bits above it, but the borrow is undone when d
// is added back, and the mask drops the leftover fraction bits. For example, 0x80ff0000 over
// 0x000000ff gives 0x007f007f.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    // The shift divides by 256, so without this case an opaque 255 over 0 would come out as 254.
    // The top byte depends on the case too: an opaque pixel brings 0xff, a clear one keeps the
    // destination's, and a mixed one leaves zero.
    if (alpha == 255) return s;
    if (alpha == 0) return d;
    uint32_t rb = d & 0xff00ff;
    rb = (rb + (((s & 0xff00ff) - rb) * alpha >> 8)) & 0xff00ff;
    uint32_t g = d & 0xff00;
    g = (g + (((s & 0xff00) - g) * alpha >> 8)) & 0xff00;
    return rb | g;
}

#ifdef HOLDLINE_X86
// Eight pixels: the mix, then the opaque ones taken whole and the clear ones left as they were.
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d) {
    // The same arithmetic as BlendPixel in each 32-bit lane, wrapping product and logical shift
    // included, so a change to one must be made in the other. The mix is computed for all lanes,
    // and the two selections at the end take the place of BlendPixel's early returns.
    const __m256i rb_mask = _mm256_set1_epi32(0xff00ff);
    const __m256i g_mask = _mm256_set1_epi32(0xff00);
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    const __m256i drb = _mm256_and_si256(d, rb_mask);
    const __m256i srb = _mm256_and_si256(s, rb_mask);
    __m256i rb = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(srb, drb), alpha), 8);
    rb = _mm256_and_si256(_mm256_add_epi32(drb, rb), rb_mask);
    const __m256i dg = _mm256_and_si256(d, g_mask);
    const __m256i sg = _mm256_and_si256(s, g_mask);
    __m256i g = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(sg, dg), alpha), 8);
    g = _mm256_and_si256(_mm256_add_epi32(dg, g), g_mask);
    __m256i out = _mm256_or_si256(rb, g);
    out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255)));
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()));
}

// Spans start at any pixel, hence the unaligned loads. A count of 19 goes as two groups of eight
// and then a masked three, with lanes 0 to 2 on.
__attribute__((target("avx2"))) void BlendSpanAvx2(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(s, d));
    }
    if (i == count) return;
    // The last one to seven pixels through a mask: nothing beyond the span is read or written.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lane);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, Blend8(s, d));
}

// A rectangle of rows (pitches in pixels): a small sprite's rows blended whole, clear pixels and all,
// cost less than finding its spans.
__attribute__((target("avx2"))) void BlendBlockAvx2(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch,
                                                    int w, int h) {
    for (int y = 0; y < h; ++y, dst += dst_pitch, src += src_pitch) BlendSpanAvx2(dst, src, w);
}

// An entry of 0x0503 skips three pixels and blends five, so neither the start nor the count can
// pass 255. A row with a count of zero is left untouched.
__attribute__((target("avx2"))) void BlendRowsAvx2(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch,
                                                   const uint16_t* rows, int h) {
    for (int y = 0; y < h; ++y, dst += dst_pitch, src += src_pitch)
        if (const int count = rows[y] >> 8) BlendSpanAvx2(dst + (rows[y] & 0xff), src + (rows[y] & 0xff), count);
}

// The same pixels blended `times` over in a row (copies stacked at one place with nothing between):
// each group of eight goes on until the blend no longer changes it, as every further one would not.
__attribute__((target("avx2"))) void BlendSpanRepeatAvx2(uint32_t* dst, const uint32_t* src, int count, int times) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < count; i += 8) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lane);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        for (int t = 0; t < times; ++t) {
            const __m256i next = Blend8(s, d);
            // All eight lanes must have settled before the group stops. Lanes past the end were
            // loaded as zero on both sides and stay zero, so they never hold it back.
            const bool same = _mm256_movemask_epi8(_mm256_cmpeq_epi32(next, d)) == -1;
            d = next;
            if (same) break;
        }
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, d);
    }
}

// The processor is asked once, on the first call, and the answer is kept.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// A count of zero or less writes nothing, as in the scalar fill: the loop is skipped and the mask
// is not used or has no lane on.
__attribute__((target("avx2"))) void FillSpanAvx2(uint32_t* dst, uint32_t colour, int count) {
    const __m256i all = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), all);
    if (i < count) {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lane), all);
    }
}
#endif

}  // namespace

void BlendSpanScalar(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

// Finishing one pixel before the next gives the same result as drawing whole copies in turn,
// because a pixel depends only on its own source and destination. A clear pixel stops after one
// pass, an opaque one after two at most.
void BlendSpanRepeatScalar(uint32_t* dst, const uint32_t* src, int count, int times) {
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < times; ++t) {
            const uint32_t next = BlendPixel(src[i], dst[i]);
            const bool same = next == dst[i];
            dst[i] = next;
            if (same) break;
        }
}

void BlendSpanRepeat(uint32_t* dst, const uint32_t* src, int count, int times) {
#ifdef HOLDLINE_X86
    if (HasAvx2()) {
        BlendSpanRepeatAvx2(dst, src, count, times);
        return;
    }
#endif
    BlendSpanRepeatScalar(dst, src, count, times);
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int count) {
#ifdef HOLDLINE_X86
    if (HasAvx2()) {
        BlendSpanAvx2(dst, src, count);
        return;
    }
#endif
    BlendSpanScalar(dst, src, count);
}

void BlendBlockScalar(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int w, int h) {
    for (int y = 0; y < h; ++y, dst += dst_pitch, src += src_pitch) BlendSpanScalar(dst, src, w);
}

// The processor check is made once for the block, and the AVX2 path then calls its span function
// directly for each row.
void BlendBlock(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int w, int h) {
#ifdef HOLDLINE_X86
    if (HasAvx2()) {
        BlendBlockAvx2(dst, dst_pitch, src, src_pitch, w, h);
        return;
    }
#endif
    BlendBlockScalar(dst, dst_pitch, src, src_pitch, w, h);
}

void BlendRows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, const uint16_t* rows, int h) {
#ifdef HOLDLINE_X86
    if (HasAvx2()) {
        BlendRowsAvx2(dst, dst_pitch, src, src_pitch, rows, h);
        return;
    }
#endif
    for (int y = 0; y < h; ++y, dst += dst_pitch, src += src_pitch)
        if (const int count = rows[y] >> 8) BlendSpanScalar(dst + (rows[y] & 0xff), src + (rows[y] & 0xff), count);
}

void FillSpan(uint32_t* dst, uint32_t colour, int count) {
#ifdef HOLDLINE_X86
    if (HasAvx2()) {
        FillSpanAvx2(dst, colour, count);
        return;
    }
#endif
    std::fill_n(dst, std::max(count, 0), colour);
}

void TintSpan(uint32_t* dst, const uint32_t* src, int count, const Tint& tint) {
    // Both tests are settled before the loop. Even with a tint of all 255 the result can differ
    // from BlendSpan, since each term here is divided by 255 and cut off separately: 100 over 100
    // at alpha 128 gives 50 + 49 = 99, where BlendSpan keeps 100.
    const bool colour = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const bool fade = tint.a != 255;
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i], d = dst[i];
        uint32_t r = (s >> 16) & 0xff, g = (s >> 8) & 0xff, b = s & 0xff, a = s >> 24;
        if (colour) {
            r = r * tint.r / 255;
            g = g * tint.g / 255;
            b = b * tint.b / 255;
        }
        if (fade) a = a * tint.a / 255;
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        // The source's share is at most a and the destination's at most 255 - a, so no sum passes
        // 255 and spills into the next channel. An opaque red of 200 with red and alpha tints of
        // 128 becomes 100, then 50; over a red of 255 it gains 127 and ends at 177.
        const uint32_t keep = 255 - a;
        r += keep * ((d >> 16) & 0xff) / 255;
        g += keep * ((d >> 8) & 0xff) / 255;
        b += keep * (d & 0xff) / 255;
        dst[i] = (r << 16) | (g << 8) | b;
    }
}

void TintFill(uint32_t* dst, uint32_t colour, int count, const Tint& tint) {
    // Through TintSpan itself, a piece at a time, so that a run drawn so gives its bits exactly.
    constexpr int kPiece = 256;
    // A count of 600 goes as pieces of 256, 256 and 88, all read from this one buffer. For a
    // shorter run only the part that will be read is filled.
    uint32_t src[kPiece];
    std::fill_n(src, std::min(count, kPiece), colour);
    for (int done = 0; done < count; done += kPiece) TintSpan(dst + done, src, std::min(kPiece, count - done), tint);
}

}  // namespace engine::sdl
