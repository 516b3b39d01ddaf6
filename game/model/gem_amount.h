#pragma once
// Gem amounts: base-1000 groups, least significant group first. Amounts in an idle game outgrow
// every machine integer, so the wallet, prices, drops and the saved coins all use this form.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

using GemAmount = std::vector<int32_t>;

// Drops zero groups from the most significant end (an all-zero amount becomes empty).
void GemTrimTop(GemAmount& amount);

// Carries every group of 1000 or more into the group above, so that groups lie in 0..999.
// Negative groups are left alone: the game never makes them.
void GemCarry(GemAmount& amount);

// amount += cost, with carries as far up as needed.
void GemAdd(GemAmount& amount, const GemAmount& cost);

// Whether amount >= cost, both taken with their zero top groups removed (both lists are trimmed).
bool GemCovers(GemAmount& amount, GemAmount& cost);

// amount -= cost with borrows; only called when amount >= cost. Zero top groups are removed after.
void GemSubtract(GemAmount& amount, const GemAmount& cost);

// A saved amount as the wallet takes it: a negative group makes it no gems at all (an amount is never
// below zero), groups of 1000 or more are carried. Says what was mended, or nothing.
std::string MendSavedGems(GemAmount& amount);

// A plain non-negative count of gems as groups (0 gives the empty amount; negatives count as 0).
GemAmount GemFromCount(int32_t coins);

// The whole part of a non-negative float as groups, exactly, however large (a float above 2^24 is
// a whole number of many digits). Negatives and NaN give the empty amount; infinity the largest float.
GemAmount GemFromWhole(float value);

// How much of `whole` `part` makes, from 0 to 1 (1 when it covers it, or `whole` is no gems): the
// wallet's way to a price. Read from the top groups, so it is near, not exact, far below a percent.
float GemFraction(const GemAmount& part, const GemAmount& whole);

// amount *= factor, with carries as far up as needed; the groups of `amount` must lie in 0..999.
void GemMultiply(GemAmount& amount, uint32_t factor);

// Texts are made from the normalised amount (carries taken, zero top groups dropped). The comma is a
// decimal mark: the group after it always has three digits, so 5 007 reads "5,007k" and 5 700 "5,700k".

// The wallet's text: "0", "999", "5,007k", "12,345Ml" ...
std::string GemFullText(const GemAmount& amount);
// The same text written over `out`, reusing its storage.
void GemFullTextInto(const GemAmount& amount, std::string& out);

// The short text used by prices and the offline bonus, its fraction the first digits of those three:
// "1,00k" (1 005), "1,05k" (1 050), "12,34k", "123,4k", "1,00Ml".
std::string GemShortText(const GemAmount& amount);

// Unit suffix for an amount of n groups (n >= 2): k, Ml, Bl, T, then a, b, c ... as UTF-8.
std::string GemSuffix(size_t groups);

}  // namespace game
