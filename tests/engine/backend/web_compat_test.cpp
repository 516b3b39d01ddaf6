// The browser build's number conversions (engine/backend/web/compat/web_compat.h) give what the
// standard library gives, so that texts and parsed styles are the same in the browser as here.
#include "engine/backend/web/compat/web_compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference text: to_chars without a format picks the shortest digits that read back as the
// same value. 64 bytes are ample, as the shortest form of a double takes at most 24 characters.
template <class T>
std::string Standard(T v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// A template so that the value keeps its own type: 0.1f is "0.1" as a float, but widened to double
// it would need "0.10000000149011612" to read back.
template <class T>
std::string Ours(T v) {
    char buffer[64];
    const auto r = web_compat::ToCharsFloat(buffer, buffer + sizeof buffer, v);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buffer, r.ptr);
}

TEST(WebCompat, FloatsAreWrittenAsTheStandardLibraryWritesThem) {
    // Values around the choice between plain and scientific notation, where the shorter wins and a
    // tie goes to plain: 0.001f stays "0.001" against "1e-03", while 1e-4f becomes "1e-04" since
    // "0.0001" is longer.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.5f,
                            0.1f,
                            100.0f,
                            1e6f,
                            1.5e7f,
                            123456789.0f,
                            1e-5f,
                            1e-4f,
                            0.001f,
                            3.14159265f,
                            1.0f / 3.0f,
                            20.5f,
                            1e22f,
                            1e23f,
                            1e-7f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float v : floats) EXPECT_EQ(Ours(v), Standard(v)) << Standard(v);
    const double doubles[] = {0.1, 1e21, 1e22, 123.456, -2.5e-8, std::numeric_limits<double>::max(), 5e-324};
    for (const double v : doubles) EXPECT_EQ(Ours(v), Standard(v)) << Standard(v);

    // Any float at all: random bit patterns over the whole range.
    std::mt19937 random(7);
    // The fixed seed repeats the same patterns in each run, and the printed bits are enough to
    // rebuild a failing value.
    for (int i = 0; i < 100000; ++i) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // About one pattern in 256 is a NaN, whose text is not compared here.
        if (std::isnan(v)) continue;
        ASSERT_EQ(Ours(v), Standard(v)) << "bits " << bits;
    }
}

TEST(WebCompat, ATooSmallBufferIsRefused) {
    char buffer[3];
    // "1234.5" needs six characters and the scientific form more, so neither fits in three.
    EXPECT_EQ(web_compat::ToCharsFloat(buffer, buffer + 3, 1234.5f).ec, std::errc::value_too_large);
}

TEST(WebCompat, FloatsAreReadAsTheStandardLibraryReadsThem) {
    // Many of these stop early or fail: "1e" reads as 1 and leaves the e, "0x1p3" reads as 0 and
    // stops at the x, and "+1" and " 1" are refused because from_chars skips neither a plus nor a
    // space.
    const char* texts[] = {"12.5px", "-0.25", ".5", "1e3", "1e", "0x1p3", "-0x10", "inf",   "nan",      "+1",
                           " 1",     "",      "-",  "abc", "3.", "1e400", "1e-50", "-1e39", "0.000001", "42"};
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        float standard = -7, ours = -7;
        const auto s = std::from_chars(text, end, standard);
        const auto o = web_compat::FromCharsFloat(text, end, ours);
        EXPECT_EQ(o.ec, s.ec) << '"' << text << '"';
        // Compared as offsets, so a mismatch prints as a count of characters read, such as 4 for
        // "12.5px".
        EXPECT_EQ(o.ptr - text, s.ptr - text) << '"' << text << '"';
        // A NaN is unequal to itself, so "nan" is judged by its error code and end position alone.
        if (s.ec == std::errc{} && !std::isnan(standard)) {
            EXPECT_EQ(ours, standard) << '"' << text << '"';
        }
    }
}

}  // namespace
