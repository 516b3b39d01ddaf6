// Standard pieces that emscripten's C++ library lacks, for the browser build only (forced into every
// source there with -include): std::bit_cast and std::from_chars for floating-point numbers.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

namespace web_compat {

// Reads a floating-point number the way from_chars does (no leading spaces or '+', no locale),
// through strtod on a bounded copy.
template <class T>
from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    char buffer[128];
    const size_t n = static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first)
                                                                           : sizeof buffer - 1;
    if (n == 0 || first[0] == '+' || first[0] == ' ' || first[0] == '\t' || first[0] == '\n')
        return {first, errc::invalid_argument};
    std::memcpy(buffer, first, n);
    buffer[n] = '\0';
    // strtod would read "0x1p3" as hexadecimal; from_chars reads its "0" alone.
    const size_t sign = buffer[0] == '-' ? 1 : 0;
    if (buffer[sign] == '0' && (buffer[sign + 1] == 'x' || buffer[sign + 1] == 'X')) buffer[sign + 1] = '\0';
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buffer), errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {first + (end - buffer), errc{}};
}

}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return web_compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return web_compat::FromCharsFloat(first, last, value);
}

}  // namespace std
#endif
