/*
 * Pins down when hooks, systems, routines and timers run within a frame and over simulated time.
 * Hooks write their names to a shared log whose exact content is then compared, so a hook that
 * moves, repeats or goes missing fails the test. Time advances through the headless runner, by
 * single frames or by seconds cut into steps, and checks stand just before and just after a moment
 * when something is due. The fixtures create their objects first; a component's Start waits for
 * the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/time/system.h"
#include "engine/time/routine.h"
#include "engine/time/world.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) { g_log->push_back(s); }

// Logs each hook under its tag, and from Start also runs a routine, so that the place where
// routines resume can be seen among the hooks.
struct Recorder : Component {
    std::string tag = "r";
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void Start() override {
        Note(tag + ".Start");
        StartRoutine(EachFrame());
    }
    void FixedUpdate() override { Note(tag + ".FixedUpdate"); }
    void Update() override { Note(tag + ".Update"); }
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
    // Waits before it logs, so the frame that starts it shows no "r.routine" entry; the first
    // comes in the next frame, between Update and the systems' Animate.
    Routine EachFrame() {
        for (;;) {
            co_await NextFrame();
            Note(tag + ".routine");
        }
    }
};

struct PhaseSystem : System {
    void AfterFixedStep(World&) override { Note("system.AfterFixedStep"); }
    void Animate(World&, float) override { Note("system.Animate"); }
    void EndFrame(World&) override { Note("system.EndFrame"); }
    void Draw(World&, DrawList&) override { Note("system.Draw"); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { g_log = &log; }
    // The world is taken down before the pointer is cleared and the log destroyed, so a hook that
    // runs during the teardown still has somewhere to write.
    ~LifecycleTest() override {
        run.reset();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, OneFrameRunsInTheFixedOrder) {
    world().AddSystem<PhaseSystem>();
    GameObject& o = scene().CreateObject("o");
    o.AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << "creation wakes the component at once";
    log.clear();

    // Fixed steps are 0.02 seconds long, 50 to the second, so a frame of this length gives one
    // FixedUpdate.
    run->Frame(0.02);  // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "system.AfterFixedStep", "r.Update",
                                             "system.Animate", "r.LateUpdate", "system.EndFrame", "system.Draw"}));
    log.clear();
    // Destroy only marks the object. It goes through the whole next frame, and OnDisable and
    // OnDestroy follow LateUpdate, before the systems' EndFrame.
    scene().Destroy(o.ref());
    run->Frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "system.AfterFixedStep", "r.Update", "r.routine",
                                             "system.Animate", "r.LateUpdate", "r.OnDisable", "r.OnDestroy",
                                             "system.EndFrame", "system.Draw"}));
}

TEST_F(LifecycleTest, DeactivationPausesHooksAndReactivationDoesNotWakeTwice) {
    GameObject& o = scene().CreateObject("o");
    o.AddComponent<Recorder>();
    run->Frame();
    o.SetActive(false);
    log.clear();
    run->Frames(3);
    EXPECT_TRUE(log.empty());
    // OnEnable is called within SetActive itself, without waiting for a frame, and neither Awake
    // nor Start is repeated.
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable"}));
}

TEST(FixedStepTest, FiftyFixedStepsPerSecondWhateverTheFrameRate) {
    for (double fps : {10.0, 24.0, 30.0, 60.0, 144.0, 500.0}) {
        HeadlessRunner run;
        // Two seconds make 100 steps at any rate. The tolerance of one allows for a last step that
        // rounding leaves just short or just over.
        run.Seconds(2.0, 1.0 / fps);
        EXPECT_NEAR(static_cast<double>(run.world().FixedStepCount()), 100.0, 1.0) << fps << " fps";
    }
    HeadlessRunner slow;
    slow.Frame(5.0);  // a stall counts as a capped frame, not as 250 steps
    // Five seconds would hold 250 steps of 0.02; ten of them mean that the frame counted as 0.2
    // seconds.
    EXPECT_EQ(slow.world().FixedStepsLastFrame(), 10);
}

// --- routines and timers ---

struct Waiter : Component {
    int after_seconds = 0;
    int after_real = 0;
    bool* real_ran = nullptr;
    int spawned = 0;
    void Spawn() { ++spawned; }
    Routine WaitGame(float s) {
        co_await WaitSeconds{s};
        ++after_seconds;
    }
    // The flag is a parameter, kept in the coroutine's own frame, so it can be used after the
    // Waiter is destroyed. What it points to must outlive the wait.
    Routine WaitReal(bool* flag) {
        co_await WaitRealMs{500};
        *flag = true;  // runs even if this component is gone; touches nothing of it
    }
    Routine Outer() {
        co_await Inner();
        ++after_seconds;
    }
    Routine Inner() { co_await WaitSeconds{0.5f}; }
    // The name is taken by value because the coroutine keeps its parameters while suspended; a
    // reference to the caller's temporary string would dangle by the time it is logged.
    Routine Note(std::vector<std::string>* log, std::string name, float s) {
        co_await WaitSeconds{s};
        log->push_back(name);
    }
    Routine Relay(std::vector<std::string>* log) {
        co_await WaitSeconds{0.3f};
        log->push_back("relay");
        co_await WaitSeconds{0.1f};  // parked while a longer wait is still pending
        log->push_back("relay again");
    }
};

struct RoutineTest : testing_support::EngineTest {
    RoutineTest() {
        // InvokeRepeating names its method by a string, so the method is registered under that
        // name before the timer test uses it.
        TypeRegistry::Method<Waiter>("Spawn", &Waiter::Spawn);
        object = &scene().CreateObject("w");
        waiter = &object->AddComponent<Waiter>();
    }
    GameObject* object;
    Waiter* waiter;
};

TEST_F(RoutineTest, SecondWaitEndsWithItsComponentButARealWaitStillContinues) {
    waiter->StartRoutine(waiter->WaitGame(1.0f));
    bool real_ran = false;
    waiter->StartRoutine(waiter->WaitReal(&real_ran));
    run->Seconds(0.25);
    scene().Destroy(object->ref());
    run->Frame();
    // Destroying the owner does not remove its waits at once: both are still counted here, and the
    // game-time one is dropped during the second that follows.
    EXPECT_EQ(world().scheduler().WaitingCount(), 2u);
    run->Seconds(1.0);
    EXPECT_TRUE(real_ran);
    EXPECT_EQ(world().scheduler().WaitingCount(), 0u) << "the game-time wait was dropped with its owner";
}

TEST_F(RoutineTest, SecondsWaitResumesOnTimeAndNestedRoutinesResumeTheirCaller) {
    waiter->StartRoutine(waiter->WaitGame(1.0f));
    run->Seconds(0.9);
    EXPECT_EQ(waiter->after_seconds, 0);
    // 0.9 seconds were too early for the one-second wait; 1.05 in total is past it.
    run->Seconds(0.15);
    EXPECT_EQ(waiter->after_seconds, 1);
    waiter->StartRoutine(waiter->Outer());
    run->Seconds(0.4);
    EXPECT_EQ(waiter->after_seconds, 1);
    // Inner's half second ends between 0.4 and 0.6, and Outer continues from there to raise the
    // counter.
    run->Seconds(0.2);
    EXPECT_EQ(waiter->after_seconds, 2);
}

TEST_F(RoutineTest, WaitsParkedInAnyOrderEachResumeWhenDue) {
    std::vector<std::string> log;
    waiter->StartRoutine(waiter->Note(&log, "long", 2.0f));
    waiter->StartRoutine(waiter->Relay(&log));
    // At 0.2 seconds the relay is due at 0.3 and the long wait at 2.0. The short one added next is
    // due at 0.25 and has to overtake both.
    run->Seconds(0.2, 0.01);
    waiter->StartRoutine(waiter->Note(&log, "short", 0.05f));  // due before everything already waiting
    // Each row gives the seconds to advance and the whole log afterwards. The checks fall at about
    // 0.24, 0.26, 0.32, 0.42, 1.92 and 2.02, on both sides of the due times. The relay's second
    // wait begins when its first ends, so it is due at about 0.4.
    const std::vector<std::pair<double, std::vector<std::string>>> expected = {
        {0.04, {}},
        {0.02, {"short"}},
        {0.06, {"short", "relay"}},
        {0.1, {"short", "relay", "relay again"}},
        {1.5, {"short", "relay", "relay again"}},
        {0.1, {"short", "relay", "relay again", "long"}},
    };
    for (const auto& [seconds, after] : expected) {
        run->Seconds(seconds, 0.01);
        EXPECT_EQ(log, after) << "at " << world().time().time();
    }
}

TEST_F(RoutineTest, StopAllRoutinesEndsWaitingOnes) {
    waiter->StartRoutine(waiter->WaitGame(0.5f));
    // Stopped before a frame has run, the routine must not reach its counter even after its half
    // second has passed.
    waiter->StopAllRoutines();
    run->Seconds(1.0);
    EXPECT_EQ(waiter->after_seconds, 0);
}

TEST_F(RoutineTest, TimerFirstCallCadenceDoubleStartAndCancel) {
    // First call after 1.0 second, then one every 0.5. The checks at 0.99 and 1.01 enclose the
    // first call.
    waiter->InvokeRepeating("Spawn", 1.0f, 0.5f);
    run->Seconds(0.99, 0.01);
    EXPECT_EQ(waiter->spawned, 0);
    run->Seconds(0.02, 0.01);
    EXPECT_EQ(waiter->spawned, 1);
    run->Seconds(1.0, 0.01);  // t = 2.01: calls at 1.5 and 2.0
    EXPECT_EQ(waiter->spawned, 3);

    waiter->InvokeRepeating("Spawn", 0.0f, 0.5f);  // a second schedule beside the first
    run->Frame(0.01);
    EXPECT_EQ(waiter->spawned, 4);
    // The first schedule is due at 2.5 and the second half a second after its own first call, so
    // the count goes from 4 to 6.
    run->Seconds(0.5, 0.01);  // both schedules fire once more
    EXPECT_EQ(waiter->spawned, 6);

    // Without a name it ends both Spawn schedules.
    waiter->CancelInvoke();
    EXPECT_EQ(world().scheduler().PendingTimers(waiter->id()), 0u);
    run->Seconds(2.0);
    EXPECT_EQ(waiter->spawned, 6);
}

}  // namespace
