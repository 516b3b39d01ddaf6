/*
 * Checks a button whose enabled state can be declared in the UI markup and changed from code. Each
 * test loads a small document, finds the button by type and name, and compares its own flag with
 * the state it gets from its parents. Real clicks show that the flag decides whether the button's
 * handlers run.
 */
#include "game/presentation/button_that_can_be_disabled.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "game/presentation/register_presentation.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;
using namespace engine::ui;
using game::ButtonThatCanBeDisabled;

class ButtonThatCanBeDisabledTest : public testing_support::EngineTest {
  protected:
    // Registered before a document is loaded, so that the markup's tag can be turned into this
    // element type.
    ButtonThatCanBeDisabledTest() { game::RegisterPresentationTypes(); }

    VisualElement& Root(const std::string& body) {
        GameObject& o = scene().CreateObject("HUD");
        auto& doc = o.AddComponent<UIDocument>();
        doc.LoadAsset(*UIAsset::FromString("<UI>" + body + "</UI>", "button-test.xml"));
        return *doc.rootVisualElement();
    }
};

TEST_F(ButtonThatCanBeDisabledTest, DeclaredWithoutTheAttributeItIsEnabled) {
    VisualElement& root = Root(R"(<ButtonThatCanBeDisabled name="Buy" text="Buy 10"/>)");
    auto* b = root.Q<ButtonThatCanBeDisabled>("Buy");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(b->enabledInHierarchy());
    EXPECT_EQ(b->text, "Buy 10") << "the button's own attributes still apply";
    EXPECT_NE(root.Q<Button>("Buy"), nullptr) << "it is a button to code that looks for buttons";
}

TEST_F(ButtonThatCanBeDisabledTest, DeclaredDisabledItTakesNoClickUntilEnabled) {
    VisualElement& root = Root(R"(<ButtonThatCanBeDisabled name="Next" text="Next" enabled="false"
        style="position: absolute; left: 0; top: 0; width: 100px; height: 50px"/>)");
    auto* b = root.Q<ButtonThatCanBeDisabled>("Next");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(b->enabledSelf());
    int clicks = 0;
    b->clicked.Add([&] { ++clicks; });
    // The frame lays the button out before the click; (50, 25) is then the middle of its 100 x 50
    // box.
    run->Frame();
    run->Click({50, 25});
    EXPECT_EQ(clicks, 0);

    b->enabled(true);
    EXPECT_TRUE(b->enabled());
    // The same spot as before: the click now counts, so the first one was refused for the flag and
    // not for its position.
    run->Click({50, 25});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonThatCanBeDisabledTest, EnabledIsTheOwnFlagWhateverTheParentsSay) {
    VisualElement& root =
        Root(R"(<VisualElement name="Panel"><ButtonThatCanBeDisabled name="B"/></VisualElement>)");
    auto* b = root.Q<ButtonThatCanBeDisabled>("B");
    root.Q("Panel")->SetEnabled(false);
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(b->enabledInHierarchy());
    // The reverse case: with the panel on again, the button's own flag alone keeps it disabled in
    // the hierarchy.
    b->enabled(false);
    root.Q("Panel")->SetEnabled(true);
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(b->enabledInHierarchy());
}

}  // namespace
