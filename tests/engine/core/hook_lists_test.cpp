/*
 * Runs small scenes frame by frame and compares the order in which components were updated with
 * the order expected. Update hooks append names to a vector reached through a file-wide pointer,
 * which the fixture sets up and clears around each test. The later tests turn to lookups by type,
 * for components and for systems, and ask repeatedly so that remembered answers are checked as
 * well as first ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/time/system.h"
#include "engine/time/world.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

// Components are created by the scene and have no link to the fixture, so they reach its vector
// through this pointer. It is valid only while a HookListTest exists.
std::vector<std::string>* g_order = nullptr;

struct Ticker : Component {
    std::string name;
    void Update() override { g_order->push_back(name); }
};

// Destroys another object and flushes at once, in the middle of an update pass.
struct Flusher : Component {
    ObjectRef victim;
    void Update() override {
        g_order->push_back("flusher");
        if (victim) {
            scene().Destroy(victim);
            scene().FlushDestroyed();
        }
    }
    Scene& scene() const { return gameObject().scene(); }
};

class HookListTest : public testing_support::EngineTest {
protected:
    HookListTest() { g_order = &order; }
    // The runner belongs to the base class and would otherwise outlive order, a member of this
    // class. Resetting it first lets the components go while the vector and the pointer are still
    // valid.
    ~HookListTest() override {
        run.reset();
        g_order = nullptr;
    }
    Ticker& Make(const std::string& name) {
        Ticker& t = scene().CreateObject(name).AddComponent<Ticker>();
        t.name = name;
        return t;
    }
    std::vector<std::string> order;
};

TEST_F(HookListTest, UpdatesKeepCreationOrderAcrossDestructionAndNewComponents) {
    std::vector<ObjectRef> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) objects.push_back(Make(name).object());
    run->Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    scene().Destroy(objects[1]);
    scene().Destroy(objects[3]);
    run->Frame();  // still updated this frame: destruction takes effect at its end
    order.clear();
    // Made after b and d are gone, f must run last and not in a gap they left.
    Make("f");
    run->Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "e", "f"}));
    // The list by type holds handles, which Get turns into components, and has to follow the same
    // order as the updates: a, c, e, f.
    const auto& tickers = scene().ComponentsOfType(TypeRegistry::Of<Ticker>());
    ASSERT_EQ(tickers.size(), 4u);
    EXPECT_EQ(static_cast<Ticker*>(scene().Get(tickers[1]))->name, "c");
    EXPECT_EQ(static_cast<Ticker*>(scene().Get(tickers[3]))->name, "f");

    // A destroyed component alone (its object stays) leaves the pass too.
    order.clear();
    // objects[2] is c. Its component still updates in the first of the two frames and is missing
    // from the second, hence four names and then three.
    scene().Destroy(*objects[2]->GetComponent<Ticker>());
    run->Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "e", "f", "a", "e", "f"}));
}

// Switches itself off in its Start, as a piece that waits to be picked up does.
struct OffAtStart : Ticker {
    // Start comes before the first Update, so switching off here keeps even that first Update from
    // running.
    void Start() override { SetEnabled(false); }
};

TEST_F(HookListTest, UpdatesFollowEveryChangeOfEnabledActiveStartedAndDestroyed) {
    Ticker& t = Make("t");
    auto& off = scene().CreateObject("off").AddComponent<OffAtStart>();
    off.name = "off";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frame;
    };
    // The cases are steps of one story and each builds on the state left by the one before, so
    // their order matters. A component that is switched back on returns to its place by creation:
    // t comes before off again, although off stayed on in the meantime.
    const std::vector<Case> cases = {
        {"started; the one that switched off in Start waits", [] {}, {"t"}},
        {"disabled", [&] { t.SetEnabled(false); }, {}},
        {"enabled again, and the other one too", [&] { t.SetEnabled(true), off.SetEnabled(true); }, {"t", "off"}},
        {"its object off", [&] { t.gameObject().SetActive(false); }, {"off"}},
        {"its object on", [&] { t.gameObject().SetActive(true); }, {"t", "off"}},
        {"disabled and enabled within the frame", [&] { t.SetEnabled(false), t.SetEnabled(true); }, {"t", "off"}},
        {"destroyed: this frame still", [&] { scene().Destroy(t.object()); }, {"t", "off"}},
        {"gone", [] {}, {"off"}},
    };
    for (const Case& c : cases) {
        c.change();
        order.clear();
        run->Frame();
        EXPECT_EQ(order, c.frame) << c.what;
    }
}

TEST_F(HookListTest, AFlushDuringAnUpdatePassSkipsWhatItFreed) {
    Make("before");
    Flusher& flusher = scene().CreateObject("flusher").AddComponent<Flusher>();
    const ObjectRef victim = Make("victim").object();
    Make("after");
    run->Frame();  // starts
    order.clear();
    // Set after the first frame, so that all four have started and the victim is already part of
    // the pass when it is freed.
    flusher.victim = victim;
    run->Frame();
    EXPECT_FALSE(victim);
    // The victim stands after the flusher, so it is freed before its turn. "after" must still run
    // once, neither skipped nor repeated because the list changed under the pass.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "flusher", "after"}));
    order.clear();
    // The flusher's own reference is now empty too, so its Update skips the destroy branch.
    run->Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "flusher", "after"}));
}

// GetComponent<T> finds a T or anything derived from it, and tells types apart after learning them.
struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// Tagged is a second base and not a Component, so its part of the object normally lies at another
// address than the Circle part.
struct TaggedCircle : Circle, Tagged {};

TEST_F(HookListTest, GetComponentTellsBasesDerivedTypesAndInterfacesApart) {
    GameObject& round = scene().CreateObject("round");
    round.AddComponent<Ticker>();
    Circle& circle = round.AddComponent<Circle>();
    GameObject& boxy = scene().CreateObject("boxy");
    Square& square = boxy.AddComponent<Square>();
    GameObject& both = scene().CreateObject("both");
    TaggedCircle& tagged = both.AddComponent<TaggedCircle>();

    // Asked twice each: the second answer comes from what the types have learnt.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(round.GetComponent<Shape>(), &circle);
        EXPECT_EQ(round.GetComponent<Circle>(), &circle);
        EXPECT_EQ(round.GetComponent<Square>(), nullptr);
        EXPECT_EQ(round.GetComponent<Tagged>(), nullptr);
        // Every component is a Component, so the first one added, the Ticker, is the answer and
        // not the circle.
        EXPECT_EQ(round.GetComponent<Component>(), round.GetComponents<Component>().front());
        EXPECT_EQ(round.GetComponents<Component>().size(), 2u);
        EXPECT_EQ(boxy.GetComponent<Shape>(), &square);
        EXPECT_EQ(boxy.GetComponent<Circle>(), nullptr);
        EXPECT_EQ(both.GetComponent<Circle>(), &tagged);
        ASSERT_NE(both.GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(both.GetComponent<Tagged>()->tag, 7);
        // The pointer has to be adjusted to the Tagged part; handing back the component's own
        // address would give a wrong tag.
        EXPECT_EQ(both.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));
    }
    // A destroyed component is no longer found, and its slot's next occupant is told apart.
    scene().Destroy(circle);
    // Destruction takes effect at the end of a frame, so the lookup is tested after one has run.
    run->Frame();
    EXPECT_EQ(round.GetComponent<Shape>(), nullptr);
    Square& reused = round.AddComponent<Square>();
    EXPECT_EQ(round.GetComponent<Circle>(), nullptr);
    EXPECT_EQ(round.GetComponent<Shape>(), &reused);
}

struct MarkerSystem : System {};

TEST_F(HookListTest, GetSystemSeesASystemAddedAfterItWasFirstAskedFor) {
    // Asking before the system exists must not fix "none" as the answer for later.
    EXPECT_EQ(world().GetSystem<MarkerSystem>(), nullptr);
    MarkerSystem& added = world().AddSystem<MarkerSystem>();
    EXPECT_EQ(world().GetSystem<MarkerSystem>(), &added);
    EXPECT_EQ(world().GetSystem<System>(), world().GetSystem<System>());
}

// Answers are remembered, but never handed to another world, nor to a world made where one was.
TEST_F(HookListTest, GetSystemAnswersBelongToTheirWorld) {
    MarkerSystem& mine = world().AddSystem<MarkerSystem>();
    {
        auto other = std::make_unique<HeadlessRunner>();
        EXPECT_EQ(other->world().GetSystem<MarkerSystem>(), nullptr);
        MarkerSystem& theirs = other->world().AddSystem<MarkerSystem>();
        // Asking the two worlds in turn, twice, would expose an answer remembered for one and
        // given to the other.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(world().GetSystem<MarkerSystem>(), &mine);
            EXPECT_EQ(other->world().GetSystem<MarkerSystem>(), &theirs);
        }
        // The old world is freed before the new one is made, so the new one may get the same
        // address. An answer remembered by address alone would then return a system that no longer
        // exists.
        other.reset();
        other = std::make_unique<HeadlessRunner>();
        EXPECT_EQ(other->world().GetSystem<MarkerSystem>(), nullptr);
    }
    EXPECT_EQ(world().GetSystem<MarkerSystem>(), &mine);
}

}  // namespace
