/*
 * Places boxes in a scene, runs the physics and counts the trigger contacts each object hears.
 * Make gives an object a collider and a Heard component, Steps lets the contact step compare the
 * boxes, and Heard records each TriggerEnter with the other object and collider. The counts run on
 * through a test unless its record is cleared, so an expected 2 or 3 includes the contacts heard
 * earlier. The last tests cover the matrix of layer pairs that decides which boxes may meet at
 * all.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/setup/engine_setup.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {
using namespace engine;
using physics_testing::Heard;

class TriggerTest : public physics_testing::PhysicsTest {};

TEST_F(TriggerTest, OneEnterPerContactForBothSidesAndAgainAfterSeparation) {
    Body zombie = Make("zombie", {0, 0, 0}, /*trigger=*/true);
    Body figure = Make("figure", {5, 0, 0});
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 0);

    figure.object->SetPosition({0.6f, 0, 0});
    Steps();
    // A second run with nothing moved: a contact that was already known must not be announced
    // again.
    Steps();
    ASSERT_EQ(zombie.heard->Count("TriggerEnter"), 1) << "a lasting contact is heard once";
    ASSERT_EQ(figure.heard->Count("TriggerEnter"), 1) << "the non-trigger side hears it too";
    EXPECT_EQ(zombie.heard->contacts[0].other, ObjectRef(figure.object));
    EXPECT_EQ(zombie.heard->contacts[0].other_collider, figure.collider->id());
    EXPECT_EQ(figure.heard->contacts[0].other, ObjectRef(zombie.object));
    EXPECT_EQ(figure.heard->contacts[0].other_collider, zombie.collider->id());

    // The separation needs a run of its own. Moved away and back between two runs, the figure
    // would never be seen apart and the old contact would simply last.
    figure.object->SetPosition({3, 0, 0});
    Steps();
    figure.object->SetPosition({0.2f, 0.2f, 0});
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 2) << "touching again is a new contact";
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 2);
}

TEST_F(TriggerTest, TwoSolidBoxesAndTwoBoxesOfOneObjectMakeNoContact) {
    Body a = Make("a", {0, 0, 0});
    Body b = Make("b", {0.5f, 0, 0});
    // Object a now has a solid box and a trigger, which makes three overlapping pairs with b.
    // Solid against solid has no trigger, a's own two boxes share an object, and only the trigger
    // against b's box counts.
    auto& second = a.object->AddComponent<BoxCollider2D>();
    second.isTrigger = true;
    Steps();
    EXPECT_EQ(a.heard->Count("TriggerEnter"), 1) << "only the trigger against b";
    EXPECT_EQ(b.heard->Count("TriggerEnter"), 1);
    EXPECT_EQ(b.heard->contacts[0].other_collider, second.id());
}

TEST_F(TriggerTest, OffsetAndSizePlaceTheBox) {
    Body a = Make("a", {0, 0, 0}, true, {1, 1});
    Make("b", {2, 0, 0}, false, {1, 1});
    Steps();
    EXPECT_EQ(a.heard->Count("TriggerEnter"), 0);
    // Box a spans -0.5 to 0.5 and b spans 1.5 to 2.5. The offset moves a to 0.7 to 1.7, which
    // overlaps b. The field is written directly, so the contact step has to read it afresh.
    a.collider->offset = {1.2f, 0};
    Steps();
    EXPECT_EQ(a.heard->Count("TriggerEnter"), 1) << "the offset box reaches b";
    a.collider->offset = {};
    // Ends the first contact before the box is widened; without this run the two would never be
    // seen apart and the count would stay at 1.
    Steps();
    // Back at the centre, a width of 3.2 reaches from -1.6 to 1.6, just past b's left edge at 1.5.
    a.collider->size = {3.2f, 0.5f};
    Steps();
    EXPECT_EQ(a.heard->Count("TriggerEnter"), 2) << "the wider box reaches b";
}

// Each way a collider stops taking part ends its contact; when it returns, the touch is new.
struct Interruption {
    const char* name;
    // Plain function pointers, so the lambdas given for them can't capture; each gets both the
    // object and its collider and uses the one it needs. The second function must undo the first.
    void (*off)(GameObject& object, BoxCollider2D& collider);
    void (*on)(GameObject& object, BoxCollider2D& collider);
};

class TriggerInterruptions : public physics_testing::PhysicsTest,
                             public testing::WithParamInterface<Interruption> {};

