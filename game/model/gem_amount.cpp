#include "game/model/gem_amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {
namespace {

int32_t ClampToGroup(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Adds carry into amount[i] and onwards while a group reaches 1000.
void CarryFrom(GemAmount& amount, size_t i, int64_t carry) {
    while (carry != 0) {
        if (i == amount.size()) amount.push_back(0);
        const int64_t s = static_cast<int64_t>(amount[i]) + carry;
        if (s < 1000) {
            amount[i] = ClampToGroup(s);
            return;
        }
        amount[i] = static_cast<int32_t>(s % 1000);
        carry = s / 1000;
        ++i;
    }
}

// Writes the code point as UTF-8 at `out` (room for four bytes); returns the end.
char* PutUtf8(char* out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The unit suffix of GemSuffix written at `out` (room for four bytes); returns the end.
char* PutSuffix(char* out, size_t groups) {
    switch (groups) {
        case 2:
            *out++ = 'k';
            return out;
        case 3:
            *out++ = 'M';
            *out++ = 'l';
            return out;
        case 4:
            *out++ = 'B';
            *out++ = 'l';
            return out;
        case 5:
            *out++ = 'T';
            return out;
        default:
            return PutUtf8(out, static_cast<uint32_t>(std::min<size_t>(groups + 91, 0x110000)));
    }
}

}  // namespace

void GemTrimTop(GemAmount& amount) {
    while (!amount.empty() && amount.back() == 0) amount.pop_back();
}

void GemCarry(GemAmount& amount) {
    for (size_t i = 0; i < amount.size(); ++i) {
        if (amount[i] < 1000) continue;
        const int32_t up = amount[i] / 1000;
        amount[i] %= 1000;
        CarryFrom(amount, i + 1, up);
    }
}

void GemAdd(GemAmount& amount, const GemAmount& cost) {
    if (amount.size() < cost.size()) amount.resize(cost.size(), 0);
    for (size_t i = 0; i < cost.size(); ++i) {
        const int64_t s = static_cast<int64_t>(amount[i]) + cost[i];
        if (s < 1000) {
            amount[i] = ClampToGroup(s);
        } else {
            amount[i] = static_cast<int32_t>(s % 1000);
            CarryFrom(amount, i + 1, s / 1000);
        }
    }
}

bool GemCovers(GemAmount& amount, GemAmount& cost) {
    GemTrimTop(cost);
    GemTrimTop(amount);
    if (cost.size() != amount.size()) return amount.size() > cost.size();
    for (size_t i = amount.size(); i-- > 0;) {
        if (amount[i] != cost[i]) return amount[i] > cost[i];
    }
    return true;
}

void GemSubtract(GemAmount& amount, const GemAmount& cost) {
    const size_t n = std::min(amount.size(), cost.size());
    for (size_t i = n; i-- > 0;) {
        if (amount[i] >= cost[i]) {
            amount[i] -= cost[i];
            continue;
        }
        // Borrow one from the nearest higher group that has something; empty groups on the way become 999.
        size_t j = i + 1;
        while (j < amount.size() && amount[j] == 0) {
            amount[j] = 999;
            ++j;
        }
        if (j == amount.size()) break;  // nothing to borrow from: the caller broke its promise
        amount[j] -= 1;
        amount[i] = ClampToGroup(static_cast<int64_t>(amount[i]) + 1000 - cost[i]);
    }
    GemTrimTop(amount);
}

GemAmount GemFromCount(int32_t coins) {
    GemAmount out;
    while (coins > 0) {
        out.push_back(coins % 1000);
        coins /= 1000;
    }
    return out;
}

GemAmount GemFromWhole(float value) {
    if (!(value >= 1)) return {};  // below one, negative or NaN
    if (std::isinf(value)) value = std::numeric_limits<float>::max();
    // value = mantissa * 2^exponent with a 24-bit mantissa: the mantissa's groups, doubled as often.
    int exponent = 0;
    const float fraction = std::frexp(std::trunc(value), &exponent);  // in [0.5, 1)
    constexpr int kMantissaBits = std::numeric_limits<float>::digits;
    auto mantissa = static_cast<int64_t>(std::ldexp(fraction, kMantissaBits));
    exponent -= kMantissaBits;
    if (exponent < 0) {  // a whole value below 2^24: the bits shifted out are zeros
        mantissa >>= -exponent;
        exponent = 0;
    }
    GemAmount out;
    for (; mantissa > 0; mantissa /= 1000) out.push_back(static_cast<int32_t>(mantissa % 1000));
    for (; exponent >= 16; exponent -= 16) GemMultiply(out, 1u << 16);
    if (exponent > 0) GemMultiply(out, 1u << exponent);
    return out;
}

float GemFraction(const GemAmount& part, const GemAmount& whole) {
    GemAmount p = part, w = whole;
    GemCarry(p);
    GemCarry(w);
    GemTrimTop(p);
    GemTrimTop(w);
    if (GemCovers(p, w)) return 1;
    // Both read from the same group on: four groups of the whole are more than a float keeps.
    const size_t from = w.size() > 4 ? w.size() - 4 : 0;
    const auto value = [from](const GemAmount& a) {
        double v = 0;
        for (size_t i = a.size(); i-- > from;) v = v * 1000 + std::max(a[i], 0);
        return v;
    };
    const double of = value(w);
    return of > 0 ? static_cast<float>(std::clamp(value(p) / of, 0.0, 1.0)) : 1.0f;
}

void GemMultiply(GemAmount& amount, uint32_t factor) {
    if (factor == 0) {
        amount.clear();
        return;
    }
    uint64_t carry = 0;
    for (int32_t& group : amount) {
        const uint64_t p = static_cast<uint64_t>(std::max(group, 0)) * factor + carry;
        group = static_cast<int32_t>(p % 1000);
        carry = p / 1000;
    }
    for (; carry > 0; carry /= 1000) amount.push_back(static_cast<int32_t>(carry % 1000));
}

std::string GemSuffix(size_t groups) {
    char buf[4];
    return std::string(buf, PutSuffix(buf, groups));
}

namespace {

// Whether the amount is in the form texts are made from: every group in 0..999, no zero top group.
bool IsNormal(const GemAmount& amount) {
    if (!amount.empty() && amount.back() == 0) return false;
    for (int32_t g : amount)
        if (g < 0 || g > 999) return false;
    return true;
}

// The amount as texts show it: carries taken and zero top groups dropped. A copy only when needed:
// the wallet writes its text for every gold piece paid in.
const GemAmount& Normalised(const GemAmount& amount, GemAmount& scratch) {
    if (IsNormal(amount)) return amount;
    scratch = amount;
    GemCarry(scratch);
    GemTrimTop(scratch);
    return scratch;
}

// The group below the top as three digits: after the comma it is a fraction, so 7 is "007".
char* PutLowerGroup(char* out, int32_t group) {
    if (group < 0 || group > 999) return std::to_chars(out, out + 11, group).ptr;  // never after Normalised
    *out++ = static_cast<char>('0' + group / 100);
    *out++ = static_cast<char>('0' + group / 10 % 10);
    *out++ = static_cast<char>('0' + group % 10);
    return out;
}

}  // namespace

std::string GemFullText(const GemAmount& amount) {
    std::string out;
    GemFullTextInto(amount, out);
    return out;
}

void GemFullTextInto(const GemAmount& amount, std::string& out) {
    // Built in place, no temporaries for an amount that is already normal.
    constexpr size_t kGroup = 11;  // the longest group: "-2147483648"
    char buf[2 * kGroup + 1 + 4];  // two groups, the comma and a suffix of at most four bytes
    GemAmount scratch;
    const GemAmount& a = Normalised(amount, scratch);
    char* p = buf;
    const size_t n = a.size();
    if (n == 0) {
        *p++ = '0';
    } else {
        p = std::to_chars(p, p + kGroup, a[n - 1]).ptr;
        if (n > 1) {
            *p++ = ',';
            p = PutLowerGroup(p, a[n - 2]);
            p = PutSuffix(p, n);
        }
    }
    out.assign(buf, p);
}

std::string GemShortText(const GemAmount& amount) {
    GemAmount scratch;
    const GemAmount& a = Normalised(amount, scratch);
    const size_t n = a.size();
    if (n == 0) return "0";
    if (n == 1) return std::to_string(a[0]);
    const std::string top = std::to_string(a[n - 1]);
    char lower[12];
    std::string fraction(lower, PutLowerGroup(lower, a[n - 2]));
    // Two fraction digits, one when the top group already has three.
    fraction.resize(top.size() > 2 ? 1 : 2);
    return top + "," + fraction + GemSuffix(n);
}

std::string MendSavedGems(GemAmount& amount) {
    for (int32_t group : amount)
        if (group < 0) {
            amount.clear();
            return "a negative group (" + std::to_string(group) + "), taken as no gems";
        }
    for (int32_t group : amount)
        if (group > 999) {
            GemCarry(amount);
            return "a group above 999 (" + std::to_string(group) + "), carried into the groups above";
        }
    return {};
}

}  // namespace game
