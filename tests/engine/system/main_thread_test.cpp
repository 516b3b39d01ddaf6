/*
 * Checks the queue that carries work from any thread to the main thread. Posted tasks wait until a
 * frame or a direct Drain runs them in order on the calling thread, and Drain returns how many it
 * ran.
 */
#include "engine/system/main_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/engine_test.h"

namespace {

using engine::MainThread;

class MainThreadTest : public testing_support::EngineTest {};

TEST_F(MainThreadTest, WorkPostedFromOtherThreadsRunsInOrderAtTheNextFrame) {
    std::vector<int> order;
    std::vector<std::thread::id> ran_on;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThread::Post([&, i] {
                // Neither vector needs a lock, because the tasks run on the draining thread and
                // not on the worker that posted them.
                order.push_back(i);
                ran_on.push_back(std::this_thread::get_id());
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(MainThread::Pending(), 3u);
    run->Frame(0.016);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto& id : ran_on) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(MainThreadTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // If a drain also ran work posted during it, this task would keep it going for ever.
        MainThread::Post(again);
    };
    MainThread::Post(again);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(runs, 2);
    // Each run posts another, so one task is still queued here; it refers to locals of this test
    // and must not outlive them.
    MainThread::ResetForTests();
    EXPECT_EQ(MainThread::Drain(), 0u);
}

TEST_F(MainThreadTest, AFailingTaskIsLoggedAndTheRestStillRun) {
    bool later_ran = false;
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { later_ran = true; });
    MainThread::Drain();
    EXPECT_TRUE(later_ran);
    EXPECT_TRUE(engine::Log::Contains("Main-thread task failed: boom", engine::LogLevel::Error));
}

}  // namespace
