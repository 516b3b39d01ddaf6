/*
 * Checks a damage record on its way from a LineDamage to text and back, against the purchases of a
 * save, and through a file. The text is a version line, a total line and one line of four values
 * for each card. Parsing gives an empty optional for a bad record, the mismatch check gives an
 * empty string when the record fits, and the file functions report failure in words.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "game/model/line_damage.h"

namespace game {
namespace {

// The first two values of a card are the character and its purchases, as the mismatch messages
// below show. The fractions .5 and .25 are exact in binary, so the expected text stays short.
const LineDamage kDamage{52361.5f, {{0, 57, 31250.25f, 0}, {4, 3, 47000, 4700}, {7, 0, 420, 0}}};

TEST(LineDamageTest, TheTextReadsBackBitForBit) {
    EXPECT_EQ(LineDamageText(kDamage), "holdline damage 1\ntotal 52361.5\n0 57 31250.25 0\n4 3 47000 4700\n7 0 420 0\n");
    EXPECT_EQ(ParseLineDamage(LineDamageText(kDamage)), kDamage);
    // Values no short decimal holds: each must come back as the same float, not a neighbour.
    for (const float v : {0.1f, 1.0f / 3, 3.14159274f, 16777215.0f, 1e36f, std::numeric_limits<float>::denorm_min(),
                          std::nextafter(1e30f, 0.0f)}) {
        const std::optional<LineDamage> back = ParseLineDamage(LineDamageText({v, {{1, 2, v, v}}}));
        // This has to be an ASSERT: the lines below dereference the optional.
        ASSERT_TRUE(back) << v;
        // Comparing bits is stricter than ==, which takes 0 and -0 as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(back->total), std::bit_cast<uint32_t>(v)) << v;
        EXPECT_EQ(std::bit_cast<uint32_t>(back->cards[0].damage), std::bit_cast<uint32_t>(v)) << v;
    }
    EXPECT_EQ(ParseLineDamage("holdline damage 1\r\ntotal 2\r\n0 1 2 0\r\n"), (LineDamage{2, {{0, 1, 2, 0}}}));
    EXPECT_EQ(ParseLineDamage(LineDamageText({0, {}})), (LineDamage{0, {}})) << "a game with nothing bought";
}

// One bad line refuses the whole record; it is not skipped. 1e39 is a well-formed number but lies
// above the largest float, about 3.4e38, and 99999999999 does not fit 32 bits.
TEST(LineDamageTest, WhatIsNotADamageRecordReadsAsNothing) {
    // A damage of infinity or NaN would make zombies no one can kill; a negative one, zombies born dead.
    for (const char* text : {"", "holdline damage 2\ntotal 1\n", "holdline damage 1", "holdline damage 1x\ntotal 1\n",
                             "holdline damage 1\ntotals 1\n", "holdline damage 1\ntotal\n",
                             "holdline damage 1\ntotal nan\n", "holdline damage 1\ntotal inf\n",
                             "holdline damage 1\ntotal -1\n", "holdline damage 1\ntotal 1e39\n",
                             "holdline damage 1\ntotal 1\n0 1 2\n", "holdline damage 1\ntotal 1\n0 1 2 0 junk\n",
                             "holdline damage 1\ntotal 1\n0 -1 2 0\n", "holdline damage 1\ntotal 1\n0 1.5 2 0\n",
                             "holdline damage 1\ntotal 1\n0 1 nan 0\n", "holdline damage 1\ntotal 1\n0 1 2 -inf\n",
                             "holdline damage 1\ntotal 1\n0 1 2 0x10\n", "holdline damage 1\ntotal 1\n99999999999 1 2 0\n"})
        EXPECT_FALSE(ParseLineDamage(text)) << text;
}

TEST(LineDamageTest, ARecordFitsOnlyThePurchasesItWasKeptFor) {
    // Pairs of character and purchases. Characters 1 and 7 have none, so a record may leave them
    // out, while 0 and 4 must be in it.
    const std::vector<std::pair<int32_t, int32_t>> restored{{0, 57}, {1, 0}, {4, 3}, {7, 0}};
    EXPECT_EQ(LineDamageMismatch(kDamage, restored), "");
    EXPECT_EQ(LineDamageMismatch({1, {{0, 57, 1, 0}, {4, 3, 1, 0}}}, restored), "") << "unbought cards need not be kept";
    struct Case {
        LineDamage damage;
        const char* why;
    };
    // Each row has just one thing wrong, so the expected message does not depend on the order of
    // the checks.
    const Case cases[] = {
        {{1, {{0, 57, 1, 0}, {4, 4, 1, 0}}}, "character 4 was kept with 4 purchases, the save has 3"},
        {{1, {{0, 57, 1, 0}, {4, 3, 1, 0}, {1, 2, 1, 0}}}, "character 1 was kept with 2 purchases, the save has 0"},
        {{1, {{0, 57, 1, 0}, {4, 3, 1, 0}, {0, 57, 1, 0}}}, "character 0 is listed twice"},
        {{1, {{0, 57, 1, 0}, {4, 3, 1, 0}, {9, 0, 1, 0}}}, "character 9 is not on the panel"},
        {{1, {{0, 57, 1, 0}}}, "character 4 is bought but not kept"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineDamageMismatch(c.damage, restored), c.why);
}

TEST(LineDamageTest, TheFileIsWrittenWholeAndReadBack) {
    // The process id keeps test runs that go on at the same time out of each other's folder; the
    // removal below clears what an earlier run with the same id left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holdline-line-damage-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / kLineDamageFileName;
    std::string error;
    EXPECT_FALSE(ReadLineDamage(file, error)) << "missing";
    ASSERT_EQ(WriteLineDamage(file, kDamage), "");
    // The failed read above may have left its message here.
    error.clear();
    EXPECT_EQ(ReadLineDamage(file, error), kDamage) << error;
    { std::ofstream(file, std::ios::trunc) << "holdline damage 1\ntotal nan\n"; }
    EXPECT_FALSE(ReadLineDamage(file, error));
    EXPECT_EQ(error, "not a damage record");
    { std::ofstream(file, std::ios::trunc) << std::string(kMaxLineDamageBytes + 1, '1'); }
    EXPECT_FALSE(ReadLineDamage(file, error)) << "too large";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
