/*
 * Exercises event logging and the asynchronous dependency check, partly through a scripted backend
 * and partly through the one used when no backend is set. A check passes through three stages that
 * the tests keep in order: it is started, WaitForChecks lets the worker finish, and the next frame
 * of the runner delivers the continuation on the test's own thread. Outcome records what a
 * continuation saw, and FakeBackend records what reached the service. Logging tests read the
 * events back from the file in the fixture's data folder.
 */
#include "engine/system/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/system/main_thread.h"
#include "tests/engine/system/data_dir_test.h"

namespace {

using engine::Analytics;
using engine::DependencyStatus;

// A backend that answers the check with a set status and keeps the events it was given.
class FakeBackend : public engine::AnalyticsBackend {
  public:
    explicit FakeBackend(DependencyStatus answer) : answer_(answer) {}
    DependencyStatus CheckDependencies(const std::filesystem::path& folder) override {
        checked_in = folder;
        // Written on the worker without a lock, so a test reads it only after WaitForChecks has
        // returned.
        checked_on = std::this_thread::get_id();
        return answer_;
    }
    void Record(const engine::AnalyticsEvent& e) override { events.push_back(e.name); }

    std::filesystem::path checked_in;
    std::thread::id checked_on;
    std::vector<std::string> events;

  private:
    DependencyStatus answer_;
};

class AnalyticsTest : public system_test::DataDirTest {
  protected:
    // Parses every line on its own, and parse throws on incomplete JSON, so an event broken over
    // two lines fails the test. A missing log reads as empty text and gives no lines.
    std::vector<nlohmann::json> LogLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadAll(dir / "analytics.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    struct Outcome {
        int calls = 0;
        // Starts as a failure, so a continuation that never ran cannot pass for Available. Tests
        // that expect a failure must check calls first.
        DependencyStatus status = DependencyStatus::UnavailableOther;
        std::thread::id thread;
    };
    // The returned function holds a reference, so the Outcome has to outlive the task's
    // continuation or the reset that drops it.
    static std::function<void(DependencyStatus)> Into(Outcome& out) {
        return [&out](DependencyStatus s) {
            ++out.calls;
            out.status = s;
            out.thread = std::this_thread::get_id();
        };
    }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTheLocalTime) {
    engine::WallClock::SetManual({engine::WallClock::TicksOf({2024, 5, 1, 9, 30, 0, 0}), 2});
    Analytics::LogEvent("Spawn_Character_1");
    engine::WallClock::Advance(std::chrono::seconds(2));
    Analytics::LogEvent("Spawn_Character_12");
    // An unescaped newline would give the log a fourth line and leave two fragments that do not
    // parse.
    Analytics::LogEvent("odd \"name\"\nwith a newline");

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              nlohmann::json({{"time", "2024-05-01T09:30:00.0000000"}, {"name", "Spawn_Character_1"}}));
    EXPECT_EQ(lines[1],
              nlohmann::json({{"time", "2024-05-01T09:30:02.0000000"}, {"name", "Spawn_Character_12"}}));
    EXPECT_EQ(lines[2]["name"], "odd \"name\"\nwith a newline");  // one line, whatever the name holds
}

TEST_F(AnalyticsTest, EventsKeepAppendingAcrossRuns) {
    Analytics::LogEvent("first");
    Analytics::ResetForTests();  // a new run: a new client over the same folder
    Analytics::LogEvent("second");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsTest, ACheckCompletesOnAWorkerAndContinuesOnTheMainThreadInTheFrame) {
    auto fake = std::make_shared<FakeBackend>(DependencyStatus::Available);
    Analytics::SetBackend(fake);
    Outcome outcome;
    const engine::DependencyTask task = Analytics::CheckAndFixDependenciesAsync();
    // The worker may or may not have finished by now; in both cases the continuation has to wait
    // for a frame.
    task.ContinueWith(Into(outcome));

    Analytics::WaitForChecks();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), DependencyStatus::Available);
    // The backend must have been asked on another thread, or a slow check would hold up the frame.
    EXPECT_NE(fake->checked_on, std::this_thread::get_id());
    EXPECT_EQ(fake->checked_in, dir);
    EXPECT_EQ(outcome.calls, 0);  // done, but not yet on the main thread

    run->Frame(0.016);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.status, DependencyStatus::Available);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    // Further frames must not deliver the same continuation again.
    run->Frames(3);
    EXPECT_EQ(outcome.calls, 1);

    // Attached after completion: still runs, at the next frame.
    Outcome late;
    task.ContinueWith(Into(late));
    EXPECT_EQ(late.calls, 0);
    run->Frame(0.016);
    EXPECT_EQ(late.calls, 1);
    EXPECT_EQ(late.status, DependencyStatus::Available);

    // After an Available answer, events are passed on to the backend.
    Analytics::LogEvent("after");
    EXPECT_EQ(fake->events, std::vector<std::string>{"after"});
}

