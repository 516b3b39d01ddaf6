/*
 * Declares a custom UI element with an integer, a float, a boolean and an enum attribute, and
 * checks how markup fills it. Registering a factory under a tag name lets the document builder
 * create the element; its traits then read each attribute from the bag, falling back to a default
 * when the text is missing or does not parse. The registry is shared, so the fixture registers the
 * type before a document is built and resets the registry afterwards.
 */
#include <gtest/gtest.h>

#include "engine/system/log.h"
#include "engine/ui/element_factory.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::UITest;

// A made-up game element with one attribute of each kind.
class Gauge : public VisualElement {
  public:
    enum class Mode { Linear, Round, Stepped };

    // These starting values differ from the attribute defaults below, so a test that finds 5, 0.5,
    // true and Linear knows that Init ran.
    int32_t segments = -1;
    float level = -1;
    bool blinking = false;
    Mode mode = Mode::Stepped;

    class Traits : public ElementTraits {
      public:
        // The base call reads what all elements share, such as the name and style. The cast holds
        // because Factory pairs these traits with Gauge and no other type.
        void Init(VisualElement& element, const AttributeBag& bag, const CreationContext& cc) const override {
            ElementTraits::Init(element, bag, cc);
            auto& g = static_cast<Gauge&>(element);
            g.segments = segments_.GetValueFromBag(bag, cc);
            g.level = level_.GetValueFromBag(bag, cc);
            g.blinking = blinking_.GetValueFromBag(bag, cc);
            g.mode = mode_.GetValueFromBag(bag, cc);
        }
        // Names listed here count as known. One left out would still be read by Init but could be
        // reported as an attribute the element does not have.
        void AttributeNames(std::vector<std::string>& out) const override {
            ElementTraits::AttributeNames(out);
            out.insert(out.end(), {segments_.name, level_.name, blinking_.name, mode_.name});
        }

      private:
        IntAttribute segments_{"segments", 5};
        FloatAttribute level_{"level", 0.5f};
        BoolAttribute blinking_{"blinking", true};
        // The names stand in the order of the enumerators, as nothing else ties a name to its
        // value. Reordering one list means reordering the other.
        EnumAttribute<Mode> mode_{"mode", Mode::Linear, {"Linear", "Round", "Stepped"}};
    };
    class Factory : public ElementFactory<Gauge, Traits> {};
};

class UICustomElementTest : public UITest {
  protected:
    UICustomElementTest() { ElementRegistry::Register("Test.Gauge", std::make_unique<Gauge::Factory>()); }
    // Takes the type out again, so that later tests do not find it registered.
    ~UICustomElementTest() override { ElementRegistry::ResetForTests(); }
};

TEST_F(UICustomElementTest, AttributesAreReadByTypeWithDefaults) {
    UIDocument& doc = Document(R"(<UI>
      <Style> Test.Gauge { height: 7px; } </Style>
      <Test.Gauge name="Plain"/>
      <Test.Gauge name="Set" segments="12" level="0.25" blinking="false" mode="Round"/>
      <Test.Gauge name="Bad" segments="12.5" level="full" blinking="yes" mode="Square"/>
    </UI>)");
    VisualElement* root = doc.rootVisualElement();
    auto* plain = root->Q<Gauge>("Plain");
    auto* set = root->Q<Gauge>("Set");
    // Each value fails its own type: 12.5 is not whole, "full" is not a number, "yes" is not a
    // boolean here and "Square" is not a listed name. The element is still created.
    auto* bad = root->Q<Gauge>("Bad");
    ASSERT_TRUE(plain && set && bad);

    EXPECT_EQ(plain->typeName(), "Test.Gauge");
    EXPECT_EQ(plain->style().height, Length::Px(7)) << "sheets select custom types by their namespaced name";
    EXPECT_EQ(plain->segments, 5);
    EXPECT_FLOAT_EQ(plain->level, 0.5f);
    EXPECT_TRUE(plain->blinking);
    EXPECT_EQ(plain->mode, Gauge::Mode::Linear);

    EXPECT_EQ(set->segments, 12);
    EXPECT_FLOAT_EQ(set->level, 0.25f);
    EXPECT_FALSE(set->blinking);
    EXPECT_EQ(set->mode, Gauge::Mode::Round);

    // Values that do not read fall back to the defaults, and say so.
    EXPECT_EQ(bad->segments, 5);
    EXPECT_FLOAT_EQ(bad->level, 0.5f);
    EXPECT_TRUE(bad->blinking);
    EXPECT_EQ(bad->mode, Gauge::Mode::Linear);
    EXPECT_TRUE(ui_testing::LogHas("segments=\"12.5\" is not a whole number", LogLevel::Warning));
    EXPECT_TRUE(ui_testing::LogHas("mode=\"Square\" is not one of Linear Round Stepped", LogLevel::Warning));
    EXPECT_FALSE(ui_testing::LogHas("has no attribute", LogLevel::Warning))
        << "declared attributes are known";
}

TEST_F(UICustomElementTest, AnUnregisteredTypeIsNotCreated) {
    // Undoes the registration made by the fixture's constructor while leaving the built-in types,
    // so the Label beside the unknown tag is still built.
    ElementRegistry::ResetForTests();
    UIDocument& doc = Document("<UI><Test.Gauge name=\"G\"/><Label name=\"L\"/></UI>");
    EXPECT_EQ(doc.rootVisualElement()->Q("G"), nullptr);
    EXPECT_NE(doc.rootVisualElement()->Q("L"), nullptr);
    EXPECT_TRUE(ui_testing::LogHas("unknown element type <Test.Gauge>", LogLevel::Error));
}

}  // namespace
