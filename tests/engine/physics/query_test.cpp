/*
 * Looks up colliders by world point and by screen ray, against two overlapping boxes at different
 * depths: a zombie in front of a wider ground. For a ray, the camera turns the screen point into a
 * world position, the layer mask filters the boxes there, and the front one wins. The later tests
 * change one condition at a time, such as a disabled collider or an inactive camera, and look
 * again at what is found.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {
using namespace engine;

class QueryTest : public physics_testing::PhysicsTest {
  protected:
    QueryTest() {
        // Overlapping at (1, 1): the zombie in front on layer 3, the ground behind on layer 5.
        zombie = Make("zombie", {1, 1, -1}, true);
        zombie.object->SetLayer(3);
        // Centred on 1.4 and 3 wide, the ground spans x from -0.1 to 2.9, so x = 2.6 lies on it
        // alone and 3.0 misses it.
        ground = Make("ground", {1.4f, 1, 2}, false, {3, 1});
        ground.object->SetLayer(5);
    }
    Body zombie, ground;
};

struct RayCase {
    const char* name;
    uint32_t mask;
    const char* expected;  // object name, or "" for no hit
};

class RayThroughThePointer : public QueryTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RayThroughThePointer, PicksTheFrontMostColliderInTheAskedLayers) {
    const RayCase& c = GetParam();
    RaycastHit2D hit = Physics2D::Raycast(scene(), Screen({1, 1, 0}), c.mask);
    // A miss has no object to name and no point to compare, so these cases end here.
    if (*c.expected == '\0') {
        EXPECT_FALSE(hit) << c.name;
        return;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit.object()->name(), c.expected) << c.name;
    EXPECT_EQ(hit.point, (Vec2{1, 1})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Masks, RayThroughThePointer,
                         testing::Values(RayCase{"both layers", LayerBit(3) | LayerBit(5), "zombie"},
                                         RayCase{"every layer", kAllLayers, "zombie"},
                                         RayCase{"only the ground's", LayerBit(5), "ground"},
                                         RayCase{"only the zombie's", LayerBit(3), "zombie"},
                                         RayCase{"another layer", LayerBit(0) | LayerBit(4), ""},
                                         RayCase{"no layer", 0, ""}));

TEST_F(QueryTest, TheRayFollowsTheCamera) {
    camera->gameObject().SetPosition({10, 0, -10});
    EXPECT_FALSE(Physics2D::Raycast(scene(), Screen({1, 1, 0}) - Vec2{10 * 72, 0}, kAllLayers))
        << "the zombie's old place on screen is empty now";
    EXPECT_EQ(Physics2D::Raycast(scene(), Screen({1, 1, 0}), kAllLayers).object()->name(), "zombie");
}

TEST_F(QueryTest, OnlyLiveCollidersAreFound) {
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {2.6f, 1}), ground.collider) << "past the zombie's box";
    EXPECT_FALSE(Physics2D::OverlapPoint(scene(), {3.0f, 1})) << "past both";

    zombie.collider->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {1, 1}), ground.collider);
    zombie.collider->SetEnabled(true);
    zombie.object->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {1, 1}), ground.collider);
    zombie.object->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {1, 1}), zombie.collider);

    GameObject& tmpl = scene().CreateTemplate("template");
    // At z -5 the template would lie in front of the zombie at -1, so if it were live it would win
    // this lookup.
    tmpl.SetPosition({1, 1, -5});
    tmpl.AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {1, 1}), zombie.collider) << "templates are not in the world";

    // A destroyed object is freed at the end of a frame, so one must run before the ground behind
    // is expected.
    scene().Destroy(zombie.object->ref());
    run->Frame();
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {1, 1}), ground.collider);
}

TEST_F(QueryTest, ChildCollidersSitAtTheirWorldPosition) {
    GameObject& piece = scene().CreateObject("piece");
    piece.SetPosition({-3, -2, 0});
    GameObject& child = scene().CreateObject("check", piece.ref());
    child.SetLocalPosition({0.5f, 0, -3});
    auto& c = child.AddComponent<BoxCollider2D>();
    c.size = {0.4f, 0.4f};
    // The parent at (-3, -2) moves the child's local (0.5, 0) to (-2.5, -2). The second lookup
    // tries the local position as if it were a world one and must find nothing.
    EXPECT_EQ(Physics2D::OverlapPoint(scene(), {-2.5f, -2}), Ref<BoxCollider2D>(&c));
    EXPECT_FALSE(Physics2D::OverlapPoint(scene(), {0.5f, 0}));
}

TEST_F(QueryTest, LayersOutsideTheMaskRangeAreInNoMask) {
    // A 32-bit mask has bits for layers 0 to 31 only, so 40 and -1 match no bit and even
    // kAllLayers must miss both boxes.
    zombie.object->SetLayer(40);
    ground.object->SetLayer(-1);
    EXPECT_FALSE(Physics2D::OverlapPoint(scene(), {1, 1}, kAllLayers));
}

TEST_F(QueryTest, NoCameraNoRay) {
    camera->gameObject().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast(scene(), Screen({1, 1, 0}), kAllLayers));
}

}  // namespace
