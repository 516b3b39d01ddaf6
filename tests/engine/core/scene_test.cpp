/*
 * Checks how a scene makes, copies, switches, finds and destroys objects. Each test builds a small
 * tree through the fixture's scene, changes it, and looks at the results through handles and
 * component pointers. Destruction takes two steps: Destroy marks an object, and the following
 * run->Frame() removes it, so the order of those calls matters in the tests that use them. The
 * small components defined here carry marks, references or hook records that show which object was
 * reached and what state it was in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

// The hit count serves as a mark: tests give targets different numbers to tell which one a search
// or a copied reference arrived at.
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

// Notes what isActiveAndEnabled says inside its own hooks.
struct Probe : Component {
    // Not owned. It points at a list in the test, which must outlive the probe's last hook. While
    // it is null nothing is recorded, so set-up steps leave no trace.
    std::vector<std::string>* seen = nullptr;
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Asks for the state at the moment the hook runs, so an entry such as "disable on" means the
    // component still counted as live inside OnDisable.
    void Note(const std::string& hook) {
        if (seen) seen->push_back(hook + (isActiveAndEnabled() ? " on" : " off"));
    }
};

using SceneTest = testing_support::EngineTest;

TEST_F(SceneTest, DestroyedObjectHandleTestsFalseAfterTheFrameWhileCopiesLive) {
    GameObject& tmpl = scene().CreateObject("zombie");
    ObjectRef a = scene().Instantiate(tmpl.ref());
    ObjectRef b = scene().Instantiate(tmpl.ref());
    Target& t = a->AddComponent<Target>();
    // A plain reference such as t cannot tell that its component has gone, so the check after the
    // frame goes through this handle.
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
    // One object was freed, and the next one made takes over its index. The old handle still tests
    // false, so a handle has to be matched on more than the index.
    EXPECT_EQ(c.id().index, a.id().index);
    EXPECT_FALSE(a);
    EXPECT_TRUE(c);
}

TEST_F(SceneTest, CopiesMadeAfterADestructionHoldOnlyTheirOwnComponentsAndChildren) {
    // A wide tree goes; the lists it leaves behind are reused by the next copies of a smaller one.
    GameObject& wide = scene().CreateObject("wide");
    // Leaves an object with five components and five children, more than the copies below have, so
    // anything left in a reused list would raise their counts.
    for (int i = 0; i < 5; ++i) {
        wide.AddComponent<Target>();
        scene().CreateObject("part", wide.ref()).AddComponent<Target>();
    }
    // One component and one child with a different component: the exact shape each copy is checked
    // for.
    GameObject& piece = scene().CreateTemplate("piece");
    piece.AddComponent<Target>();
    GameObject& touch = scene().CreateObject("touch", piece.ref());
    touch.AddComponent<Probe>();
    // The tree has to be gone before the first copy is made, hence the frame between the two.
    scene().Destroy(wide.ref());
    run->Frame();

    for (int i = 0; i < 12; ++i) {
        const ObjectRef copy = scene().Instantiate(piece.ref());
        ASSERT_EQ(copy->components().size(), 1u);
        EXPECT_NE(copy->GetComponent<Target>(), nullptr);
        ASSERT_EQ(copy->children().size(), 1u);
        GameObject* child = copy->GetChild(0).get();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->name(), "touch");
        EXPECT_EQ(child->components().size(), 1u);
        EXPECT_NE(child->GetComponent<Probe>(), nullptr);
        EXPECT_TRUE(child->children().empty());
        // Every second copy goes again, so later copies are made with freed objects and six
        // surviving copies side by side.
        if (i % 2 == 0) scene().Destroy(copy);
        run->Frame();
    }
}

// Copies share their template's name and tag rather than holding their own: a rename or a new tag
// on one is its own, and the texts outlive the template and every other holder.
TEST_F(SceneTest, CopiesShareNameAndTagUntilOneIsChangedAndKeepThemAfterTheTemplateGoes) {
    GameObject& tmpl = scene().CreateTemplate("Gold piece with a name past the short-string size");
    tmpl.SetTag("Gold");
    GameObject& touch = scene().CreateObject("GoldTouch", tmpl.ref());
    const ObjectRef a = scene().Instantiate(tmpl.ref());
    const ObjectRef b = scene().Instantiate(tmpl.ref());
    // Addresses are compared, not text: equal strings in separate storage would fail here.
    EXPECT_EQ(&a->name(), &tmpl.name()) << "one text for the template and its copies";
    EXPECT_EQ(&b->tag(), &tmpl.tag());
    EXPECT_EQ(&a->GetChild(0)->name(), &touch.name());
    EXPECT_EQ(a->GetChild(0)->tag(), "Untagged");

    b->SetName("Renamed");
    b->SetTag("Picked");
    EXPECT_EQ(b->name(), "Renamed");
    EXPECT_TRUE(b->CompareTag("Picked"));
    EXPECT_EQ(a->name(), "Gold piece with a name past the short-string size");
    EXPECT_TRUE(a->CompareTag("Gold"));
    EXPECT_EQ(tmpl.name(), "Gold piece with a name past the short-string size");
    EXPECT_TRUE(tmpl.CompareTag("Gold"));
    // An empty tag is a value of its own and does not fall back to "Untagged", the tag of an
    // object that was never given one.
    a->SetTag("");
    EXPECT_EQ(a->tag(), "");
    EXPECT_TRUE(a->CompareTag(""));

    // Takes the child touch with it. After the frame neither tmpl nor touch may be used, so the
    // checks below go through the copies.
    scene().Destroy(tmpl.ref());
    run->Frame();
    EXPECT_EQ(a->name(), "Gold piece with a name past the short-string size");
    EXPECT_EQ(a->GetChild(0)->name(), "GoldTouch");
    EXPECT_EQ(b->name(), "Renamed");
    // A copy of a copy, made after the template has gone. When a is destroyed too, c has to keep
    // the shared texts by itself.
    const ObjectRef c = scene().Instantiate(a);
    scene().Destroy(a);
    run->Frame();
    EXPECT_EQ(c->name(), "Gold piece with a name past the short-string size");
    EXPECT_EQ(c->GetChild(0)->name(), "GoldTouch");
}

TEST_F(SceneTest, CopyRedirectsInnerReferencesAndKeepsOuterOnes) {
    GameObject& wallet = scene().CreateObject("wallet");
    Target& wallet_target = wallet.AddComponent<Target>();
    GameObject& tmpl = scene().CreateTemplate("zombie");
    GameObject& bar = scene().CreateObject("bar", tmpl.ref());
    Target& bar_target = bar.AddComponent<Target>();
    Holder& h = tmpl.AddComponent<Holder>();
    // References to the template itself and to its child lie inside the tree being copied, while
    // those to the wallet lie outside. Handles, component references and a list are all filled
    // with both sorts.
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
    // A handle simply carried over would still test true, since the template's bar is alive, so
    // the child is also checked for being a different object.
    EXPECT_NE(ch->child, bar.ref());
    EXPECT_EQ(ch->own_target.get(), copy->GetChild(0)->GetComponent<Target>());
    EXPECT_EQ(ch->outside, wallet.ref());
    EXPECT_EQ(ch->outside_target.get(), &wallet_target);
    EXPECT_EQ(ch->list[0], copy);
    EXPECT_EQ(ch->list[1], wallet.ref());
    EXPECT_EQ(copy->position(), (Vec3{3, 1, 0}));
    EXPECT_TRUE(copy->activeInHierarchy()) << "copies of a template are live";
    // The template stays inactive after the copying, so the copy's live state was not simply taken
    // from it.
    EXPECT_FALSE(tmpl.activeInHierarchy());
}

// Makes a copy of another template while it wakes, as a spawner does from its Awake.
struct SpawnOnAwake : Component {
    ObjectRef spawn;
    ObjectRef made;
    void Awake() override {
        // Runs while the copy that holds this component is still being woken, so one Instantiate
        // happens inside another. An empty spawn makes nothing.
        if (spawn) made = gameObject().scene().Instantiate(spawn);
    }
    void Fields(FieldVisitor& v) override {
        v.Field("spawn", spawn);
        v.Field("made", made);
    }
};

TEST_F(SceneTest, LargeCopiesAndCopiesMadeWhileWakingRedirectTheirOwnReferences) {
    // Many objects, each pointing at the one after it and at that one's component: every reference
    // inside the tree must find its copy however many there are.
    GameObject& wallet = scene().CreateObject("wallet");
    GameObject& tmpl = scene().CreateTemplate("wave");
    constexpr int kMembers = 40;
    std::vector<GameObject*> members;
    for (int i = 0; i < kMembers; ++i) {
        GameObject& m = scene().CreateObject("member" + std::to_string(i), tmpl.ref());
        m.AddComponent<Target>().hits = i;
        members.push_back(&m);
    }
    // A second pass, because each member refers to the next one and to its Target, which must
    // exist first. The last wraps round: member 39 points at member 0.
    for (int i = 0; i < kMembers; ++i) {
        Holder& h = members[i]->AddComponent<Holder>();
        GameObject& next = *members[(i + 1) % kMembers];
        h.self = members[i]->ref();
        h.child = next.ref();
        h.own_target = next.GetComponent<Target>();
        h.outside = wallet.ref();
    }
    GameObject& bullet = scene().CreateTemplate("bullet");
    bullet.AddComponent<Holder>().self = bullet.ref();
    // One member in the middle of the forty makes a further copy while it wakes. The members on
    // both sides of it must still have their own references right.
    members[3]->AddComponent<SpawnOnAwake>().spawn = bullet.ref();

    ObjectRef copy = scene().Instantiate(tmpl.ref());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->children().size(), size_t(kMembers));
    for (int i = 0; i < kMembers; ++i) {
        ObjectRef m = copy->GetChild(i);
        ObjectRef next = copy->GetChild((i + 1) % kMembers);
        const auto* h = m->GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->self, m) << i;
        EXPECT_EQ(h->child, next) << i;
        EXPECT_EQ(h->own_target.get(), next->GetComponent<Target>()) << i;
        // The number carried by the target proves the order as well: the copy of member 3 must
        // reach a target with 4 hits, and that of member 39 one with 0.
        EXPECT_EQ(h->own_target->hits, (i + 1) % kMembers) << i;
        EXPECT_EQ(h->outside, wallet.ref()) << i;
    }
    const ObjectRef made = copy->GetChild(3)->GetComponent<SpawnOnAwake>()->made;
    ASSERT_TRUE(made);
    EXPECT_NE(made, bullet.ref());
    EXPECT_EQ(made->GetComponent<Holder>()->self, made) << "the copy made while waking is its own";
    // The bullet template is outside the copied tree, so this reference must still name the
    // template and not the copy just made from it.
    EXPECT_EQ(copy->GetChild(3)->GetComponent<SpawnOnAwake>()->spawn, bullet.ref());

    // The next copy starts from a clean slate: nothing of the last one's pairs leaks into it.
    ObjectRef small = scene().Instantiate(bullet.ref());
    EXPECT_EQ(small->GetComponent<Holder>()->self, small);
}

TEST_F(SceneTest, ParentsTranslateChildrenAndActivationFollowsTheHierarchy) {
    GameObject& parent = scene().CreateObject("p");
    GameObject& child = scene().CreateObject("c", parent.ref());
    parent.SetLocalPosition({1, 2, 0});
    child.SetLocalPosition({0.5f, 0, 0});
    // The parent's position is added to the child's local one: 1 + 0.5 = 1.5 across and 2 + 0 = 2
    // up. Setting the world position to zero works back to a local (-1, -2).
    EXPECT_EQ(child.position(), (Vec3{1.5f, 2, 0}));
    child.SetPosition({0, 0, 0});
    EXPECT_EQ(child.localPosition(), (Vec3{-1, -2, 0}));

    // Switching the parent off leaves the child's own flag alone, so the child comes back with the
    // parent without being switched on itself.
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(SceneTest, ActiveAndEnabledFollowsTheHierarchyTheComponentCopiesAndDestruction) {
    GameObject& root = scene().CreateObject("root");
    GameObject& mid = scene().CreateObject("mid", root.ref());
    GameObject& leaf = scene().CreateObject("leaf", mid.ref());
    Probe& probe = leaf.AddComponent<Probe>();
    GameObject& elsewhere = scene().CreateObject("elsewhere");
    elsewhere.SetActive(false);
    EXPECT_TRUE(probe.isActiveAndEnabled());

    struct Case {
        const char* what;
        std::function<void()> change;
        bool expected;
    };
    // The steps run in this order on the same objects, each from the state the last one left, so
    // moving or removing one changes what the later ones should give. After the third, for
    // instance, the root is on again but leaf's own switch is still off.
    const std::vector<Case> cases = {
        {"grandparent off", [&] { root.SetActive(false); }, false},
        {"own object off too", [&] { leaf.SetActive(false); }, false},
        {"grandparent on, own still off", [&] { root.SetActive(true); }, false},
        {"own object on", [&] { leaf.SetActive(true); }, true},
        {"disabled", [&] { probe.SetEnabled(false); }, false},
        {"enabled", [&] { probe.SetEnabled(true); }, true},
        {"moved under an inactive parent", [&] { mid.SetParent(elsewhere.ref()); }, false},
        {"that parent on", [&] { elsewhere.SetActive(true); }, true},
        {"moved back", [&] { mid.SetParent(root.ref()); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(probe.isActiveAndEnabled(), c.expected) << c.what;
    }

    GameObject& tmpl = scene().CreateTemplate("tmpl");
    Probe& in_template = tmpl.AddComponent<Probe>();
    EXPECT_FALSE(in_template.isActiveAndEnabled());
    ObjectRef copy = scene().Instantiate(tmpl.ref());
    EXPECT_TRUE(copy->GetComponent<Probe>()->isActiveAndEnabled());
    EXPECT_FALSE(in_template.isActiveAndEnabled());
    // The component's own switch is copied: the second copy is a live object, yet its probe stays
    // off.
    in_template.SetEnabled(false);
    ObjectRef off_copy = scene().Instantiate(tmpl.ref());
    EXPECT_FALSE(off_copy->GetComponent<Probe>()->isActiveAndEnabled());

    // Hooks see the state they are about: switching off is seen as off, except on the way out,
    // where the component is still live until it is destroyed.
    std::vector<std::string> seen;
    // Recording starts here, after all the changes above. The list is local, so the probe must be
    // destroyed by the frame below before the list goes out of scope.
    probe.seen = &seen;
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    // The probe sits on leaf, one level below, so this pair of hooks reaches it through the
    // hierarchy and not by its own switch.
    mid.SetActive(false);
    mid.SetActive(true);
    scene().Destroy(root.ref());
    EXPECT_TRUE(probe.isActiveAndEnabled());  // until the end of the frame
    run->Frame();
    // The first pair comes from SetEnabled, the second from mid, and the last two from the
    // destruction.
    EXPECT_EQ(seen, (std::vector<std::string>{"disable off", "enable on", "disable off", "enable on",
                                              "disable on", "destroy off"}));
}

TEST_F(SceneTest, FindFirstSkipsInactiveObjectsAndTemplates) {
    GameObject& tmpl = scene().CreateTemplate("t");
    tmpl.AddComponent<Target>();
    GameObject& off = scene().CreateObject("off");
    off.AddComponent<Target>().hits = 1;
    off.SetActive(false);
    // Two targets exist by now, one in a template and one on an inactive object, and neither
    // counts as found.
    EXPECT_EQ(scene().FindFirst<Target>(), nullptr);
    GameObject& on = scene().CreateObject("on");
    on.AddComponent<Target>().hits = 2;
    ASSERT_NE(scene().FindFirst<Target>(), nullptr);
    // The mark 2 shows that the active object's target was returned and not the inactive one made
    // before it.
    EXPECT_EQ(scene().FindFirst<Target>()->hits, 2);
    EXPECT_EQ(scene().FindByName("on"), on.ref());
    // An object of this name does exist. Being inactive it is passed over, and the result is an
    // empty handle.
    EXPECT_FALSE(scene().FindByName("off"));
}

}  // namespace
