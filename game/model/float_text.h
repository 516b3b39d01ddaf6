#pragma once
// The texts the game shows for damage values. A player reads one notation for every number: damage,
// buffs and tap damage are written as gem amounts are (DamageText), and values are cut (not rounded)
// to a number of decimals where the rules ask for it.
#include <cstdint>
#include <string>

namespace game {

// The shortest decimal text that reads back as the same 32-bit float ("12.5", "7", "3.14").
std::string FloatText(float value);
// A damage value in the gem amounts' short form: from 1000 up the whole part as the prices are
// written ("12,34k", "123,4k", "999,9g" at the 1e36 ceiling); below it the value with its comma
// and the same number of fraction digits, cut, trailing zeros dropped ("3,14", "12,5", "125,2",
// "7"). Nothing below 0.01, negatives and NaN read "0".
std::string DamageText(float value);
// The value with its decimals beyond `decimals` cut toward zero: 12.56 with 1 gives 12.5.
float TruncatedTo(float value, int32_t decimals);

}  // namespace game
