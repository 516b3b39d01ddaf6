#pragma once
// The price arithmetic of a character: the cost of its next levels and the short text on its buy button.
// Pure functions over the character's fields; `Player` exposes them as its members.
#include <cstdint>
#include <string>

#include "game/model/gem_amount.h"

namespace game::character_cost {

// Price of the next `costMultiplier` levels of a character with the given base cost, growth factor and
// current level. Prices are worked out in 32-bit floats; a value beyond the 32-bit integer range (or
// infinite) saturates at the largest group value, and a group never wraps to a negative number.
GemAmount Receipts(const GemAmount& _baseCost, float _costMultiplie, int32_t level, int32_t costMultiplier);

// The price text of a buy button: empty for nothing, else the short gem text ("1,23k", "12,34Ml").
std::string ConvertPoins(const GemAmount& Point);

// Truncates toward zero like a float-to-int cast, but saturates outside the int32 range and maps NaN to 0.
int32_t TruncSaturated(float v);

}  // namespace game::character_cost
