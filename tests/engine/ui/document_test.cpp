/*
 * Tests the life of a UI document: markup is read from a string, a content file or a scene file,
 * built into a tree of elements, searched with Q and Query, edited, drawn and dropped. Files have
 * to be written before the document that names them is loaded, and what was drawn or destroyed is
 * checked after a frame has run. Broken input is judged by two things together, the tree that
 * results and the messages in the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/system/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::UITest;

// Both characters use the same child names, so the result of a lookup depends on the element it
// starts from.
constexpr const char* kPanel = R"(<UI>
  <VisualElement name="Buttons">
    <VisualElement name="Character_1">
      <Button name="ButtonCharacter" text="10"/>
      <Label name="TextDP" text="1.5"/>
    </VisualElement>
    <VisualElement name="Character_2">
      <Button name="ButtonCharacter" text="20"/>
      <Label name="TextDP" text="3"/>
    </VisualElement>
  </VisualElement>
</UI>)";

using UIDocumentTest = UITest;

TEST_F(UIDocumentTest, ElementsAreFoundByNameAndByType) {
    UIDocument& doc = Document(kPanel);
    VisualElement* root = doc.rootVisualElement();
    // Narrowing in steps is what reaches the second character's button; asking the root for
    // ButtonCharacter would give the first one, with text "10".
    VisualElement* second = root->Q("Buttons")->Q("Character_2");
    ASSERT_NE(second, nullptr);
    // The first match under the element asked, in document order.
    auto* button = second->Q<Button>("ButtonCharacter");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text, "20");
    EXPECT_EQ(root->Q<Button>()->text, "10");
    EXPECT_EQ(root->Q<Label>("TextDP")->text, "1.5");
    EXPECT_EQ(root->Q<Label>("ButtonCharacter"), nullptr) << "a name match of another type is no match";
    EXPECT_EQ(root->Q("Nothing"), nullptr);
    EXPECT_EQ(root->Query<Button>().size(), 2u);
    EXPECT_EQ(root->Q("Buttons")->childCount(), 2u);
    EXPECT_EQ(root->Q("Buttons")->ElementAt(1), second);
    EXPECT_EQ(button->typeName(), "Button");
}

TEST_F(UIDocumentTest, DocumentsAndTemplatesLoadFromTheContentFolder) {
    // Templates are named without folder or extension: "Badge" is looked up as
    // ui/resources/Badge.xml, while the document name hud.xml is taken relative to ui/.
    WriteFile("ui/resources/Badge.xml", R"(<UI>
      <Style> .badge { width: 30px; } </Style>
      <Label name="BadgeText" class="badge" text="!"/>
    </UI>)");
    WriteFile("ui/hud.xml", R"(<UI>
      <VisualElement name="Top">
        <Instance template="Badge" name="Badge1" style="height: 12px"/>
        <Instance template="Badge" name="Badge2"/>
      </VisualElement>
    </UI>)");
    GameObject& o = scene().CreateObject("HUD");
    auto& doc = o.AddComponent<UIDocument>();
    doc.Reload("hud.xml");
    VisualElement* badge2 = doc.rootVisualElement()->Q("Badge2");
    ASSERT_NE(badge2, nullptr);
    // An instance becomes an element of its own that carries the instance's name and style, with
    // the template's elements below it. That is why BadgeText is looked for under Badge2.
    EXPECT_EQ(badge2->typeName(), "TemplateContainer");
    auto* text = badge2->Q<Label>("BadgeText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->style().width, Length::Px(30)) << "the template's own sheet styles its elements";
    EXPECT_EQ(doc.rootVisualElement()->Q("Badge1")->style().height, Length::Px(12));
    EXPECT_NE(doc.rootVisualElement()->Q("Badge1")->Q("BadgeText"), text) << "each instance is its own copy";
}

TEST_F(UIDocumentTest, BrokenDocumentsAreReportedAndGiveAnEmptyTree) {
    struct Case {
        const char* file;
        const char* text;  // null: no file
        const char* log;
    };
    const Case cases[] = {
        {"missing.xml", nullptr, "UI document not found: ui/missing.xml"},
        {"bad.xml", "<UI><Label text='x'></UI>", "not readable XML"},
        {"root.xml", "<Panel/>", "the root element must be <UI>"},
        {"../outside.xml", nullptr, "not a path inside the content folder"},
    };
    for (const Case& c : cases) {
        // A null text leaves the file unwritten, which is the point of the missing file and of the
        // path that climbs out of the folder.
        if (c.text) WriteFile(std::string("ui/") + c.file, c.text);
        GameObject& o = scene().CreateObject("Doc");
        auto& doc = o.AddComponent<UIDocument>();
        doc.Reload(c.file);
        // The root exists even after a failed load, so callers can search it without a null check
        // and simply find nothing.
        EXPECT_EQ(doc.rootVisualElement()->childCount(), 0u) << c.file;
        EXPECT_TRUE(ui_testing::LogHas(c.log, LogLevel::Error)) << c.file;
    }
}

TEST_F(UIDocumentTest, UnknownTypesFailTheirSubtreeAndUnknownAttributesWarn) {
    // Four kinds of mistake in one document, to show that none of them stops the rest: D comes
    // after all the failing elements and is still built. The unknown type takes its child C with
    // it, as there is no parent to hold it.
    UIDocument& doc = Document(R"(<UI>
        <Label name="A" text="a" colour="red"/>
        <Gadget name="B"><Label name="C"/></Gadget>
        <Instance template="NoSuchTemplate"/>
        <Label name="D" text="d" style="width: banana"/>
    </UI>)");
    VisualElement* root = doc.rootVisualElement();
    EXPECT_NE(root->Q("A"), nullptr);
    EXPECT_EQ(root->Q("C"), nullptr);
    EXPECT_NE(root->Q("D"), nullptr) << "a bad style value does not drop the element";
    EXPECT_TRUE(ui_testing::LogHas("unknown element type <Gadget>", LogLevel::Error));
    EXPECT_TRUE(ui_testing::LogHas("Label has no attribute 'colour'", LogLevel::Warning));
    EXPECT_TRUE(ui_testing::LogHas("template not found: ui/resources/NoSuchTemplate.xml", LogLevel::Error));
    EXPECT_TRUE(ui_testing::LogHas("bad value 'banana' for 'width'", LogLevel::Warning));
}

// A template that holds itself once nests without end; one that holds itself twice doubles at every
// step and would fill the memory long before any depth bound. Either way the document is refused with
// one error and nothing of it stays, while the rest of the tree is untouched.
TEST_F(UIDocumentTest, ATemplateThatHoldsItselfIsRefusedWithOneError) {
    struct Case {
        const char* loop;
        const char* says;
    };
    // Fan: ten of the next at each of five steps, no loop at all, 10^5 elements.
    std::string fan = "<UI>";
    // The fan is written to Loop.xml like the other cases and nests only six templates deep, far
    // below 64, so just the element count can stop it. Its first four steps alone ask for 10 + 100
    // + 1000 + 10000 instances, which is already over the limit.
    for (int i = 0; i < 10; ++i) fan += "<Instance template=\"Fan1\"/>";
    fan += "</UI>";
    for (int step = 1; step <= 5; ++step) {
        // Steps 1 to 4 point to the next file and step 5 holds plain labels, so the chain ends.
        std::string next = "<UI>";
        for (int i = 0; i < 10; ++i)
            next += step < 5 ? "<Instance template=\"Fan" + std::to_string(step + 1) + "\"/>" : "<Label/>";
        WriteFile("ui/resources/Fan" + std::to_string(step) + ".xml", next + "</UI>");
    }
    // Here the template holds itself at two different depths, with an ordinary element in front,
    // so the refusal must also undo elements that were already built.
    const std::string twice_deep =
        "<UI><Label/><VisualElement><Instance template=\"Loop\"/><Instance template=\"Loop\"/></VisualElement>"
        "<Instance template=\"Loop\"/></UI>";
    const Case cases[] = {
        {"<UI><Instance template=\"Loop\"/></UI>", "nest deeper than 64"},
        {"<UI><Instance template=\"Loop\"/><Instance template=\"Loop\"/></UI>", "nest deeper than 64"},
        {twice_deep.c_str(), "nest deeper than 64"},
        {fan.c_str(), "builds more than 10000 elements"},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same Loop.xml. The reset makes the new text count instead of an
        // asset loaded in an earlier turn.
        engine::ui::UIAsset::ResetForTests();
        WriteFile("ui/resources/Loop.xml", c.loop);
        // Starting the capture afresh keeps the errors of earlier cases out of the count below.
        Log::StartCapture();
        UIDocument& doc = Document("<UI><Label name=\"Before\"/><Instance template=\"Loop\" name=\"Outer\"/></UI>");
        EXPECT_EQ(doc.rootVisualElement()->Q("Outer"), nullptr) << c.loop;
        // Before stands ahead of the failing instance and is fine by itself, but a refused
        // document keeps nothing, unlike one with an unknown type.
        EXPECT_EQ(doc.rootVisualElement()->Q("Before"), nullptr) << c.loop;
        EXPECT_TRUE(doc.rootVisualElement()->Children().empty()) << c.loop;
        size_t errors = 0;
        // The comparison adds 1 for an error line and 0 for others. A template that branches could
        // report once per branch, hence the exact count.
        for (const auto& line : Log::Captured()) errors += line.level == LogLevel::Error;
        EXPECT_EQ(errors, 1u) << c.loop;
        EXPECT_TRUE(ui_testing::LogHas(c.says, LogLevel::Error)) << c.loop;
    }
    // A document built after a refused one starts with the whole budget.
    UIDocument& fine = Document("<UI><Label name=\"After\"/></UI>");
    EXPECT_NE(fine.rootVisualElement()->Q("After"), nullptr);
}

TEST_F(UIDocumentTest, ACopiedObjectGetsItsOwnTree) {
    WriteFile("ui/bar.xml", "<UI><Label name=\"Value\" text=\"full\"/></UI>");
    GameObject& tmpl = scene().CreateTemplate("ZombieBar");
    auto& original = tmpl.AddComponent<UIDocument>();
    // Only the source is set, with no Reload; each copy builds its tree from the copied source
    // name.
    original.source = "bar.xml";
    original.sortingOrder = 3;

    ObjectRef a = scene().Instantiate(tmpl.ref());
    ObjectRef b = scene().Instantiate(tmpl.ref());
    auto* doc_a = a->GetComponent<UIDocument>();
    auto* doc_b = b->GetComponent<UIDocument>();
    ASSERT_TRUE(doc_a && doc_b);
    EXPECT_FLOAT_EQ(doc_b->sortingOrder, 3);
    auto* label_a = doc_a->rootVisualElement()->Q<Label>("Value");
    auto* label_b = doc_b->rootVisualElement()->Q<Label>("Value");
    ASSERT_TRUE(label_a && label_b);
    EXPECT_NE(label_a, label_b);
    // Writing to one copy shows that the trees are separate: neither the second copy nor the
    // template may change.
    label_a->text = "half";
    EXPECT_EQ(label_b->text, "full");
    EXPECT_EQ(original.rootVisualElement()->Q<Label>("Value")->text, "full");

    // A reference into a destroyed object's tree tests false; the other copy lives on.
    ElementRef<Label> ref_a = label_a, ref_b = label_b;
    scene().Destroy(a);
    // The references are checked after a frame, once the destruction has been carried out.
    run->Frame();
    EXPECT_FALSE(ref_a);
    EXPECT_EQ(ref_a.get(), nullptr);
    ASSERT_TRUE(ref_b);
    EXPECT_EQ(ref_b->text, "full");
}

TEST_F(UIDocumentTest, ASceneFileNamesItsDocument) {
    WriteFile("ui/menu.xml", "<UI><Button name=\"CloseButton\" text=\"Close\"/></UI>");
    auto result = SceneLoader::LoadJson(scene(), nlohmann::json::parse(R"({"objects": [
        {"id": "menu", "name": "Menu", "components": [
          {"type": "UIDocument", "fields": {"source": "menu.xml", "sortingOrder": 5}}]}]})"));
    ASSERT_TRUE(result.ok) << result.error;
    // Found by the id "menu" from the file, not by the object's name "Menu". The fields are
    // already applied and the tree can be searched without a Reload.
    auto* doc = result.Get<UIDocument>("menu");
    ASSERT_NE(doc, nullptr);
    EXPECT_FLOAT_EQ(doc->sortingOrder, 5);
    EXPECT_NE(doc->rootVisualElement()->Q<Button>("CloseButton"), nullptr);
}

TEST_F(UIDocumentTest, DisablingTheDocumentHidesItsTreeAndKeepsIt) {
    UIDocument& doc = Document("<UI><Label name=\"L\" text=\"hello\"/></UI>");
    // Held over the disabling and enabling below. If the tree were rebuilt, the old label would be
    // gone and this reference would test false.
    ElementRef<Label> label = doc.rootVisualElement()->Q<Label>("L");
    run->Frame();
    auto texts = [&] {
        int n = 0;
        // Counts text commands in the draw list of the last frame, so a frame must run after each
        // change before the count means anything.
        for (const auto& c : world().LastDrawList().commands) n += c.kind == DrawCommand::Kind::Text;
        return n;
    };
    EXPECT_EQ(texts(), 1);
    doc.SetEnabled(false);
    run->Frame();
    EXPECT_EQ(texts(), 0);
    EXPECT_TRUE(UISystem::ShownDocuments(scene()).empty());
    doc.SetEnabled(true);
    run->Frame();
    EXPECT_EQ(texts(), 1);
    EXPECT_TRUE(label) << "the same tree comes back";
    // Deactivating the object hides the document just as disabling the component does.
    doc.gameObject().SetActive(false);
    run->Frame();
    EXPECT_EQ(texts(), 0);
}

TEST_F(UIDocumentTest, TreeEditsKeepOneParent) {
    auto a = std::make_shared<VisualElement>();
    auto b = std::make_shared<VisualElement>();
    auto c = std::make_shared<Label>();
    a->Add(c);
    b->Add(c);  // moves
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_EQ(c->parent(), b.get());
    // b is already the parent of c, so adding it below c would close a loop of owners.
    c->Add(b);  // would make a cycle: refused
    EXPECT_EQ(c->childCount(), 0u);
    // Inserting at 0 pushes c from index 0 to 1.
    b->Insert(0, a);
    EXPECT_EQ(b->IndexOf(*a), 0);
    EXPECT_EQ(b->IndexOf(*c), 1);
    ElementRef<Label> ref = c.get();
    // Drops the test's own hold on the label, leaving b as its last owner, so that Clear really
    // frees it. The element a is still held by the test, so it survives and only loses its parent.
    c.reset();
    b->Clear();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(UIDocumentTest, EnabledInHierarchyFollowsTheAncestors) {
    UIDocument& doc = Document("<UI><VisualElement name=\"Box\"><Button name=\"B\"/></VisualElement></UI>");
    VisualElement* box = doc.rootVisualElement()->Q("Box");
    auto* button = box->Q<Button>("B");
    box->SetEnabled(false);
    // The button's own flag is untouched when its parent is disabled; only the combined state
    // changes. Enabling the box again therefore needs no repair of its children.
    EXPECT_TRUE(button->enabledSelf());
    EXPECT_FALSE(button->enabledInHierarchy());
    box->SetEnabled(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->enabledSelf());
    // The effect runs downwards only: a disabled child leaves its parent enabled.
    EXPECT_TRUE(box->enabledInHierarchy());
}

}  // namespace
