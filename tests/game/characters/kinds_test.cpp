// What the kinds of character do once bought: the shooters' volleys, the buff and its volley, the tap
// damage of the touch character, the damage labels, and the shot effect.
#include "game/characters/auto_damage_character.h"
#include "game/characters/auto_damage_character_1.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/damage_animation.h"
#include "game/characters/tuch_damage_character.h"
#include "engine/system/preferences.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

class KindsTest : public CharactersTest {
  protected:
    // The scene with `edit` applied to the fields of the character with this button number.
    template <class Edit>
    void LoadWith(int32_t buttonNumber, Edit edit) {
        LoadCharacters([&](nlohmann::json& doc) {
            for (auto& o : doc["objects"])
                if (o["name"] == "CharactersPanel")
                    for (auto& c : o["components"])
                        if (c["fields"].contains("_buttonNumber") && c["fields"]["_buttonNumber"] == buttonNumber)
                            edit(c["fields"]);
        });
        spawner->SetEnabled(false);  // the tests bring their own zombies
        StartPlay();
        SetGems({0, 0, 1});
    }
    // A zombie far to the right with plenty of health; `risen`: past its first 1.2 s of reduced damage.
    engine::ObjectRef Zombie(float hp = 1000) {
        const engine::ObjectRef z = scene().Instantiate(loaded.Object("zombie"), engine::Vec3{8, -2.8f, 0});
        MobsCollision& h = Health(z);
        h.HP = h.maxHealth = hp;
        SpawnEnemy2::EnemyOnScene.push_back(z);
        return z;
    }
    engine::ObjectRef Gone() {
        const engine::ObjectRef z = Zombie();
        scene().Destroy(z);
        return z;
    }
    float Lost(engine::ObjectRef z, float from = 1000) { return from - Health(z).HP; }
};

TEST_F(KindsTest, AVolleyCoversARunOfEntriesFromTheFirstLivingZombie) {
    LoadWith(2, [](nlohmann::json& f) {
        f["_numberTarget"] = 3;
        f["_timerAttack"] = 100;
    });
    const engine::ObjectRef d1 = Gone();
    const engine::ObjectRef a = Zombie();
    const engine::ObjectRef b = Zombie();
    const engine::ObjectRef d2 = Gone();
    const engine::ObjectRef c = Zombie();
    run->Frame();  // the gone ones are gone
    ASSERT_FALSE(d1);
    ASSERT_FALSE(d2);
    Buy(2);  // damage 18; the zombies have just risen: a third of it
    EXPECT_FLOAT_EQ(Lost(a), 6);
    EXPECT_FLOAT_EQ(Lost(b), 6);
    EXPECT_FLOAT_EQ(Lost(c), 0);  // index 4 lies outside the run of indices 1 to 3
    EXPECT_TRUE(BaffDamageCharacter::isShot);
    // Each zombie hit carries a shot effect, which goes once its animation has played.
    EXPECT_EQ(scene().ComponentsOfType(engine::TypeRegistry::Of<DamageAnimation>()).size(), 3u);  // with the template
    run->Seconds(0.5);
    size_t live = 0;
    for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<DamageAnimation>()))
        if (auto* e = scene().Get(id); e && !e->gameObject().isTemplate()) ++live;
    EXPECT_EQ(live, 0u);
}

TEST_F(KindsTest, TheMainShooterFiresAgainAfterItsIntervalAndWaitsWithoutTargets) {
    LoadWith(2, [](nlohmann::json& f) { f["_timerAttack"] = 0.5; });
    Buy(2);
    run->Seconds(1);  // no zombies: no volley, no effect, no flag
    EXPECT_FALSE(BaffDamageCharacter::isShot);
    const engine::ObjectRef a = Zombie();
    run->Seconds(1.3);  // risen: full damage from now on
    Health(a).HP = 1000;
    run->Seconds(1.0);
    EXPECT_FLOAT_EQ(Lost(a), 2 * 18);  // two volleys 0.5 s (and a frame) apart
}

TEST_F(KindsTest, TheSimpleShooterHitsTheFirstZombiesWithFullDamageAsManyAsThereAre) {
    LoadWith(1, [](nlohmann::json& f) {
        f["_numberTarget"] = 5;
        f["_timerAttack"] = 1;
    });
    const engine::ObjectRef a = Zombie();
    const engine::ObjectRef b = Zombie();
    Buy(1);  // damage 6, full even while the zombies have just risen
    run->Frame();
    EXPECT_FLOAT_EQ(Lost(a), 6);
    EXPECT_FLOAT_EQ(Lost(b), 6);
    EXPECT_EQ(InfoText("Character_2"), "6");
    // More zombies come: the next volley covers them all, up to five.
    std::vector<engine::ObjectRef> more;
    for (int i = 0; i < 4; ++i) more.push_back(Zombie());
    run->Seconds(1);
    EXPECT_FLOAT_EQ(Lost(more[2]), 6);
    EXPECT_FLOAT_EQ(Lost(more[3]), 0);  // the sixth entry
    // A volley that finds nobody does not stop the next ones.
    for (const engine::ObjectRef& z : SpawnEnemy2::EnemyOnScene) scene().Destroy(z);
    SpawnEnemy2::EnemyOnScene.clear();
    run->Seconds(1);
    const engine::ObjectRef late = Zombie();
    run->Seconds(1);
    EXPECT_FLOAT_EQ(Lost(late), 6);
}

