/*
 * Drives the analytics start component against a backend whose dependency answer is fixed by the
 * test, so no real service is involved. The component asks for the check when it starts, the check
 * runs on a worker, and its result comes back to the main thread in a later frame. The tests look
 * at the instance the component ends up with and at the captured error log.
 */
#include "game/presentation/analytics_inicializade.h"

#include "engine/system/analytics.h"
#include "engine/system/log.h"
#include "engine/system/main_thread.h"
#include "game/presentation/analytics_empty_start.h"
#include "tests/support/engine_test.h"

namespace game {
namespace {

class FixedStatus : public engine::AnalyticsBackend {
  public:
    explicit FixedStatus(engine::DependencyStatus status) : status_(status) {}
    engine::DependencyStatus CheckDependencies(const std::filesystem::path&) override { return status_; }
    void Record(const engine::AnalyticsEvent&) override {}

  private:
    engine::DependencyStatus status_;
};

class AnalyticsStartTest : public testing_support::EngineTest {
  protected:
    // The backend is set through a static call and would outlast the test, so it is reset here and
    // the next test does not inherit a fixed answer.
    ~AnalyticsStartTest() override { engine::Analytics::ResetForTests(); }
    AnalyticsInicializade& Start(engine::DependencyStatus status) {
        // The backend goes in before the component exists, because the first frame already starts
        // the check with whichever backend is set.
        engine::Analytics::SetBackend(std::make_shared<FixedStatus>(status));
        AnalyticsInicializade& start =
            scene().CreateObject("Analytics").AddComponent<AnalyticsInicializade>();
        run->Frame();
        engine::Analytics::WaitForChecks();  // the check has run on its worker
        run->Frame();                        // and its continuation on the main thread
        return start;
    }
    // Counts the lines instead of asking whether one is there, so a repeated message fails the
    // test too.
    static size_t UnavailableLines() {
        size_t n = 0;
        for (const auto& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Error &&
                line.text.find(AnalyticsInicializade::kUnavailableLine) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(AnalyticsStartTest, AnAvailableServiceKeepsTheDefaultInstance) {
    const AnalyticsInicializade& start = Start(engine::DependencyStatus::Available);
    EXPECT_EQ(start.app, &engine::Analytics::DefaultInstance());
    EXPECT_EQ(UnavailableLines(), 0u);
}

TEST_F(AnalyticsStartTest, AnUnavailableServiceWritesOneErrorLineAndTheGameRunsOn) {
    const AnalyticsInicializade& start = Start(engine::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(start.app, nullptr);
    EXPECT_TRUE(engine::Log::Contains("Could not resolve all analytics dependencies: UnavailableMissing",
                                      engine::LogLevel::Error));
    EXPECT_EQ(UnavailableLines(), 1u);
    // A further second of frames shows that the failed start is not reported again.
    run->Seconds(1);
    EXPECT_EQ(UnavailableLines(), 1u);
}

TEST_F(AnalyticsStartTest, TheContinuationFindsAComponentDestroyedMeanwhileGone) {
    engine::Analytics::SetBackend(std::make_shared<FixedStatus>(engine::DependencyStatus::Available));
    engine::GameObject& holder = scene().CreateObject("Analytics");
    holder.AddComponent<AnalyticsInicializade>();
    holder.AddComponent<AnalyticsEmptyStart>();
    run->Frame();
    scene().Destroy(holder.ref());
    run->Frame();
    engine::Analytics::WaitForChecks();
    run->Frame();  // runs the continuation: it must not touch the destroyed component
    // An empty queue shows that the continuation was taken off and run, not left waiting.
    EXPECT_EQ(engine::MainThread::Pending(), 0u);
}

}  // namespace
}  // namespace game
