/*
 * Checks that the pool passes on the events of the contents added to it, once per event and only
 * while it is active. Tests add fake contents, register the recording listeners, raise events on
 * the contents and compare the recorded texts in order. Comparing whole lists makes a doubled
 * subscription show up as a repeated entry and a lost one as a gap. The tests that switch the
 * pool's object off and on check that its subscriptions neither pile up nor disappear.
 */
#include "gridmap/behaviours/grid_content_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tests/gridmap/behaviours/fake_content.h"
#include "tests/support/engine_test.h"

namespace GridMap::Behaviours {
namespace {

using gridmap_testing::FakeContent;

class PoolTest : public testing_support::EngineTest {
  protected:
    FakeContent& MakeContent(const std::string& name) {
        return scene().CreateObject(name).AddComponent<FakeContent>();
    }

    // Records every pool notification as "<event> <object name>".
    void Listen(GridContentPool& pool) {
        // Builds one handler per event. The handler keeps only the pointer to the event name,
        // which is enough because the names are string literals.
        auto note = [this](const char* what) {
            return [this, what](IGridContentBehaviour& c) {
                heard.push_back(std::string(what) + " " + c.gameObject().name());
            };
        };
        pool.DraggingBegun().Add(note("begun"));
        pool.DraggingFinished().Add(note("finished"));
        pool.ContentDestroyed().Add(note("destroyed"));
        pool.ContentPicked().Add(note("picked"));
        pool.ContentUnpicked().Add(note("unpicked"));
    }
    // Destruction is left out, since that event comes from destroying the object and not from a
    // raise by hand.
    void RaiseAll(FakeContent& c) {
        c.draggingBegun.Raise(c);
        c.draggingFinished.Raise(c);
        c.picked.Raise(c);
        c.unpicked.Raise(c);
    }

    std::vector<std::string> heard;
};

TEST_F(PoolTest, ReRaisesEachNotificationWithTheSameContent) {
    GridContentPool& pool = scene().CreateObject("Pool").AddComponent<GridContentPool>();
    FakeContent& a = MakeContent("A");
    Listen(pool);
    ASSERT_TRUE(pool.TryAdd(a));
    RaiseAll(a);
    scene().Destroy(a.object());
    // The destroyed event is expected by the end of this flush, and last in the list because the
    // other four were raised before it.
    scene().FlushDestroyed();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"begun A", "finished A", "picked A", "unpicked A", "destroyed A"}));
}

TEST_F(PoolTest, SecondAddOfTheSameContentIsRefusedAndSubscribesNothingMore) {
    GridContentPool& pool = scene().CreateObject("Pool").AddComponent<GridContentPool>();
    FakeContent& a = MakeContent("A");
    Listen(pool);
    EXPECT_TRUE(pool.TryAdd(a));
    // The refusal must leave the first subscription in place, so the pick below is heard exactly
    // once: neither twice nor not at all.
    EXPECT_FALSE(pool.TryAdd(a));
    a.picked.Raise(a);
    EXPECT_EQ(heard, (std::vector<std::string>{"picked A"}));
}

TEST_F(PoolTest, ReactivationAndEarlyAddsSubscribeOnce) {
    engine::GameObject& holder = scene().CreateObject("Pool");
    holder.SetActive(false);
    GridContentPool& pool = holder.AddComponent<GridContentPool>();
    FakeContent& early = MakeContent("Early");
    // An add to an inactive pool is accepted, and the content must then be heard once the pool
    // wakes.
    ASSERT_TRUE(pool.TryAdd(early)) << "added before the pool's first activation";
    holder.SetActive(true);
    FakeContent& late = MakeContent("Late");
    ASSERT_TRUE(pool.TryAdd(late));
    // Early and late took different ways into the pool, and both have to come through this
    // off-and-on cycle with one subscription.
    holder.SetActive(false);
    holder.SetActive(true);
    Listen(pool);
    early.picked.Raise(early);
    late.picked.Raise(late);
    EXPECT_EQ(heard, (std::vector<std::string>{"picked Early", "picked Late"}));
}

TEST_F(PoolTest, InactivePoolIsDeaf) {
    engine::GameObject& holder = scene().CreateObject("Pool");
    GridContentPool& pool = holder.AddComponent<GridContentPool>();
    FakeContent& a = MakeContent("A");
    ASSERT_TRUE(pool.TryAdd(a));
    // The listeners are in place before the pool goes inactive, so the silence comes from the pool
    // and not from a missing listener.
    Listen(pool);
    holder.SetActive(false);
    RaiseAll(a);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PoolTest, DestroyedContentStaysKnownAndIsSkippedOnReactivation) {
    engine::GameObject& holder = scene().CreateObject("Pool");
    GridContentPool& pool = holder.AddComponent<GridContentPool>();
    FakeContent& a = MakeContent("A");
    FakeContent& b = MakeContent("B");
    ASSERT_TRUE(pool.TryAdd(a));
    ASSERT_TRUE(pool.TryAdd(b));
    // a was added before b, so a walk over the contents that stopped at the dead one would leave b
    // unheard.
    scene().Destroy(a.object());
    scene().FlushDestroyed();
    holder.SetActive(false);
    holder.SetActive(true);
    Listen(pool);
    b.picked.Raise(b);
    EXPECT_EQ(heard, (std::vector<std::string>{"picked B"}));
}

}  // namespace
}  // namespace GridMap::Behaviours
