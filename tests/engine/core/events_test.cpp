/*
 * Checks how an event treats listeners that come and go, including while it is being raised, and
 * how listeners are removed by id or by key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events.h"

namespace {
using engine::Event;

TEST(EventTest, RaisesInOrderAndSurvivesChangesDuringARaise) {
    Event<int> e;
    std::vector<std::string> calls;
    engine::ListenerId second = 0;
    e.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Remove(second);                                            // removed before its turn: skipped
        e.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });  // joins the next raise
    });
    second = e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    // The first listener's Remove now names an id already gone and has no effect. It also adds
    // another late listener, which waits its turn, so "late2" appears once.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
}

TEST(EventTest, SameKeyTwiceIsTwoListenersAndRemoveByKeyTakesOne) {
    Event<> e;
    int n = 0;
    // The address serves as the key; the value 0 plays no part.
    const int key = 0;
    e.Add([&] { ++n; }, &key);
    e.Add([&] { ++n; }, &key);
    e.Raise();
    EXPECT_EQ(n, 2);
    e.RemoveByKey(&key);
    e.Raise();
    EXPECT_EQ(n, 3);
    e.RemoveByKey(&key);
    EXPECT_FALSE(e.HasListeners());
    e.RemoveByKey(&key);  // nothing left: no effect
}

}  // namespace
