// The game binary's command line, parsed.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/holdline/options.h"

namespace {

using holdline::Options;
using holdline::ParseOptions;

TEST(HoldlineOptions, DefaultsOpenTheMainSceneInAWindowForever) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({}, o, error)) << error;
    EXPECT_EQ(o.scene, "main");
    EXPECT_FALSE(o.headless);
    // An empty optional stands for no frame limit, which keeps it distinct from any number given.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.data_dir.empty());
}

// One Options object goes through all the parses below, so values left over from an earlier
// command line would show up in the later checks.
TEST(HoldlineOptions, ReadsEveryOptionInBothSpellings) {
    Options o;
    std::string error;
    // Mixes the two spellings, value as the next argument and value after an equals sign. The
    // upper-case .PNG has to pass as well, so the check on the file's ending must ignore case.
    ASSERT_TRUE(ParseOptions({"--scene", "sprites", "--frames=30", "--screenshot", "out.PNG",
                              "--data-dir=/tmp/d", "--content-dir", "/c", "--software"},
                             o, error))
        << error;
    EXPECT_EQ(o.scene, "sprites");
    // Comparing the optional with a plain number also checks that it is set, since an empty one
    // equals no number.
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "out.PNG");
    EXPECT_EQ(o.data_dir, "/tmp/d");
    EXPECT_EQ(o.content_dir, "/c");
    EXPECT_TRUE(o.software);

    // Leaves out --scene on purpose: "sprites" from the parse above must give way to the default.
    ASSERT_TRUE(ParseOptions({"--headless", "--frames", "5", "--help"}, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.scene, "main");  // each parse starts afresh

    ASSERT_TRUE(ParseOptions({"--headless", "--autoplay", "--timeline", "run.csv", "--seed=4294967295"}, o, error))
        << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.timeline, "run.csv");
    // The largest 32-bit unsigned value, 2^32 - 1, is accepted; the refused lines below include
    // 4294967296, one more.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_FALSE(o.stop_buying_at.has_value());

    // --autoplay has to come along here, as --stop-buying-at without it is among the refused
    // lines.
    ASSERT_TRUE(ParseOptions({"--autoplay", "--stop-buying-at=900"}, o, error)) << error;
    EXPECT_EQ(o.stop_buying_at, 900);

    // --screenshot-every likewise depends on --screenshot, which names the file.
    ASSERT_TRUE(ParseOptions({"--screenshot", "shot.png", "--screenshot-every", "30"}, o, error)) << error;
    EXPECT_EQ(o.screenshot_every, 30);
    EXPECT_FALSE(o.report_zombies);

    ASSERT_TRUE(ParseOptions({"--report-zombies"}, o, error)) << error;
    EXPECT_TRUE(o.report_zombies);
    EXPECT_FALSE(o.window.has_value());

    ASSERT_TRUE(ParseOptions({"--headless", "--window=844x390"}, o, error)) << error;
    // Width comes first: 844x390 becomes the pair (844, 390).
    EXPECT_EQ(o.window, std::make_pair(844, 390));
}

// One command line that must be refused, with a piece of text its error has to contain.
struct BadLine {
    std::vector<std::string> args;
    // Matched as a substring, so the rest of the message can be reworded without breaking the
    // test. It is usually the option at fault, the bad value or the rule that was broken.
    const char* mentions;
};

class HoldlineBadOptions : public ::testing::TestWithParam<BadLine> {};

// Runs once for each BadLine in the list below. A refusal must return false, mention the expected
// text and hold no newline, so that it prints as a single line.
TEST_P(HoldlineBadOptions, AreRefusedWithOneLine) {
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(GetParam().args, o, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// The cases cover unknown words, missing or unwanted values, numbers out of range or with trailing
// letters, and options that conflict or lack their partner. For example, "12x" must not be read as
// 12, and the twenty-digit frame count must be refused rather than wrap round. A width of 100 is
// well formed but falls below the lower limit of 200, so its error states the range instead of the
// format.
INSTANTIATE_TEST_SUITE_P(
    Lines, HoldlineBadOptions,
    ::testing::Values(BadLine{{"--fullscreen"}, "--fullscreen"}, BadLine{{"scene"}, "scene"},
                      BadLine{{"--scene"}, "needs a value"}, BadLine{{"--scene="}, "needs a value"},
                      BadLine{{"--frames", "0"}, "--frames"}, BadLine{{"--frames", "-3"}, "--frames"},
                      BadLine{{"--frames", "12x"}, "12x"},
                      BadLine{{"--frames", "99999999999999999999"}, "--frames"},
                      BadLine{{"--screenshot", "out.jpg"}, ".png"}, BadLine{{"--headless=yes"}, "no value"},
                      BadLine{{"--headless", "--screenshot", "a.png"}, "--headless"},
                      BadLine{{"--seed", "-1"}, "-1"}, BadLine{{"--seed", "4294967296"}, "--seed"},
                      BadLine{{"--timeline"}, "needs a value"}, BadLine{{"--autoplay=1"}, "no value"},
                      BadLine{{"--report-zombies=yes"}, "no value"},
                      BadLine{{"--screenshot-every", "30"}, "--screenshot FILE.png"},
                      BadLine{{"--screenshot", "a.png", "--screenshot-every", "0"}, "--screenshot-every"},
                      BadLine{{"--window", "844"}, "844"}, BadLine{{"--window", "844x"}, "WIDTHxHEIGHT"},
                      BadLine{{"--window", "x390"}, "x390"}, BadLine{{"--window", "100x390"}, "200 to 8192"},
                      BadLine{{"--window", "844x390x2"}, "844x390x2"},
                      BadLine{{"--window", "99999999999x390"}, "--window"},
                      BadLine{{"--stop-buying-at", "900"}, "--autoplay"},
                      BadLine{{"--autoplay", "--stop-buying-at", "0"}, "--stop-buying-at"}));

}  // namespace
