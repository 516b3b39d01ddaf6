// The figures' animation: idle or running with the scenery, one shot at a time with its flash, the
// dead state, and the footsteps of the group.
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/log.h"
#include "game/characters/animator_humans.h"
#include "game/presentation/repeat_background.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

class AnimatorHumansTest : public CharactersTest {
  protected:
    AnimatorHumansTest() { RepeatBackground::isMove = false; }
    void SetUp() override {
        // The rookie stays locked until the test says otherwise: the touch character stands alone.
        LoadCharacters([](nlohmann::json& doc) {
            for (auto& o : doc["objects"])
                if (o["name"] == "CharactersPanel")
                    for (auto& c : o["components"])
                        if (c["fields"].contains("_buttonNumber") && c["fields"]["_buttonNumber"] == 1)
                            c["fields"]["_maxDiffDPForOpen"] = 1000;
        });
        spawner->SetEnabled(false);
        StartPlay();
        SetGems({0, 0, 1});
    }
    engine::Animator& Look(int32_t k) { return *Character(k).Figure()->GetComponent<engine::Animator>(); }
    AnimatorHumans& Anim(int32_t k) { return *Character(k).Figure()->GetComponent<AnimatorHumans>(); }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& p : run->audio().History()) n += p.clip == clip;
        return n;
    }
};

TEST_F(AnimatorHumansTest, ShotsAskedForWithinHalfASecondAreDropped) {
    Buy(0);
    run->Frame();
    EXPECT_EQ(Look(0).currentState(), "Human_Idle");
    const int before = Plays("shoot");
    Anim(0).AnimatingShootHuman();
    Anim(0).AnimatingShootHuman();
    run->Seconds(0.3);
    Anim(0).AnimatingShootHuman();
    EXPECT_EQ(Look(0).currentState(), "Human_Shoot");
    EXPECT_EQ(Plays("shoot") - before, 1);
    run->Seconds(0.25);
    EXPECT_EQ(Look(0).currentState(), "Human_Idle");
    Anim(0).AnimatingShootHuman();
    EXPECT_EQ(Plays("shoot") - before, 2);
}

TEST_F(AnimatorHumansTest, EveryShotFlashesTheFiguresOwnShotEffectWhichThenGoesOut) {
    Buy(0);
    run->Frame();
    engine::Animator* flash = Anim(0)._animatorShotEffect.get();
    ASSERT_NE(flash, nullptr);
    const engine::SpriteRenderer* sprite = flash->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const std::string none = sprite->sprite;  // nothing shows between shots
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        Anim(0).AnimatingShootHuman();
        run->Seconds(0.15);  // the shot's second frame fires
        EXPECT_EQ(flash->currentState(), "Shot_Effect");
        EXPECT_NE(sprite->sprite, none);
        run->Seconds(0.5);
        EXPECT_EQ(sprite->sprite, none);
        EXPECT_EQ(Look(0).currentState(), "Human_Idle");
    }
    int said = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) said += line.text == "Работаем";
    EXPECT_EQ(said, 1) << "once a run, not at every shot";
}

TEST_F(AnimatorHumansTest, TheFiguresRunWhileTheSceneryMovesAndOnlyTheSecondCharacterWalksForAGroup) {
    Buy(0);
    run->Frames(3);
    RepeatBackground::isMove = true;
    run->Frame();
    EXPECT_EQ(Look(0).currentState(), "Human_RunAndShoot");
    EXPECT_EQ(Plays("walk"), 1);  // one character unlocked: its own footsteps
    RepeatBackground::isMove = false;
    run->Frame();
    EXPECT_EQ(Look(0).currentState(), "Human_Idle");

    Buy(1);  // unlocks the gunner: two unlocked, and the rookie's figure walks for them
    Buy(2);
    run->Frames(3);
    const int walks = Plays("walk");
    RepeatBackground::isMove = true;
    run->Frame();
    EXPECT_EQ(Plays("all_walk"), 1);  // from the figure of character 2 only
    EXPECT_EQ(Plays("walk"), walks);
    EXPECT_EQ(Look(2).currentState(), "Human_RunAndShoot");
    Anim(2).AnimatingShootHuman();
    EXPECT_EQ(Look(2).currentState(), "Human_RunAndShootWithBullet");
}

TEST_F(AnimatorHumansTest, AFigureWithoutHealthPlaysDeadUntilItIsGone) {
    Buy(0);
    run->Frame();
    Character(0).Figure()->GetComponent<MobsCollision>()->HP = 0;
    run->Frame();
    EXPECT_EQ(Look(0).currentState(), "Human_Dead");
    Anim(0).AnimatingShootHuman();  // its shot's end brings it back to dead in the next frame
    run->Seconds(0.55);
    EXPECT_EQ(Look(0).currentState(), "Human_Dead");
}

}  // namespace
}  // namespace game