TEST_P(TriggerInterruptions, NoContactWhileOffAndANewOneAfter) {
    const Interruption& how = GetParam();
    Body zombie = Make("zombie", {0, 0, 0}, true);
    Body figure = Make("figure", {0.5f, 0, 0});
    Steps();
    ASSERT_EQ(figure.heard->Count("TriggerEnter"), 1);

    how.off(*zombie.object, *zombie.collider);
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 1) << how.name;
    // The figure hears nothing when a contact ends, so the system's own count shows that the pair
    // is really gone.
    EXPECT_EQ(world().GetSystem<PhysicsSystem>()->ContactCount(), 0u) << how.name;

    how.on(*zombie.object, *zombie.collider);
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 2) << how.name;

    // Off and on again between two steps, without moving: still a new contact.
    how.off(*zombie.object, *zombie.collider);
    how.on(*zombie.object, *zombie.collider);
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 3) << how.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerInterruptions,
    testing::Values(Interruption{"collider disabled",
                                 [](GameObject&, BoxCollider2D& c) { c.SetEnabled(false); },
                                 [](GameObject&, BoxCollider2D& c) { c.SetEnabled(true); }},
                    Interruption{"object deactivated",
                                 [](GameObject& o, BoxCollider2D&) { o.SetActive(false); },
                                 [](GameObject& o, BoxCollider2D&) { o.SetActive(true); }}),
    [](const testing::TestParamInfo<Interruption>& p) {
        // Test names may hold only letters, digits and underscores and must differ, so the case
        // names with their spaces can't serve. The first letter tells just these two cases apart:
        // a third would need a branch of its own.
        return std::string(p.param.name[0] == 'c' ? "ColliderDisabled" : "ObjectDeactivated");
    });

TEST_F(TriggerTest, ADisabledColliderNeverTouches) {
    Body zombie = Make("zombie", {0, 0, 0}, true);
    // Switched off before the first run, so the collider has never taken part; the other tests
    // switch off one that already has.
    zombie.collider->SetEnabled(false);
    Body figure = Make("figure", {0.5f, 0, 0});
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 0);
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 0);
}

// Both sides of a contact are told in turn, the zombie first here. Its listener disables the
// figure's collider in between, so the figure's turn must check the collider again and not rely on
// the contact found earlier.
TEST_F(TriggerTest, AListenerThatSwitchesTheOtherColliderOffSilencesTheOtherSide) {
    struct SwitchOff : Component {
        void OnTriggerEnter(const TriggerContact& c) override {
            // The contact carries the collider's id, which the scene turns back into a component.
            // The cast holds because the other side here is the figure's box.
            static_cast<BoxCollider2D*>(scene().Get(c.other_collider))->SetEnabled(false);
        }
    };
    Body zombie = Make("zombie", {0, 0, 0}, true);
    Body figure = Make("figure", {0.5f, 0, 0});
    zombie.object->AddComponent<SwitchOff>();
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 1);
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 0) << "its collider was off before its turn came";
}

TEST_F(TriggerTest, DisabledComponentsDoNotHear) {
    Body zombie = Make("zombie", {0, 0, 0}, true);
    // A second listener on the same object: being disabled silences that component alone, while
    // the one from Make still hears the contact.
    auto& quiet = zombie.object->AddComponent<Heard>();
    quiet.SetEnabled(false);
    Make("figure", {0.5f, 0, 0});
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 1);
    EXPECT_EQ(quiet.Count("TriggerEnter"), 0);
}

TEST_F(TriggerTest, ACopyIsANewColliderAndATemplateTouchesNothing) {
    GameObject& tmpl = scene().CreateTemplate("zombie template");
    tmpl.AddComponent<BoxCollider2D>().isTrigger = true;
    tmpl.AddComponent<Heard>();
    Body figure = Make("figure", {0, 0, 0});
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 0) << "templates are never live";

    ObjectRef first = scene().Instantiate(tmpl.ref(), Vec3{0.3f, 0, 0});
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 1);
    // Copied from an instance that is already in contact, not from the template. At -0.3 the copy
    // overlaps both the figure at 0 and the first at 0.3, so it should start with two contacts of
    // its own.
    ObjectRef second = scene().Instantiate(first, Vec3{-0.3f, 0, 0});
    Heard* copied = second->GetComponent<Heard>();
    copied->events.clear();  // what the first one heard came along with the copy
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 2) << "the copy of a touching zombie touches anew";
    // Index 0 is the contact with the first instance; the new entry must name the copy and not its
    // source.
    EXPECT_EQ(figure.heard->contacts[1].other, second);
    EXPECT_EQ(copied->Count("TriggerEnter"), 2) << "the figure and the first copy";
}

TEST_F(TriggerTest, DestroyedCollidersLeaveNoContactBehind) {
    Body zombie = Make("zombie", {0, 0, 0}, true);
    Body figure = Make("figure", {0.5f, 0, 0});
    Steps();
    scene().Destroy(zombie.object->ref());
    Steps();
    EXPECT_EQ(world().GetSystem<PhysicsSystem>()->ContactCount(), 0u);
    // If the old pair were still remembered by slot alone, this zombie could pass for the
    // destroyed one and the figure would hear nothing new.
    Body next = Make("next zombie", {0, 0, 0}, true);  // may take the freed slot
    Steps();
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 2);
    EXPECT_EQ(figure.heard->contacts[1].other, ObjectRef(next.object));
}

