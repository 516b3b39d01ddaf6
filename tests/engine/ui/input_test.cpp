/*
 * Sends pointer input through the UI and checks who receives it: a button's click handlers, a
 * recording system that stands behind the UI, or a real collider in the scene. The UI is offered a
 * press first, and what it does not take travels on to the world. A test therefore usually checks
 * both ends, the click count and what the world saw. After building its document a test runs a
 * frame before the first click, since presses are matched against boxes that have been laid out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::UITest;

// Stands where the colliders' pointer routing stands: after the UI.
struct WorldPointer : System {
    // Phases that got past the UI, in order of arrival. Moves are left out, so an empty list means
    // that no press or release came through, even if the pointer travelled.
    std::vector<PointerPhase> seen;
    int PointerOrder() const override { return 0; }
    bool HandlePointer(World&, const PointerInput& in) override {
        if (in.phase != PointerPhase::Move) seen.push_back(in.phase);
        return true;
    }
};

// HUD fills the screen and has a visible background, yet it is no button, so it shows that a plain
// box lets presses through. Buy covers x 100 to 300 and Gems x 400 to 600, both at y 100 to 160.
constexpr const char* kScreen = R"(<UI>
  <VisualElement name="HUD" style="flex-grow: 1; background-color: #00000080">
    <Button name="Buy" text="Buy" style="position: absolute; left: 100px; top: 100px; width: 200px; height: 60px"/>
    <Label name="Gems" text="1,2k" style="position: absolute; left: 400px; top: 100px; width: 200px; height: 60px"/>
  </VisualElement>
</UI>)";

// Adds the recording system and click counters to the plain UI fixture. The base class is
// constructed first, so its world is ready when the system is added.
class UIInputTest : public UITest {
  protected:
    UIInputTest() : world_pointer(world().AddSystem<WorldPointer>()) {}

    // The document must hold a button named Buy, because the result of the lookup is dereferenced
    // directly.
    Button& Buy(UIDocument& doc) { return *doc.rootVisualElement()->Q<Button>("Buy"); }
    // Counts clicks on a button.
    int& Count(Button& b) {
        // Each counter gets an allocation of its own. The handler keeps a raw pointer and the test
        // a reference, and both stay valid when the vector grows and moves its unique_ptrs.
        counts_.push_back(std::make_unique<int>(0));
        int* n = counts_.back().get();
        b.clicked.Add([n] { ++*n; });
        return *n;
    }

    WorldPointer& world_pointer;
    // Chosen against kScreen: the first point lies inside Buy, the second inside Gems, and the
    // third touches just the HUD behind them. Moving boxes in the markup means moving these too.
    const Vec2 kOnBuy{150, 130}, kOnLabel{450, 130}, kOnEmpty{900, 500};

  private:
    // Owns the counters for the whole test, so handlers still attached to earlier documents keep a
    // valid target.
    std::vector<std::unique_ptr<int>> counts_;
};

TEST_F(UIInputTest, AClickOnAButtonRunsItsHandlersAndNeverReachesTheWorld) {
    UIDocument& doc = Document(kScreen);
    Button& buy = Buy(doc);
    int& clicks = Count(buy);
    run->Frame();
    run->Click(kOnBuy);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world_pointer.seen.empty()) << "a tap on a buy button must not tap a zombie";
}

TEST_F(UIInputTest, PressesOnPlainBoxesAndLabelsPassThrough) {
    UIDocument& doc = Document(kScreen);
    int& clicks = Count(Buy(doc));
    run->Frame();
    run->Click(kOnLabel);
    run->Click(kOnEmpty);
    EXPECT_EQ(clicks, 0);
    // Two clicks give two full pairs, so neither the label nor the HUD's background held back a
    // press or its release.
    EXPECT_EQ(world_pointer.seen, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up,
                                                             PointerPhase::Down, PointerPhase::Up}));
}

TEST_F(UIInputTest, HiddenUndisplayedAndDisabledButtonsTakeNoClick) {
    // One way of putting the button out of action, applied after the document is built and before
    // its first frame. The last field tells whether the button also stops covering what lies
    // behind it.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // document and the button as arguments.
        void (*change)(UIDocument&, Button&);
        bool press_reaches_world;
    };
    const Case cases[] = {
        {"visibility hidden", [](UIDocument&, Button& b) { b.style().visibility = Visibility::Hidden; },
         true},
        {"parent hidden",
         [](UIDocument& d, Button&) {
             // The button's own style stays untouched here: it has to take the hidden state from
             // its parent.
             d.rootVisualElement()->Q("HUD")->style().visibility = Visibility::Hidden;
         },
         true},
        {"display none", [](UIDocument&, Button& b) { b.style().display = Display::None; }, true},
        {"document disabled", [](UIDocument& d, Button&) { d.SetEnabled(false); }, true},
        {"object inactive", [](UIDocument& d, Button&) { d.gameObject().SetActive(false); }, true},
        // A greyed-out button is still part of the panel: it swallows the press but does nothing.
        {"disabled", [](UIDocument&, Button& b) { b.SetEnabled(false); }, false},
        {"parent disabled",
         [](UIDocument& d, Button&) { d.rootVisualElement()->Q("HUD")->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so phases left from the previous one must go before
        // this one is judged.
        world_pointer.seen.clear();
        UIDocument& doc = Document(kScreen);
        Button& buy = Buy(doc);
        int& clicks = Count(buy);
        c.change(doc, buy);
        run->Frame();
        run->Click(kOnBuy);
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_EQ(!world_pointer.seen.empty(), c.press_reaches_world) << c.what;
        // Each case puts a new document with a button at the same place. Left active, this one
        // could take the next case's press or cover the world behind it.
        doc.gameObject().SetActive(false);
    }
}

TEST_F(UIInputTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    UIDocument& doc = Document(R"(<UI>
      <Button name="A" style="position: absolute; left: 0; top: 0; width: 100px; height: 100px"/>
      <Button name="B" style="position: absolute; left: 200px; top: 0; width: 100px; height: 100px"/>
    </UI>)");
    auto* a = doc.rootVisualElement()->Q<Button>("A");
    auto* b = doc.rootVisualElement()->Q<Button>("B");
    int& clicks_a = Count(*a);
    int& clicks_b = Count(*b);
    run->Frame();

    run->PointerDown({50, 50});
    run->Frame();
    EXPECT_TRUE(a->pressed());
    // A covers x 0 to 100 and B x 200 to 300, so the pointer leaves the pressed button altogether
    // before it is released.
    run->PointerMove({250, 50});
    run->PointerUp({250, 50});
    run->Frame();
    EXPECT_EQ(clicks_a + clicks_b, 0) << "pressed on A, released on B";
    EXPECT_FALSE(a->pressed());

    // Disabled between press and release: no click.
    run->PointerDown({50, 50});
    run->Frame();
    a->SetEnabled(false);
    run->PointerUp({50, 50});
    run->Frame();
    EXPECT_EQ(clicks_a, 0);

    a->SetEnabled(true);
    // Clicks work normally after the two broken-off presses, which shows that neither left a
    // button stuck in a half-pressed state.
    run->Click({50, 50});
    run->Click({250, 50});
    EXPECT_EQ(clicks_a, 1);
    EXPECT_EQ(clicks_b, 1);
    // Holds for the whole test, including the release over B and the one over A while it was
    // disabled.
    EXPECT_TRUE(world_pointer.seen.empty());
}

TEST_F(UIInputTest, TheFrontMostButtonGetsThePress) {
    // Two overlapping buttons in one document, and a third on a higher document over both.
    UIDocument& low = Document(R"(<UI>
      <Button name="Under" style="position: absolute; left: 0; top: 0; width: 300px; height: 100px"/>
      <Button name="Over" style="position: absolute; left: 100px; top: 0; width: 100px; height: 100px"/>
    </UI>)");
    UIDocument& high = Document(R"(<UI>
      <Button name="Top" style="position: absolute; left: 250px; top: 0; width: 100px; height: 100px"/>
    </UI>)",
                                10);
    int& under = Count(*low.rootVisualElement()->Q<Button>("Under"));
    int& over = Count(*low.rootVisualElement()->Q<Button>("Over"));
    int& top = Count(*high.rootVisualElement()->Q<Button>("Top"));
    run->Frame();
    // x 150 lies in both Under (0 to 300) and Over (100 to 200), and the later sibling wins. x 50
    // lies in Under alone. x 280 lies in Under and in Top (250 to 350), whose document has the
    // higher order.
    run->Click({150, 50});
    run->Click({50, 50});
    run->Click({280, 50});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(top, 1);

    // Moved out of the way by a translation: the press follows what is drawn.
    high.rootVisualElement()->Q("Top")->style().translate = {0, 300};
    // The frame brings the shown box up to date with the new translation. Top then covers y 300 to
    // 400, and the same point falls through to Under for its second click.
    run->Frame();
    run->Click({280, 50});
    EXPECT_EQ(under, 2);
}

TEST_F(UIInputTest, HandlersAreAddedAndRemoved) {
    UIDocument& doc = Document(kScreen);
    Button& buy = Buy(doc);
    int calls = 0;
    // Only the address serves as the key; the value is never read.
    const int key = 0;
    buy.clicked.RemoveByKey(&key);  // removing before adding is harmless
    buy.clicked.Add([&] { ++calls; }, &key);
    // Added without a key, so the returned id is what removes this handler later. Adding 10
    // instead of 1 makes the total tell which handlers ran: 11 means both, once each.
    const ListenerId other = buy.clicked.Add([&] { calls += 10; });
    run->Frame();
    run->Click(kOnBuy);
    EXPECT_EQ(calls, 11);
    buy.clicked.Remove(other);
    buy.clicked.RemoveByKey(&key);
    run->Click(kOnBuy);
    EXPECT_EQ(calls, 11);
}

// Counts presses and completed clicks on its object's collider separately, so a press that leaks
// through the UI shows even if no click follows.
struct TapCounter : Component {
    int downs = 0, clicks = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

// The real colliders behind the UI: a zombie under the middle of the screen.
TEST_F(UITest, APressOnAButtonDoesNotReachTheColliderBehindIt) {
    GameObject& cam = scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    GameObject& zombie = scene().CreateObject("Zombie");
    // Wide enough to lie behind both the button (x 600 to 640) and the label (x 650 to 690), so
    // the results differ because of the UI element and not because a click missed the collider.
    zombie.AddComponent<BoxCollider2D>().size = {4, 4};
    auto& taps = zombie.AddComponent<TapCounter>();
    UIDocument& doc = Document(R"(<UI>
      <Button name="Buy" style="position: absolute; left: 600px; top: 340px; width: 40px; height: 40px"/>
      <Label name="Note" text="over the zombie" style="position: absolute; left: 650px; top: 340px; width: 40px; height: 40px"/>
    </UI>)");
    int bought = 0;
    doc.rootVisualElement()->Q<Button>("Buy")->clicked.Add([&] { ++bought; });
    run->Frame();

    run->Click({620, 360});
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(taps.downs, 0);
    run->Click({670, 360});
    EXPECT_EQ(taps.downs, 1) << "a label does not shield the zombie";
    EXPECT_EQ(taps.clicks, 1);
    doc.SetEnabled(false);
    // The same point as the first click. The button's count stays at 1 and the collider gets its
    // second press.
    run->Click({620, 360});
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(taps.downs, 2) << "a disabled document no longer covers anything";
}

}  // namespace