TEST_F(KindsTest, TheBuffAddsATenthOfItsDamageToTheFirstUnlockedCharactersAndLaterOnesJoin) {
    LoadWith(4, [](nlohmann::json& f) { f["_numberTarget"] = 3; });
    Buy(0);  // touch 2; unlocks the rookie
    Player& touch = Character(0);
    Player& rookie = Character(1);
    ASSERT_EQ(Player::PlayerCharacters.size(), 2u);
    Buy(4);  // captain 80 -> 120: a buff of 12 to the two unlocked so far
    EXPECT_FLOAT_EQ(Character(4).DPMultiplier, 12);
    EXPECT_FLOAT_EQ(touch._DP, 14);
    EXPECT_FLOAT_EQ(rookie._DP, 15);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 14);  // the tap damage follows at once
    EXPECT_EQ(InfoText("Character_5"), "+12");
    Buy(1);  // rookie 15 -> 18; unlocks the gunner, the third of the group
    Buy(4);  // captain 120 -> 160: a buff of 16 to three characters now
    EXPECT_FLOAT_EQ(touch._DP, 30);
    EXPECT_FLOAT_EQ(rookie._DP, 34);
    EXPECT_FLOAT_EQ(Character(2)._DP, 10 + 16);
    // A call within another character's hold buys nothing but still buffs.
    Character(0).LevelUP(1);
    Character(4).LevelUP(1);
    EXPECT_EQ(Character(4).level, 3);
    EXPECT_FLOAT_EQ(touch._DP, 30 + 1 + 16);
}

TEST_F(KindsTest, TheBuffVolleyHitsEachZombieOnceForEveryLivingEntryAmongItAndTheOnesBefore) {
    LoadWith(4, [](nlohmann::json& f) { f["_numberTarget"] = 2; });
    const engine::ObjectRef a = Zombie();
    const engine::ObjectRef b = Zombie();
    const engine::ObjectRef c = Zombie();
    run->Seconds(1.3);  // risen
    for (const engine::ObjectRef& z : {a, b, c}) Health(z).HP = 1000;
    Character(4).LevelUP(1);  // damage 120
    run->Frame();
    EXPECT_FLOAT_EQ(Lost(a), 120);
    EXPECT_FLOAT_EQ(Lost(b), 240);
    EXPECT_FLOAT_EQ(Lost(c), 240);
    run->Seconds(1.0);
    EXPECT_FLOAT_EQ(Lost(a), 240);  // one volley a second
}

TEST_F(KindsTest, DamageBuffAndTapDamageLabelsAreWrittenAsGemAmountsAre) {
    LoadWith(0, [](nlohmann::json& f) {
        f["_baseDP"] = 2.14159;
        f["_DPMultiplie"] = 1;
    });
    Buy(0);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 3.14f);
    EXPECT_EQ(InfoText("Character_1"), "3,14");
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("DPS"), 3.14f);
    struct Case {
        float dp;
        const char* shown;
        const char* buff;
    };
    for (const Case& c : {Case{12.56f, "12,56", "+1,25"}, Case{7, "7", "+0,7"}, Case{125, "125", "+12,5"},
                          Case{123456, "123,4k", "+12,34k"}}) {
        auto& gunner = static_cast<AutoDamageCharacter&>(Character(2));
        gunner._DP = c.dp - 8;  // the purchase adds the step of 8
        run->Seconds(0.16);
        gunner.LevelUP(1);
        EXPECT_EQ(InfoText("Character_3"), c.shown);
        auto& captain = static_cast<BaffDamageCharacter&>(Character(4));
        captain._DP = c.dp - 40;
        run->Seconds(0.16);
        captain.LevelUP(1);
        EXPECT_EQ(InfoText("Character_5"), c.buff);
    }
    static_cast<AutoDamageCharacter&>(Character(2)).Dead();
    EXPECT_EQ(InfoText("Character_3"), "0");
}

TEST_F(KindsTest, ATapThatHitsMakesTheTouchFigureShoot) {
    LoadWith(0, [](nlohmann::json&) {});
    Buy(0);
    const size_t before = run->audio().History().size();
    TuchDamageCharacter::isShot = true;  // as a tapped zombie sets it
    run->Frame();
    EXPECT_FALSE(TuchDamageCharacter::isShot);
    EXPECT_TRUE(BaffDamageCharacter::isShot);
    ASSERT_GT(run->audio().History().size(), before);
    EXPECT_EQ(run->audio().History().back().clip, "shoot");
}

}  // namespace
}  // namespace game
