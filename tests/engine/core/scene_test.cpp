#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

struct Target : Component {
    int32_t hits = 0;
    void Fields(FieldVisitor& v) override { v.Field("hits", hits); }
};

// Holds references inside and outside its own tree, the way a zombie points at itself and at the wallet.
struct Holder : Component {
    ObjectRef self;
    ObjectRef child;
    ObjectRef outside;
    Ref<Target> own_target;
    Ref<Target> outside_target;
    std::vector<ObjectRef> list;
    void Fields(FieldVisitor& v) override {
        v.Field("self", self);
        v.Field("child", child);
        v.Field("outside", outside);
        v.Field("own_target", own_target);
        v.Field("outside_target", outside_target);
        v.Field("list", list);
    }
};

using SceneTest = testing_support::EngineTest;

TEST_F(SceneTest, DestroyedObjectHandleTestsFalseAfterTheFrameWhileCopiesLive) {
    GameObject& tmpl = scene().CreateObject("zombie");
    ObjectRef a = scene().Instantiate(tmpl.ref());
    ObjectRef b = scene().Instantiate(tmpl.ref());
    Target& t = a->AddComponent<Target>();
    Ref<Target> tref(&t);

    scene().Destroy(a);
    EXPECT_TRUE(a) << "destruction waits for the end of the frame";
    run->Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(tref);
    EXPECT_EQ(tref.get(), nullptr);
    EXPECT_TRUE(b);

    // The freed slot is reused, but the old handle stays dead.
    ObjectRef c = scene().Instantiate(tmpl.ref());
    EXPECT_EQ(c.id().index, a.id().index);
    EXPECT_FALSE(a);
    EXPECT_TRUE(c);
}

TEST_F(SceneTest, CopyRedirectsInnerReferencesAndKeepsOuterOnes) {
    GameObject& wallet = scene().CreateObject("wallet");
    Target& wallet_target = wallet.AddComponent<Target>();
    GameObject& tmpl = scene().CreateTemplate("zombie");
    GameObject& bar = scene().CreateObject("bar", tmpl.ref());
    Target& bar_target = bar.AddComponent<Target>();
    Holder& h = tmpl.AddComponent<Holder>();
    h.self = tmpl.ref();
    h.child = bar.ref();
    h.outside = wallet.ref();
    h.own_target = &bar_target;
    h.outside_target = &wallet_target;
    h.list = {tmpl.ref(), wallet.ref()};

    ObjectRef copy = scene().Instantiate(tmpl.ref(), Vec3{3, 1, 0});
    ASSERT_TRUE(copy);
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->self, copy);
    EXPECT_EQ(ch->child, copy->GetChild(0));
    EXPECT_NE(ch->child, bar.ref());
    EXPECT_EQ(ch->own_target.get(), copy->GetChild(0)->GetComponent<Target>());
    EXPECT_EQ(ch->outside, wallet.ref());
    EXPECT_EQ(ch->outside_target.get(), &wallet_target);
    EXPECT_EQ(ch->list[0], copy);
    EXPECT_EQ(ch->list[1], wallet.ref());
    EXPECT_EQ(copy->position(), (Vec3{3, 1, 0}));
    EXPECT_TRUE(copy->activeInHierarchy()) << "copies of a template are live";
    EXPECT_FALSE(tmpl.activeInHierarchy());
}

TEST_F(SceneTest, ParentsTranslateChildrenAndActivationFollowsTheHierarchy) {
    GameObject& parent = scene().CreateObject("p");
    GameObject& child = scene().CreateObject("c", parent.ref());
    parent.SetLocalPosition({1, 2, 0});
    child.SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(child.position(), (Vec3{1.5f, 2, 0}));
    child.SetPosition({0, 0, 0});
    EXPECT_EQ(child.localPosition(), (Vec3{-1, -2, 0}));

    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(SceneTest, FindFirstSkipsInactiveObjectsAndTemplates) {
    GameObject& tmpl = scene().CreateTemplate("t");
    tmpl.AddComponent<Target>();
    GameObject& off = scene().CreateObject("off");
    off.AddComponent<Target>().hits = 1;
    off.SetActive(false);
    EXPECT_EQ(scene().FindFirst<Target>(), nullptr);
    GameObject& on = scene().CreateObject("on");
    on.AddComponent<Target>().hits = 2;
    ASSERT_NE(scene().FindFirst<Target>(), nullptr);
    EXPECT_EQ(scene().FindFirst<Target>()->hits, 2);
    EXPECT_EQ(scene().FindByName("on"), on.ref());
    EXPECT_FALSE(scene().FindByName("off"));
}

}  // namespace
