// The game binary without a window: it runs headless to the frame asked for, and a bad command line
// or scene is one line on standard error with status 2.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/window/child_process.h"

namespace {

using window_testing::RunProcess;

// The process id keeps test processes running side by side out of each other's directory. The
// constructor only works out the path; creating it is left to the binary, and remove_all accepts a
// path that was never made.
class HoldlineCli : public ::testing::Test {
  protected:
    HoldlineCli()
        : dir_(std::filesystem::temp_directory_path() / ("holdline-cli-" + std::to_string(::getpid()))) {}
    ~HoldlineCli() override { std::filesystem::remove_all(dir_); }
    window_testing::ProcessResult Run(std::vector<std::string> args) {
        // RunProcess takes the first element both as the path to start and as argv[0]. `args` is a
        // copy, so the caller's list is untouched.
        args.insert(args.begin(), HOLDLINE_BINARY);
        return RunProcess(args);
    }
    std::filesystem::path dir_;
};

TEST_F(HoldlineCli, RunsEveryDemoSceneHeadless) {
    for (const char* scene : {"main", "sprites", "scenery", "ui-gallery", "combat", "characters", "earlier-enemies"}) {
        const auto r =
            Run({"--headless", "--scene", scene, "--frames", "20", "--data-dir", (dir_ / "data").string()});
        EXPECT_EQ(r.exit_code, 0) << scene << ": " << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data"));  // made when missing
}

TEST_F(HoldlineCli, HelpListsTheOptions) {
    const auto r = Run({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("--report-zombies"), std::string::npos) << r.out;
}

TEST_F(HoldlineCli, ReportsWhereTheZombiesAreTwiceAGameSecond) {
    // Twenty seconds of a new game, played: the first purchase brings the zombies.
    const auto r = Run({"--headless", "--autoplay", "--seed", "3", "--frames", "1200", "--report-zombies",
                        "--data-dir", (dir_ / "data").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int reports = 0, seen = 0;
    double last = -1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        double seconds = -1;
        // Stops at the first malformed line, since the interval checks below need a valid time.
        ASSERT_TRUE(words >> word >> seconds) << line;
        EXPECT_EQ(word, "zombies") << line;
        // The first report has no predecessor to measure from, so it is held against the start of
        // the run instead.
        if (reports == 0) {
            EXPECT_LT(seconds, 0.1) << line;  // from the first frame
        } else {
            EXPECT_NEAR(seconds - last, 0.5, 0.02) << line;
        }
        last = seconds;
        ++reports;
        int x = -1, y = -1;
        char comma = 0;
        // Reads "x,y" pairs until one fails to parse: "zombies 12.5 640,360 700,355" adds two to
        // `seen`, and a line with no pairs is valid.
        while (words >> x >> comma >> y) {
            EXPECT_EQ(comma, ',') << line;
            EXPECT_TRUE(x >= 0 && x < 1280 && y >= 0 && y < 720) << line;
            ++seen;
        }
        // Tells a line that was used up from one that broke off: "640,?" also ends the loop, but
        // before the end of the text.
        EXPECT_TRUE(words.eof()) << line;
    }
    // 1200 frames at 60 a second are 20 seconds, and two reports a second make 40; one more or
    // less is allowed for the ends of the run.
    EXPECT_NEAR(reports, 40, 1);
    // Without a single position, the bounds checks above would pass having tested nothing.
    EXPECT_GT(seen, 0) << r.out;
}

struct BadRun {
    std::vector<std::string> args;
    const char* mentions;
};

// HoldlineCli already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HoldlineCliErrors : public HoldlineCli, public ::testing::WithParamInterface<BadRun> {};

TEST_P(HoldlineCliErrors, ExitWithStatusTwoAndOneLine) {
    std::vector<std::string> args = GetParam().args;
    args.push_back("--data-dir");
    args.push_back((dir_ / "data").string());
    const auto r = Run(args);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.err.rfind("holdline: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

// Each case expects the offending text itself back in the message, so a general complaint is not
// enough. A path in place of a scene name is refused like an unknown scene.
INSTANTIATE_TEST_SUITE_P(
    Lines, HoldlineCliErrors,
    ::testing::Values(BadRun{{"--headless", "--bogus"}, "--bogus"},
                      BadRun{{"--headless", "--scene", "no-such-scene"}, "no-such-scene"},
                      BadRun{{"--headless", "--scene", "../scenes/main"}, "../scenes/main"},
                      BadRun{{"--headless", "--frames", "none"}, "none"},
                      BadRun{{"--headless", "--content-dir", "/no/such/dir"}, "/no/such/dir"}));

}  // namespace
