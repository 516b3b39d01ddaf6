#pragma once
// The texts the characters panel shows for damage values: the shortest decimal text that reads back
// as the same 32-bit float ("12.5", "7", "3.14"), and values cut (not rounded) to a number of decimals.
#include <cstdint>
#include <string>

namespace game {

std::string FloatText(float value);
// The value with its decimals beyond `decimals` cut toward zero: 12.56 with 1 gives 12.5.
float TruncatedTo(float value, int32_t decimals);

}  // namespace game
