/*
 * Checks the record of which character stands at which place of the line: its text, its fit to a
 * restored game and its file. Parsing and reading give an empty optional for anything malformed,
 * while the mismatch check and the writer answer with a reason, empty when all is well. The file
 * test runs its steps on one path, so each relies on the state the step before left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game/model/line_order.h"

namespace game {
namespace {

// Six places, numbered 0 to 5, then pairs of place and character. The pairs are not sorted by
// place, so the text test also shows that they are written in the order they are held.
const LineOrder kLine{6, {{2, 0}, {0, 3}, {5, 1}}};

TEST(LineOrderTest, TheTextReadsBackAsTheSameOrder) {
    const std::string text = LineOrderText(kLine);
    EXPECT_EQ(text, "holdline line 1\npoints 6\n2 0\n0 3\n5 1\n");
    EXPECT_EQ(ParseLineOrder(text), kLine);
    EXPECT_EQ(ParseLineOrder(LineOrderText({4, {}})), (LineOrder{4, {}})) << "a line with no figure on it";
    EXPECT_EQ(ParseLineOrder("holdline line 1\r\npoints 6\r\n2 0\r\n"), (LineOrder{6, {{2, 0}}}));
}

// A pair needs exactly two whole numbers that fit 32 bits; one bad line refuses the whole order.
TEST(LineOrderTest, WhatIsNotALineOrderReadsAsNothing) {
    for (const char* text : {"", "holdline line 2\npoints 6\n", "holdline line 1", "holdline line 1x\npoints 6\n",
                             "holdline line 1\npoint 6\n", "holdline line 1\npoints six\n",
                             "holdline line 1\npoints 6\n2\n", "holdline line 1\npoints 6\n2 0 junk\n",
                             "holdline line 1\npoints 6\n2 99999999999\n", "holdline line 1\npoints 6\n2 0.5\n"})
        EXPECT_FALSE(ParseLineOrder(text)) << text;
}

TEST(LineOrderTest, AnOrderFitsOnlyTheLineAndTheCharactersItWasKeptFor) {
    const std::vector<int32_t> restored{0, 1, 3};
    EXPECT_EQ(LineOrderMismatch(kLine, 6, restored), "");
    EXPECT_EQ(LineOrderMismatch(kLine, 6, {0, 1, 2, 3}), "") << "a character not on the field at the save";
    struct Case {
        LineOrder line;
        int32_t points;
        const char* why;
    };
    // The first row also has a figure at place 5, which a line of five places lacks, so it fixes
    // that the number of places is compared before the single places.
    const Case cases[] = {
        {kLine, 5, "it was kept for 6 places, the line has 5"},
        {{6, {{6, 0}}}, 6, "place 6 is not on the line"},
        {{6, {{-1, 0}}}, 6, "place -1 is not on the line"},
        {{6, {{1, 0}, {1, 3}}}, 6, "place 1 is listed twice"},
        {{6, {{1, 0}, {2, 0}}}, 6, "character 0 is listed twice"},
        {{6, {{1, 0}, {2, 4}}}, 6, "character 4 is not in the saved game"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineOrderMismatch(c.line, c.points, restored), c.why);
}

TEST(LineOrderTest, TheFileIsWrittenWholeAndReadBackAndAnythingElseIsRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holdline-line-order-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / kLineOrderFileName;
    std::string error;
    EXPECT_FALSE(ReadLineOrder(file, error)) << "missing";
    // A missing file must come with a reason, not just an empty result.
    EXPECT_NE(error, "");
    ASSERT_EQ(WriteLineOrder(file, kLine), "");
    error.clear();
    EXPECT_EQ(ReadLineOrder(file, error), kLine) << error;
    { std::ofstream(file, std::ios::trunc) << "not a line"; }
    EXPECT_FALSE(ReadLineOrder(file, error));
    EXPECT_EQ(error, "not a line order");
    { std::ofstream(file, std::ios::trunc) << std::string(kMaxLineOrderBytes + 1, '1'); }
    EXPECT_FALSE(ReadLineOrder(file, error)) << "too large";
    // The file has to go first, since a folder cannot be created under a name that a file still
    // holds.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(ReadLineOrder(file, error)) << "a folder";
    EXPECT_NE(WriteLineOrder(file, kLine), "") << "a folder is not replaced";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
