#include "game/model/character_cost.h"

#include <cmath>
#include <limits>

namespace game::character_cost {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

void AddSaturated(int32_t& group, int32_t add) {
    const int64_t s = static_cast<int64_t>(group) + add;
    group = s > kMax ? kMax : (s < kMin ? kMin : static_cast<int32_t>(s));
}

// price += whole × 1000^at for a whole number of any size, carrying as far up as needed.
void AddThousands(GemAmount& price, size_t at, float whole) {
    GemAmount shifted(at, 0);
    const GemAmount groups = GemFromWhole(whole);
    shifted.insert(shifted.end(), groups.begin(), groups.end());
    GemAdd(price, shifted);
}

}  // namespace

int32_t TruncSaturated(float v) {
    if (std::isnan(v)) return 0;
    // 2^31 is exactly representable; every float below it truncates into range.
    if (v >= 2147483648.0f) return kMax;
    if (v <= -2147483648.0f) return kMin;
    return static_cast<int32_t>(v);
}

GemAmount Receipts(const GemAmount& _baseCost, float _costMultiplie, int32_t level, int32_t costMultiplier) {
    GemAmount price(_baseCost.size(), 0);
    // Same as a single-precision power call: computed wide, rounded once to float. The level is a float
    // first, as the rules have it: above 2^24 that rounds it.
    const float growth = static_cast<float>(
        std::pow(static_cast<double>(_costMultiplie), static_cast<double>(static_cast<float>(level))));
    for (int32_t i = 1; i <= costMultiplier; ++i) {
        for (size_t g = 0; g < _baseCost.size(); ++g) {
            const float v = growth * static_cast<float>(_baseCost[g]);
            const int32_t remainder = TruncSaturated(std::fmod(v, 1000.0f));
            for (int32_t r = 0; r < i; ++r) {
                if (v >= 1000.0f) {
                    if (g + 1 == price.size()) price.push_back(0);
                    if (r == 0) {
                        // The thousands of a late level outgrow one group: they go over the groups
                        // above, so the price keeps growing with the level instead of stopping at the
                        // group's limit (a stopped price let a character be bought for ever).
                        const float thousands = v / 1000.0f;
                        if (thousands < 2147483648.0f)
                            AddSaturated(price[g + 1], TruncSaturated(thousands));
                        else
                            AddThousands(price, g + 1, thousands);
                        AddSaturated(price[g], remainder);
                    }
                }
                AddSaturated(price[g], remainder);
                if (price[g] > 1000) {
                    if (g + 1 == price.size()) price.push_back(0);
                    AddSaturated(price[g + 1], price[g] / 1000);
                    price[g] %= 1000;
                }
            }
        }
    }
    GemTrimTop(price);
    return price;
}

std::string ConvertPoins(const GemAmount& Point) {
    if (Point.empty()) return "";
    return GemShortText(Point);
}

}  // namespace game::character_cost
