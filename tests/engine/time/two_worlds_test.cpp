// Two worlds alive at once, each stepping its own scene: handles, routines, timers, tweens, cameras,
// colliders, input and time all belong to the world they came from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/setup/engine_setup.h"
#include "engine/time/routine.h"
#include "engine/time/world.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

// Writes down what its own world tells it.
struct Probe : Component {
    int updates = 0;
    float walked = 0;  // the sum of deltaTime over its updates
    bool waited = false;
    int beats = 0;
    int contacts = 0;
    bool pressed = false;

    void Start() override {
        StartRoutine(Wait());
        InvokeRepeating("Beat", 0.125f, 0.125f);
    }
    void Update() override {
        ++updates;
        walked += time().deltaTime();
        pressed = pressed || input().GetMouseButton(0);
    }
    void OnTriggerEnter(const TriggerContact&) override { ++contacts; }
    void Beat() { ++beats; }
    Routine Wait() {
        co_await WaitSeconds{0.25f};
        waited = true;
    }
};

// One world with a camera and two overlapping trigger boxes at the same places in each world, so that
// the two scenes hand out the same slots and handles.
struct Side {
    std::unique_ptr<HeadlessRunner> run = std::make_unique<HeadlessRunner>();
    Camera* camera;
    Probe* probe;
    ObjectRef mover, other;

    Side() {
        AddStandardSystems(run->world());
        Scene& scene = run->scene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        GameObject& a = scene.CreateObject("mover");
        a.AddComponent<BoxCollider2D>().isTrigger = true;
        probe = &a.AddComponent<Probe>();
        GameObject& b = scene.CreateObject("other");
        b.SetPosition({0.5f, 0, 0});
        b.AddComponent<BoxCollider2D>();
        mover = &a;
        other = &b;
    }
};

class TwoWorldsTest : public testing_support::EngineTest {
  protected:
    TwoWorldsTest() { TypeRegistry::Method("Beat", &Probe::Beat); }
};

TEST_F(TwoWorldsTest, EachWorldStepsItsOwnSceneAndSeesNothingOfTheOther) {
    Side a, b;
    ASSERT_EQ(a.mover.id(), b.mover.id()) << "the same slot in each scene";
    EXPECT_NE(a.mover.get(), b.mover.get());
    EXPECT_EQ(a.mover.get(), &a.probe->gameObject());
    EXPECT_EQ(&a.probe->world(), &a.run->world());
    EXPECT_EQ(Camera::main(a.run->scene()), a.camera);
    EXPECT_EQ(Camera::main(b.run->scene()), b.camera);

    Tween::MoveTo(a.mover, {10, 0, 0}, 1.0f);
    a.run->PointerDown({640, 360});  // one frame
    // A steps half a second, B a tenth, interleaved frame by frame.
    for (int i = 0; i < 29; ++i) {
        a.run->Frame();
        if (i % 5 == 0) b.run->Frame();
    }

    EXPECT_EQ(a.probe->updates, 30);
    EXPECT_EQ(b.probe->updates, 6);
    EXPECT_NEAR(a.probe->walked, 0.5f, 1e-4);
    EXPECT_NEAR(b.probe->walked, 0.1f, 1e-4);
    EXPECT_NEAR(a.run->world().time().time(), 0.5, 1e-6);
    EXPECT_NEAR(b.probe->time().time(), 0.1, 1e-6);
    EXPECT_TRUE(a.probe->waited);
    EXPECT_FALSE(b.probe->waited) << "B's quarter second has not passed";
    EXPECT_EQ(a.probe->beats, 3) << "every 0.125 s from its first frame";
    EXPECT_EQ(b.probe->beats, 0);
    EXPECT_NEAR(a.mover->position().x, 5, 0.1) << "A's tween moves A's object";
    EXPECT_EQ(b.mover->position().x, 0) << "and nothing in B";
    EXPECT_FALSE(Tween::IsTweening(b.mover));
    EXPECT_TRUE(a.probe->pressed);
    EXPECT_FALSE(b.probe->pressed) << "A's pointer is not B's";
    EXPECT_FALSE(b.run->world().input().GetMouseButton(0));
    EXPECT_EQ(a.probe->contacts, 1);
    EXPECT_EQ(b.probe->contacts, 1) << "each box meets its own world's neighbour only";
    EXPECT_EQ(a.run->world().GetSystem<PhysicsSystem>()->colliders().size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint(b.run->scene(), {0.5f, 0}).scene(), &b.run->scene());

    // Destroying in A leaves B's object of the same handle alive; ending A leaves B running.
    a.run->scene().Destroy(a.other);
    a.run->Frame();
    EXPECT_FALSE(a.other);
    EXPECT_TRUE(b.other);
    a.run.reset();
    b.run->Seconds(0.5);
    EXPECT_TRUE(b.probe->waited);
    EXPECT_EQ(b.probe->beats, 4);
}

TEST_F(TwoWorldsTest, AReferenceCopiedIntoAComponentResolvesThroughItsOwnScene) {
    Side a, b;
    struct Holder : Component {
        ObjectRef target;
        Ref<Probe> probe;
        void Fields(FieldVisitor& v) override {
            v.Field("target", target);
            v.Field("probe", probe);
        }
    };
    TypeRegistry::Register<Holder>("Holder");
    // A template in B holds references inside itself and out to B's mover; its copy redirects the
    // inside ones to the copy and keeps the outside ones, all within B.
    GameObject& t = b.run->scene().CreateTemplate("holder");
    Holder& h = t.AddComponent<Holder>();
    h.target = &t;
    h.probe = b.probe;
    const ObjectRef copy = b.run->scene().Instantiate(&t);
    const Holder* held = copy->GetComponent<Holder>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->target, copy);
    EXPECT_EQ(held->probe.get(), b.probe);
    EXPECT_NE(held->probe.get(), a.probe) << "the same handle in A names another probe";
    EXPECT_EQ(held->probe.id(), Ref<Probe>(a.probe).id());
}

}  // namespace