TEST_F(TriggerTest, ManyTouchingBoxesEachMeetTheirNeighboursOnce) {
    // A row of triggers, each overlapping the next: n - 1 contacts, every inner box hears two.
    constexpr int kCount = 200;
    std::vector<Body> row;
    // At a spacing of 0.9 neighbours overlap, while boxes two places apart are 1.8 away and don't.
    // That leaves 199 contacts for 200 boxes, with one for each end box.
    for (int i = 0; i < kCount; ++i) row.push_back(Make("box", {i * 0.9f, 0, 0}, true));
    Steps();
    Steps();
    EXPECT_EQ(world().GetSystem<PhysicsSystem>()->ContactCount(), size_t(kCount - 1));
    EXPECT_EQ(row.front().heard->Count("TriggerEnter"), 1);
    EXPECT_EQ(row.back().heard->Count("TriggerEnter"), 1);
    for (int i = 1; i < kCount - 1; ++i) ASSERT_EQ(row[i].heard->Count("TriggerEnter"), 2) << i;
}

TEST_F(TriggerTest, CollidersSwitchedBackOnMeetInTheOrderTheyWereMade) {
    // The contact step keeps its own list of the colliders taking part: one switched on again must
    // go back to its place, so that contacts are heard in the same order as before.
    Body trigger = Make("trigger", {0, 0, 0}, true);
    std::vector<Body> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(Make("box", {0.1f * i, 0, 0}));
    Steps();
    ASSERT_EQ(trigger.heard->contacts.size(), 4u);
    std::vector<ObjectRef> first;
    for (const TriggerContact& c : trigger.heard->contacts) first.push_back(c.other);

    // Box 1 stays on, so its contact lasts and isn't heard again; the others lose theirs in the
    // next run.
    for (int i : {0, 2, 3}) boxes[i].collider->SetEnabled(false);
    Steps();
    // Switched on as 3, 2, 0: a list that merely appended them would report them in that order
    // instead of their first one.
    for (int i : {3, 2, 0}) boxes[i].collider->SetEnabled(true);  // the last made first
    trigger.heard->contacts.clear();
    Steps();
    std::vector<ObjectRef> again;
    for (const TriggerContact& c : trigger.heard->contacts) again.push_back(c.other);
    std::vector<ObjectRef> expected;
    // The expected order is taken from the first run without box 1, so the test asks for the same
    // order as before and not for a particular one.
    for (const ObjectRef& o : first)
        if (o != ObjectRef(boxes[1].object)) expected.push_back(o);
    EXPECT_EQ(again, expected);
}

TEST_F(TriggerTest, AColliderSwitchedBackOnStillBelongsToItsObject) {
    // The contact step remembers each collider's object and serial beside its place in its list:
    // both must hold after the collider leaves and returns.
    Body holder = Make("holder", {0, 0, 0});
    auto& trigger = holder.object->AddComponent<BoxCollider2D>();
    trigger.isTrigger = true;
    Body figure = Make("figure", {0.5f, 0, 0});
    Steps();
    ASSERT_EQ(holder.heard->Count("TriggerEnter"), 1) << "the trigger meets the figure, not its own box";
    ASSERT_EQ(figure.heard->Count("TriggerEnter"), 1);

    // Each round adds one contact to the first, which gives 3 on both sides.
    for (int round = 0; round < 2; ++round) {
        trigger.SetEnabled(false);
        if (round == 1) Steps();  // once with a step between, once without
        trigger.SetEnabled(true);
        Steps();
    }
    EXPECT_EQ(holder.heard->Count("TriggerEnter"), 3) << "each return is a new contact, still not with itself";
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 3);
    EXPECT_EQ(figure.heard->contacts.back().other, ObjectRef(holder.object));
    EXPECT_EQ(figure.heard->contacts.back().other_collider, trigger.id());
    EXPECT_EQ(world().GetSystem<PhysicsSystem>()->ContactCount(), 1u);
}

