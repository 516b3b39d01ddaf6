/*
 * Checks which content the picker holds as the picked one while contents are picked, unpicked and
 * destroyed. A test raises an event on a fake content, the pool re-raises it, and the picker
 * reacts to the pool, so the contents must be in the pool before a pick can reach the picker.
 * Picking another content makes the picker unpick the old one, and that unpick comes back along
 * the same path before the new content is stored.
 */
#include "gridmap/behaviours/grid_content_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "gridmap/behaviours/grid_content_pool.h"
#include "tests/gridmap/behaviours/fake_content.h"
#include "tests/support/engine_test.h"

namespace GridMap::Behaviours {
namespace {

using gridmap_testing::FakeContent;

// A picker wired to a pool through its field list, as the scene does.
class PickerTest : public testing_support::EngineTest {
  protected:
    PickerTest() {
        engine::GameObject& o = scene().CreateObject("Board");
        // The object stays inactive until the pool reference is set, so that the picker already
        // has its pool when it is first activated.
        o.SetActive(false);
        pool = &o.AddComponent<GridContentPool>();
        picker = &o.AddComponent<GridContentPicker>();
        SetPoolOf(*picker, *pool);
        o.SetActive(true);
        a = &Content("A");
        b = &Content("B");
    }
    // Walks the picker's fields with a visitor and points each component reference it meets at q.
    // Neither the field's name nor its type test is looked at, so a second component reference in
    // the picker would receive the pool too.
    static void SetPoolOf(GridContentPicker& p, GridContentPool& q) {
        struct Setter : engine::ReferenceVisitor {
            engine::Scene* scene = nullptr;
            engine::ComponentId id;
            void Field(std::string_view, engine::ObjectRef&) override {}
            void ComponentField(std::string_view, engine::ComponentRefBase& ref,
                                engine::ComponentTypeTest) override {
                ref.Set(scene, id);
            }
            using engine::ReferenceVisitor::Field;
        } setter;
        setter.scene = &q.scene();
        setter.id = q.id();
        p.Fields(setter);
    }
    FakeContent& Content(const std::string& name) {
        FakeContent& c = scene().CreateObject(name).AddComponent<FakeContent>();
        EXPECT_TRUE(pool->TryAdd(c));
        return c;
    }
    void Pick(FakeContent& c) { c.picked.Raise(c); }

    GridContentPool* pool = nullptr;
    GridContentPicker* picker = nullptr;
    FakeContent* a = nullptr;
    FakeContent* b = nullptr;
};

TEST_F(PickerTest, PickingBUnpicksAFirst) {
    std::vector<std::string> order;
    // This listener reads the picker in the middle of the switch from a to b, which the checks
    // after Pick cannot see.
    pool->ContentUnpicked().Add([&](IGridContentBehaviour& c) {
        order.push_back("unpicked " + c.gameObject().name() + ", picked now " +
                        (picker->PickedContent() ? picker->PickedContent()->gameObject().name() : "none"));
    });
    Pick(*a);
    EXPECT_EQ(picker->PickedContent(), a);
    Pick(*b);
    EXPECT_EQ(a->unpickCalls, 1);
    EXPECT_EQ(b->unpickCalls, 0);
    EXPECT_EQ(picker->PickedContent(), b);
    EXPECT_EQ(order, (std::vector<std::string>{"unpicked A, picked now none"}))
        << "A's unpick clears the picked content before B takes its place";
}

// Without a check for the same content, the second pick would unpick a as if it were the previous
// one.
TEST_F(PickerTest, PickingThePickedContentAgainChangesNothing) {
    Pick(*a);
    Pick(*a);
    EXPECT_EQ(a->unpickCalls, 0);
    EXPECT_EQ(picker->PickedContent(), a);
}

TEST_F(PickerTest, UnpickClearsOnlyThePickedContent) {
    Pick(*a);
    // b was not the picked content, so its event must not clear a.
    b->unpicked.Raise(*b);
    EXPECT_EQ(picker->PickedContent(), a);
    a->unpicked.Raise(*a);
    EXPECT_EQ(picker->PickedContent(), nullptr);
}

TEST_F(PickerTest, DestroyedPickedContentIsForgotten) {
    Pick(*a);
    scene().Destroy(b->object());
    scene().FlushDestroyed();
    EXPECT_EQ(picker->PickedContent(), a) << "another content's death changes nothing";
    scene().Destroy(a->object());
    scene().FlushDestroyed();
    EXPECT_EQ(picker->PickedContent(), nullptr);
}

TEST_F(PickerTest, InactivePickerIgnoresPicks) {
    picker->SetEnabled(false);
    // This pick is lost for good: enabling the picker later does not bring it back, hence the
    // second Pick(*a).
    Pick(*a);
    EXPECT_EQ(picker->PickedContent(), nullptr);
    picker->SetEnabled(true);
    Pick(*a);
    Pick(*b);
    EXPECT_EQ(a->unpickCalls, 1) << "re-enabled picker hears each pick once";
}

}  // namespace
}  // namespace GridMap::Behaviours
