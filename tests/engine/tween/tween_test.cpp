/*
 * Drives tweens through a running engine: a test starts a move, fade or sequence, advances time by
 * frames of known length, then compares the object's state with values worked out by hand. Nothing
 * moves at the call itself; a tween reads its start and writes its first value in a later frame,
 * so the frames have to run before a check. Handles tell whether a tween is still active, KillAll
 * and IsTweening look tweens up by object, and the running count of TweenSystem shows whether
 * stopped ones were really dropped.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

// Compares axis by axis for points part way along a move, where float steps add up. Ends of moves
// are mostly compared with EXPECT_EQ instead, because a finished tween must land on its target
// exactly.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public testing_support::EngineTest {
  protected:
    // The object lives in the scene, so the returned reference is good only until the object is
    // destroyed. Tests that go on after a destroy keep an ObjectRef, which then tests false.
    GameObject& Make(Vec3 at = {}) {
        GameObject& o = scene().CreateObject("mover");
        o.SetPosition(at);
        return o;
    }
};

TEST_F(TweenTest, MoveIsHalfwayAtHalfTimeAndExactlyThereAtTheEnd) {
    GameObject& o = Make({0, 0, 0});
    TweenHandle t = Tween::MoveTo(&o, {4, 2, -1}, 1.0f);
    run->Seconds(0.5);
    // Moves run at constant speed by default: half of {4, 2, -1} after half of the second. An
    // eased move would fail here, though it would still pass the check at the end.
    ExpectNear(o.position(), {2, 1, -0.5f});
    EXPECT_TRUE(t.IsActive());
    run->Seconds(0.5);
    EXPECT_EQ(o.position(), (Vec3{4, 2, -1}));
    EXPECT_FALSE(t.IsActive());
    // A finished tween lets go of the object.
    o.SetPosition({9, 9, 9});
    run->Frames(5);
    EXPECT_EQ(o.position(), (Vec3{9, 9, 9}));
}

TEST_F(TweenTest, MoveStartsFromWhereTheObjectIsWhenItBeginsAndSetsTheWorldPosition) {
    GameObject& parent = Make({10, 0, 0});
    GameObject& child = scene().CreateObject("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    Tween::MoveTo(&child, {15, 4, 0}, 0.5f);
    child.SetLocalPosition({3, 0, 0});  // moved again before the first frame: the tween starts here
    run->Frames(15);                    // 0.25 s
    // The parent at 10 and the local 3 put the start at world x 13, so halfway to 15 is 14. A
    // start taken when MoveTo was called would be 11 and give 13.
    ExpectNear(child.position(), {14, 2, 0});
    run->Frames(15);
    ExpectNear(child.position(), {15, 4, 0});
    // The target is a world position, so the child's local x ends at 15 - 10 = 5.
    ExpectNear(child.localPosition(), {5, 4, 0});
}

TEST_F(TweenTest, ZeroDurationSnapsOnTheNextFrame) {
    GameObject& o = Make();
    Tween::MoveTo(&o, {3, 0, 0}, 0);
    // Even with no time to wait, the call leaves the object alone; the jump belongs to the next
    // frame.
    EXPECT_EQ(o.position(), (Vec3{}));
    run->Frame();
    EXPECT_EQ(o.position(), (Vec3{3, 0, 0}));
}

TEST_F(TweenTest, SequenceStepsFollowEachOtherAndTheCallbackRunsOnceAtTheEnd) {
    GameObject& o = Make();
    int calls = 0;
    Vec3 seen_at_callback;
    Tween::Sequence(&o)
        .Append(Tween::MoveTo(&o, {1, 0, 0}, 0.1f))
        .Append(Tween::MoveTo(&o, {1, 2, 0}, 0.2f))
        .AppendCallback([&] {
            ++calls;
            seen_at_callback = o.position();
        });
    run->Frames(3, 0.05);  // the second step began where the first ended: 0.05 s into it
    // 0.05 s of the 0.2 s step is a quarter, and a quarter of the way from y 0 to 2 is 0.5. The
    // first step's x is already complete.
    ExpectNear(o.position(), {1, 0.5f, 0});
    EXPECT_EQ(calls, 0);
    run->Frames(2, 0.05);  // 0.25 s: still 0.05 s to go
    EXPECT_EQ(calls, 0);
    run->Frame(0.05);
    EXPECT_EQ(calls, 1);
    // The callback sees the final position, so the last move is written before the callback runs.
    EXPECT_EQ(seen_at_callback, (Vec3{1, 2, 0}));
    run->Frames(10, 0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, IntervalsDelayTheNextStep) {
    GameObject& o = Make();
    int calls = 0;
    // A sequence made on the scene has no owning object, and one without a move has no target
    // either; only its interval decides when the callback runs.
    Tween::Sequence(scene()).AppendInterval(0.3f).AppendCallback([&] { ++calls; });
    run->Frames(5, 0.05);
    EXPECT_EQ(calls, 0);
    run->Frame(0.05);
    EXPECT_EQ(calls, 1);
    (void)o;
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfTheObjectAndNoOther) {
    GameObject& o = Make();
    GameObject& other = Make();
    auto& sprite = o.AddComponent<SpriteRenderer>();
    int calls = 0;
    Tween::MoveTo(&o, {10, 0, 0}, 1.0f);
    Tween::FadeColor(&sprite, Color{0, 0, 0, 0}, 1.0f);
    // This sequence belongs to the scene, not to the object, yet KillAll must find it through the
    // move it holds.
    Tween::Sequence(scene()).Append(Tween::MoveTo(&o, {0, 10, 0}, 2.0f)).AppendCallback([&] { ++calls; });
    TweenHandle others = Tween::MoveTo(&other, {10, 0, 0}, 1.0f);
    run->Seconds(0.25);
    EXPECT_TRUE(Tween::IsTweening(&o));

    // The lone move and the fade count one each, and the sequence with its step adds just one
    // more. The fade is found although it was started on the sprite component, not on the object.
    EXPECT_EQ(Tween::KillAll(&o), 3);
    const Vec3 stopped_at = o.position();
    const Color faded_to = sprite.color;
    run->Seconds(3);
    EXPECT_EQ(o.position(), stopped_at);
    EXPECT_EQ(sprite.color, faded_to);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Tween::IsTweening(&o));
    // The other object's tween had 0.75 s left and was given 3 s, so it ends normally at its
    // target.
    EXPECT_EQ(other.position(), (Vec3{10, 0, 0}));
    EXPECT_FALSE(others.IsActive());
    EXPECT_EQ(Tween::KillAll(&o), 0);
}

TEST_F(TweenTest, KillAllThenANewMoveEveryFixedStepKeepsOneTween) {
    // The zombies' walk restarts its tween at every fixed step.
    GameObject& o = Make({10, 0, 0});
    for (int i = 0; i < 50; ++i) {
        Tween::KillAll(&o);
        // The duration is the distance left times 0.5 s, which keeps the speed at 2 units a second
        // wherever the tween restarts. The first goes 30 units in 15 s, the next 29.96 units in
        // 14.98 s, so each frame of 0.02 s moves the object 0.04.
        Tween::MoveTo(&o, {-20, 0, 0}, (o.position().x + 20) * 0.5f);
        run->Frame(0.02);
    }
    ExpectNear(o.position(), {8, 0, 0}, 1e-3f);  // 2 units a second for 1 s
    // Without the KillAll in the loop, the unfinished tweens of earlier turns would still be
    // counted here.
    EXPECT_EQ(world().GetSystem<TweenSystem>()->RunningCount(), 1u);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilentlyWithItsSequence) {
    GameObject& o = Make();
    const ObjectRef ref = &o;
    int calls = 0;
    TweenHandle move = Tween::MoveTo(ref, {5, 0, 0}, 1.0f);
    auto sprite = Ref<SpriteRenderer>(&o.AddComponent<SpriteRenderer>());
    TweenHandle fade = Tween::FadeColor(sprite, Color{1, 0, 0, 1}, 1.0f);
    // The scene outlives the object, so this sequence can stop only because the target of its step
    // is gone. Its callback must not run as if the step had finished.
    Tween::Sequence(scene()).Append(Tween::MoveTo(ref, {0, 5, 0}, 1.0f)).AppendCallback([&] { ++calls; });
    run->Seconds(0.2);
    scene().Destroy(ref);
    run->Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    run->Seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world().GetSystem<TweenSystem>()->RunningCount(), 0u);
    // Tweening what is gone is a no-op, not a crash.
    EXPECT_FALSE(Tween::MoveTo(ref, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(Tween::FadeColor(sprite, Color{}, 1.0f).IsActive());
    EXPECT_EQ(Tween::KillAll(ref), 0);
}

TEST_F(TweenTest, AnOwnedSequenceStopsWithItsOwner) {
    GameObject& owner = Make();
    int calls = 0;
    // An interval has no target, so the owner is the only thing that can stop this sequence early.
    Tween::Sequence(&owner).AppendInterval(0.5f).AppendCallback([&] { ++calls; });
    run->Seconds(0.2);
    scene().Destroy(&owner);
    run->Seconds(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, FadeReachesItsColourWithTheDefaultOutQuadEasing) {
    GameObject& o = Make();
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.color = Color{1, 1, 1, 1};
    const Color target = Color::FromRgba8(166, 50, 50);
    Tween::FadeColor(&sprite, target, 0.5f);
    run->Seconds(0.25);
    // Out-quad is three quarters of the way at half time.
    EXPECT_NEAR(sprite.color.r, 1 + (target.r - 1) * 0.75f, 1e-4);
    EXPECT_NEAR(sprite.color.g, 1 + (target.g - 1) * 0.75f, 1e-4);
    // Alpha stays at 1 halfway through, which shows that a colour made from three channels is
    // opaque.
    EXPECT_FLOAT_EQ(sprite.color.a, 1);
    run->Seconds(0.25);
    EXPECT_EQ(sprite.color, target);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnSequenceAndStartNewTweens) {
    GameObject& o = Make();
    int after = 0;
    TweenHandle next;
    Tween::Sequence(&o)
        .AppendCallback([&] {
            Tween::KillAll(&o);  // kills this very sequence
            // The new move has to be started after KillAll, which would otherwise stop it along
            // with the sequence.
            next = Tween::MoveTo(&o, {2, 0, 0}, 0.1f);
        })
        .AppendCallback([&] { ++after; });
    run->Frame(0.05);
    // Both callbacks are due in this same frame. The second stays unrun because the kill takes
    // effect at once, even while the sequence is being stepped.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(o.position(), (Vec3{}));  // the new tween starts with the next frame
    run->Frames(2, 0.05);
    EXPECT_EQ(o.position(), (Vec3{2, 0, 0}));
    EXPECT_EQ(after, 0);
}

TEST_F(TweenTest, OnCompleteRunsAtTheEndButNotWhenKilled) {
    GameObject& o = Make();
    int finished = 0, killed = 0;
    Tween::MoveTo(&o, {1, 0, 0}, 0.1f).OnComplete([&] { ++finished; });
    TweenHandle k = Tween::MoveTo(&Make(), {1, 0, 0}, 0.1f);
    k.OnComplete([&] { ++killed; });
    run->Frame(0.05);
    // Killed at 0.05 s of 0.1 s; the four frames that follow go well past the time at which it
    // would have finished.
    k.Kill();
    run->Frames(4, 0.05);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(killed, 0);
}

TEST_F(TweenTest, AStepBelongsToOneSequenceOnly) {
    GameObject& o = Make();
    TweenHandle move = Tween::MoveTo(&o, {1, 0, 0}, 0.1f);
    TweenSequence first = Tween::Sequence(scene());
    // Appending hands the move over to this sequence, so the second Append below is refused with a
    // warning and leaves the step where it is.
    first.Append(move);
    Tween::Sequence(scene()).Append(move);
    EXPECT_TRUE(
        Log::Contains("Tween: a sequence step must be a tween of no other sequence", LogLevel::Warning));
    // A sequence cannot be its own step. If this were accepted it would wait for itself, and the
    // check that it has ended would fail.
    first.Append(first);
    run->Frames(4, 0.05);
    EXPECT_EQ(o.position(), (Vec3{1, 0, 0}));  // ran once, inside the first sequence
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, ASequenceMovingAnotherObjectStopsWithWhicheverGoesFirst) {
    // The owner goes mid-move, or the moved object does: either way the move and the callback stop.
    for (const bool destroy_owner : {true, false}) {
        GameObject& owner = Make();
        GameObject& mover = Make();
        // The refs are taken while both objects live, since the plain references cannot be used
        // once their object is destroyed.
        const ObjectRef owner_ref = &owner, mover_ref = &mover;
        int calls = 0;
        Tween::Sequence(owner_ref).Append(Tween::MoveTo(mover_ref, {10, 0, 0}, 1.0f)).AppendCallback([&] {
            ++calls;
        });
        run->Seconds(0.3);
        // At 0.3 s the move is near x = 3, so it is clearly under way when one of the two goes.
        EXPECT_GT(mover.position().x, 2.0f);
        scene().Destroy(destroy_owner ? owner_ref : mover_ref);
        run->Frame();
        // When the mover was the one destroyed there is no position to read, and the comparison
        // further down is skipped as well.
        const Vec3 stopped_at = mover_ref ? mover_ref->position() : Vec3{};
        run->Seconds(1.5);
        if (mover_ref) {
            EXPECT_EQ(mover_ref->position(), stopped_at);
        }
        EXPECT_EQ(calls, 0) << (destroy_owner ? "owner" : "mover") << " destroyed";
        EXPECT_EQ(world().GetSystem<TweenSystem>()->RunningCount(), 0u);
        // Clears away whichever object is left, so the second turn starts with neither; one of the
        // two refs is already empty here.
        scene().Destroy(owner_ref);
        scene().Destroy(mover_ref);
        run->Frame();
    }
}

TEST_F(TweenTest, KillAllOnAnObjectInTheSlotOfADestroyedOneTouchesOnlyItsOwnTweens) {
    GameObject& gone = Make();
    const ObjectRef gone_ref = &gone;
    int gone_calls = 0;
    Tween::Sequence(gone_ref).Append(Tween::MoveTo(gone_ref, {5, 0, 0}, 1.0f)).AppendCallback([&] {
        ++gone_calls;
    });
    run->Seconds(0.2);
    scene().Destroy(gone_ref);
    run->Frame();  // its tweens are only noticed as stopped in the next animate phase
    GameObject& next = Make();
    // The rest of the test means something only if the index is reused: both ids then share an
    // index, and tweens looked up by index alone would be mixed up.
    ASSERT_EQ(next.id().index, gone_ref.id().index) << "the new object should take the freed slot";
    TweenHandle move = Tween::MoveTo(&next, {0, 5, 0}, 1.0f);
    TweenHandle fade = Tween::FadeColor(&next.AddComponent<SpriteRenderer>(), Color{0, 0, 0, 1}, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(&next));
    EXPECT_FALSE(Tween::IsTweening(gone_ref));
    Tween::KillAll(gone_ref);  // whatever of the old object's is left: never the new one's
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(fade.IsActive());
    // The new object's move and fade, and nothing left over from the old object's sequence.
    EXPECT_EQ(Tween::KillAll(&next), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    run->Seconds(1.5);
    EXPECT_EQ(next.position(), (Vec3{}));
    EXPECT_EQ(gone_calls, 0);
    EXPECT_EQ(world().GetSystem<TweenSystem>()->RunningCount(), 0u);
    // The slot's list is whole again: new tweens of the object are found and killed.
    Tween::MoveTo(&next, {1, 0, 0}, 1.0f);
    EXPECT_EQ(Tween::KillAll(&next), 1);
}

}  // namespace