TEST_F(TriggerTest, CollidersOfAnotherSceneTakeNoPart) {
    Body zombie = Make("zombie", {0, 0, 0}, true);
    // These pointers lead into the other scene and are valid only until it ends, so they are read
    // inside the block.
    std::vector<Heard*> elsewhere;
    {
        Scene other;  // no world steps it
        // Both triggers overlap each other and the zombie at 0, so they would be heard at once if
        // the contact step didn't keep to its own scene.
        for (float x : {0.0f, 0.3f}) {
            GameObject& o = other.CreateObject("other");
            o.SetPosition({x, 0, 0});
            o.AddComponent<BoxCollider2D>().isTrigger = true;
            elsewhere.push_back(&o.AddComponent<Heard>());
        }
        Body figure = Make("figure", {0.5f, 0, 0});
        Steps();
        EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 1) << "the figure alone";
        EXPECT_EQ(figure.heard->Count("TriggerEnter"), 1);
        for (const Heard* h : elsewhere) EXPECT_EQ(h->Count("TriggerEnter"), 0);
        EXPECT_EQ(world().GetSystem<PhysicsSystem>()->ContactCount(), 1u);
    }
    // The other scene's colliders are gone by now. The zombie's contact with the figure must last
    // through that, since a lost and renewed one would raise the count to 2.
    Steps();
    EXPECT_EQ(zombie.heard->Count("TriggerEnter"), 1) << "the other scene's end leaves ours as it was";
}

TEST_F(TriggerTest, CollidersComeFromSceneFiles) {
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"id": "gold", "name": "Gold", "layer": 3, "position": [0, 0, 0],
         "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 0.5], "offset": [0.5, 0], "isTrigger": true}}]},
        {"id": "target", "name": "TargetForGold", "position": [1.9, 0, 0],
         "components": [{"type": "BoxCollider2D", "enabled": true, "fields": {}}]}]})");
    SceneLoadResult loaded = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto* gold = loaded.Get<BoxCollider2D>("gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->size, (Vec2{2, 0.5f}));
    EXPECT_EQ(gold->offset, (Vec2{0.5f, 0}));
    EXPECT_TRUE(gold->isTrigger);
    // The file gives the target no listener, so one is added before the first run. Gold spans -0.5
    // to 1.5 only if both fields were read: without the offset it would end at 1.0 and miss the
    // target.
    auto& heard = loaded.Object("target")->AddComponent<Heard>();
    Steps();
    ASSERT_EQ(heard.Count("TriggerEnter"), 1) << "gold reaches 1.5 with its offset; the target starts at 1.4";
    EXPECT_EQ(heard.contacts[0].other->name(), "Gold");
}

}  // namespace

namespace {
using namespace engine;

class LayerMatrixTest : public physics_testing::PhysicsTest {};

TEST_F(LayerMatrixTest, IgnoredLayerPairsMakeNoContactOthersStillDo) {
    // A crowd of zombies (layer 8) touching each other and a figure (layer 0).
    Body z1 = Make("zombie 1", {0, 0, 0}, /*trigger=*/true);
    Body z2 = Make("zombie 2", {0.3f, 0, 0}, /*trigger=*/true);
    Body figure = Make("figure", {-0.4f, 0, 0});
    z1.object->SetLayer(8);
    z2.object->SetLayer(8);
    // Set before the first run, so the two zombies never make a contact that would have to be
    // ended. All three boxes overlap, which leaves the figure with each zombie as the pairs that
    // count.
    Physics2D::IgnoreLayerCollision(scene(), 8, 8);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(scene(), 8, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(scene(), 8, 0));
    Steps();
    EXPECT_EQ(z2.heard->Count("TriggerEnter"), 1) << "only the figure";
    EXPECT_EQ(figure.heard->Count("TriggerEnter"), 2) << "both zombies";
    EXPECT_EQ(z1.heard->Count("TriggerEnter"), 1);

    // Passing false allows the pair again. Nobody moves: the zombies have overlapped all along,
    // and the next run must take that as a new contact.
    Physics2D::IgnoreLayerCollision(scene(), 8, 8, false);
    Steps();
    EXPECT_EQ(z1.heard->Count("TriggerEnter"), 2) << "the zombies meet once the pair is allowed again";
}

TEST_F(LayerMatrixTest, ASceneSetsItsWorldsMatrixAndANewWorldStartsWithAllPairs) {
    const auto doc = nlohmann::json::parse(
        R"({"objects": [{"components": [{"type": "PhysicsLayerSettings",
            "fields": {"ignoredPairs": [{"a": 8, "b": 9}, {"a": 40, "b": 1}]}}]}]})");
    SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    // Written as 8 and 9 but asked as 9 and 8, because a pair holds in both directions. Layer 8
    // still meets itself, as only the named pair is ignored.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(scene(), 9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(scene(), 8, 8));
    // The pair with layer 40 is reported and left out, yet the load succeeds and the valid pair
    // before it still counts.
    EXPECT_TRUE(Log::Contains("PhysicsLayerSettings: layers run from 0 to 31, not 40 and 1", LogLevel::Warning));
    HeadlessRunner fresh;
    AddStandardSystems(fresh.world());
    // The matrix belongs to a world, so a second one made after the load must not inherit the
    // ignored pair.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(fresh.scene(), 9, 8));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(scene(), 9, 8)) << "ours keeps what its scene said";
}

}  // namespace