TEST_F(AnalyticsTest, AnUnavailableServiceReportsItsNameAndDropsEvents) {
    auto fake = std::make_shared<FakeBackend>(DependencyStatus::UnavailableOther);
    Analytics::SetBackend(fake);
    Outcome outcome;
    Analytics::CheckAndFixDependenciesAsync().ContinueWith(Into(outcome));
    Analytics::WaitForChecks();
    run->Frame(0.016);
    // Asserted before the status, because Outcome already starts as UnavailableOther and would
    // match without any call.
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_STREQ(engine::DependencyStatusName(outcome.status), "UnavailableOther");
    Analytics::LogEvent("Spawn_Character_1");
    EXPECT_TRUE(fake->events.empty());
}

TEST_F(AnalyticsTest, TheLocalCheckNeedsAFolderItCanWriteTo) {
    Outcome good, bad;
    Analytics::CheckAndFixDependenciesAsync().ContinueWith(Into(good));
    Analytics::WaitForChecks();
    run->Frame(0.016);
    EXPECT_EQ(good.status, DependencyStatus::Available);
    EXPECT_TRUE(std::filesystem::is_directory(dir));  // the check made the folder

    // The first check has already succeeded, so the client is reset before the folder is changed
    // under it.
    Analytics::ResetForTests();
    WriteAll(root / "blocker", "");
    engine::DataFolder::SetDir(root / "blocker" / "data");  // below a plain file: cannot be made
    Analytics::CheckAndFixDependenciesAsync().ContinueWith(Into(bad));
    Analytics::WaitForChecks();
    run->Frame(0.016);
    // Without this the next line would pass on the initial status alone.
    ASSERT_EQ(bad.calls, 1);
    EXPECT_NE(bad.status, DependencyStatus::Available);
}

TEST_F(AnalyticsTest, ALogThatCannotBeWrittenWarnsOnceAndDoesNotStopTheGame) {
    WriteAll(root / "blocker", "");
    // The data folder is now a plain file, so no log can be created inside it.
    engine::DataFolder::SetDir(root / "blocker");
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for anything else; two failed events must still
    // add up to 1.
    for (const auto& line : engine::Log::Captured()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnalyticsTest, TheDefaultInstanceIsOneAndTheSame) {
    EXPECT_EQ(&Analytics::DefaultInstance(), &Analytics::DefaultInstance());
    EXPECT_FALSE(Analytics::DefaultInstance().Name().empty());
}

TEST_F(AnalyticsTest, AResetDropsAContinuationThatWasNotYetDelivered) {
    Analytics::SetBackend(std::make_shared<FakeBackend>(DependencyStatus::Available));
    Outcome outcome;
    Analytics::CheckAndFixDependenciesAsync().ContinueWith(Into(outcome));
    // No frame has run since the check began, so the continuation cannot have been delivered yet.
    // Outcome is a local of this test, and a post that survived into a later test would write
    // through a dangling reference.
    engine::ResetEngineState();  // between tests: the worker is joined and its post dropped
    EXPECT_EQ(engine::MainThread::Pending(), 0u);
    run->Frame(0.016);
    EXPECT_EQ(outcome.calls, 0);
}

}  // namespace
