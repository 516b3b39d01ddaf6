#include "game/model/float_text.h"

#include <charconv>
#include <cmath>

#include "game/model/gem_amount.h"

namespace game {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DamageText(float value) {
    if (!(value >= 0.01f)) return "0";
    if (value >= 1000) return GemShortText(GemFromWhole(value));
    // Between 0.01 and 1000 the shortest text is in plain notation ("0.0123", never "1.23e-02").
    const std::string plain = FloatText(value);
    const size_t point = plain.find('.');
    if (point == std::string::npos) return plain;
    std::string fraction = plain.substr(point + 1, point > 2 ? 1 : 2);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? plain.substr(0, point) : plain.substr(0, point) + "," + fraction;
}

float TruncatedTo(float value, int32_t decimals) {
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    // Cut in floating point: damage outgrows the 32-bit integers long before it outgrows a float.
    return std::trunc(value * scale) / scale;
}

}  // namespace game
