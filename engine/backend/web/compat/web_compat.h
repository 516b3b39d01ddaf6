// Standard pieces that emscripten's C++ library lacks, for the browser build only (forced into every
// source there with -include): std::bit_cast, and std::from_chars and std::to_chars for floating-point
// numbers. The number conversions are written on the C library in namespace web_compat, where the
// desktop tests compare them with the standard library's; only the browser build puts them into std.
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace web_compat {

// Reads a floating-point number as std::from_chars does in its general format (no leading spaces or
// '+', no hexadecimal, no locale), through strtod on a bounded copy.
template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    char buffer[128];
    const size_t n = static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first)
                                                                           : sizeof buffer - 1;
    if (n == 0 || first[0] == '+' || first[0] == ' ' || first[0] == '\t' || first[0] == '\n')
        return {first, std::errc::invalid_argument};
    std::memcpy(buffer, first, n);
    buffer[n] = '\0';
    // strtod would read "0x1p3" as hexadecimal; from_chars reads its "0" alone.
    const size_t sign = buffer[0] == '-' ? 1 : 0;
    if (buffer[sign] == '0' && (buffer[sign + 1] == 'x' || buffer[sign + 1] == 'X')) buffer[sign + 1] = '\0';
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(buffer, &end);
    else
        parsed = std::strtod(buffer, &end);
    if (end == buffer) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buffer), std::errc::result_out_of_range};
    value = parsed;
    return {first + (end - buffer), std::errc{}};
}

// Writes the shortest text that reads back as `value`, as std::to_chars(first, last, value) does:
// the fewest significant digits, then fixed or scientific notation, whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result ToCharsFloat(char* first, char* last, T value) {
    char out[64];
    size_t len = 0;
    auto put = [&](const char* s, size_t n) {
        std::memcpy(out + len, s, n);
        len += n;
    };
    if (std::signbit(value)) put("-", 1);
    if (std::isnan(value)) {
        put("nan", 3);
    } else if (std::isinf(value)) {
        put("inf", 3);
    } else if (value == 0) {
        put("0", 1);
    } else {
        // The fewest significant digits that read back as the same number.
        const T magnitude = std::fabs(value);
        constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
        char sci[48];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(magnitude));
            T back;
            if constexpr (std::is_same_v<T, float>)
                back = std::strtof(sci, nullptr);
            else
                back = std::strtod(sci, nullptr);
            if (back == magnitude) break;
        }
        // sci is "d.ddde[+-]XX": the digits without the point, and the exponent.
        char mantissa[24];
        size_t m = 0;
        const char* e = std::strchr(sci, 'e');
        for (const char* p = sci; p < e; ++p)
            if (*p != '.') mantissa[m++] = *p;
        const int exponent = std::atoi(e + 1);
        // Fixed notation; beyond these exponents scientific is always the shorter.
        const bool fixed_may_win = exponent >= -5 && exponent <= 24;
        char fixed[64];
        size_t f = 0;
        if (fixed_may_win && exponent < 0) {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = -1; i > exponent; --i) fixed[f++] = '0';
            for (size_t i = 0; i < m; ++i) fixed[f++] = mantissa[i];
        } else if (fixed_may_win && m <= static_cast<size_t>(exponent) + 1) {
            // A whole number: its digits as they are, not the shortest ones padded with zeros.
            f = static_cast<size_t>(
                std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(magnitude)));
        } else if (fixed_may_win) {
            for (int i = 0; i <= exponent; ++i) fixed[f++] = mantissa[i];
            fixed[f++] = '.';
            for (size_t i = static_cast<size_t>(exponent) + 1; i < m; ++i) fixed[f++] = mantissa[i];
        }
        char scientific[32];
        size_t s = 0;
        scientific[s++] = mantissa[0];
        if (m > 1) {
            scientific[s++] = '.';
            for (size_t i = 1; i < m; ++i) scientific[s++] = mantissa[i];
        }
        s +=
            static_cast<size_t>(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                              exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));
        if (fixed_may_win && f <= s)
            put(fixed, f);
        else
            put(scientific, s);
    }
    if (static_cast<size_t>(last - first) < len) return {last, std::errc::value_too_large};
    std::memcpy(first, out, len);
    return {first + len, std::errc{}};
}

}  // namespace web_compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return web_compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return web_compat::FromCharsFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_compat::ToCharsFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_compat::ToCharsFloat(first, last, value);
}

}  // namespace std
#endif
