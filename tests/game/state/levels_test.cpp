/*
 * Tests the level cycle in Levels: indices 0 to 3 play an ordinary set and index 4 plays a boss
 * set. The fixture gives each set its own numbers and templates, so a result can be traced back to
 * the set it came from. Tests move the cycle with ChangeState, then compare the getters of the
 * component with the static fields that the change publishes. Later tests add chapter groups, sets
 * that are too few or empty, and loading from a scene.
 */
#include "game/combat/levels.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "game/state/game_state.h"
#include "game/combat/register_combat.h"
#include "tests/support/engine_test.h"

namespace game {
namespace {

// Holds one Levels component with four sets and a listener that counts changes. The statics of
// Levels outlive a test, so they are reset both before and after each one.
class LevelsTest : public testing_support::EngineTest {
  protected:
    LevelsTest() {
        ResetGameState();
        engine::GameObject& holder = scene().CreateObject("Levels");
        // The scene object owns the component; the fixture keeps a plain pointer to it.
        levels = &holder.AddComponent<Levels>();
        // Set 0 ordinary, sets 1..3 bosses; each with its own templates, count and bounds.
        for (int s = 0; s < 4; ++s) {
            LevelsPrefabs set;
            for (int k = 0; k < 2; ++k)
                set.EnemyPrefabs.push_back(
                    scene().CreateTemplate("zombie" + std::to_string(s) + std::to_string(k)).ref());
            // The numbers follow from the position: set 2 gets a count of 30 and spawn bounds of
            // 3.0 and 4.0.
            set._endLevelCount = 10 * (s + 1);
            set._fromTime = 1.0f + s;
            set._beforeTime = 2.0f + s;
            levels->_prefabs.push_back(set);
        }
        levels->StateChanged.Add([this] {
            ++raised;
            seenBoss = Levels::BossLevelNumber;  // already published when the listeners run
        });
    }
    // Runs before the base destructor takes the world down, so the game state is reset while the
    // scene still exists.
    ~LevelsTest() override { ResetGameState(); }

    // Walks the cycle until it reaches the index, then clears the counter so a test counts just
    // its own changes. It makes no change if the index is already right, and an index outside 0 to
    // 4 would loop forever.
    void StepTo(int32_t index) {
        while (levels->LevelIndex() != index) levels->ChangeState();
        raised = 0;
    }
    // Finds the position of the set that holds a template. Returns -1 for a template outside
    // _prefabs, such as one from a chapter group, or for an empty reference.
    int SetOf(engine::ObjectRef prefab) const {
        for (size_t s = 0; s < levels->_prefabs.size(); ++s)
            for (const engine::ObjectRef& p : levels->_prefabs[s].EnemyPrefabs)
                if (p == prefab) return static_cast<int>(s);
        return -1;
    }

    Levels* levels = nullptr;
    int raised = 0;
    // Starts at -1, which is no set position, so a listener that never ran can't pass for one that
    // saw set 0.
    int32_t seenBoss = -1;
};

TEST_F(LevelsTest, BeforeTheFirstChangeEverythingReadsTheOrdinarySet) {
    EXPECT_EQ(levels->LevelIndex(), 0);
    // The static count is still 0 because ChangeState is what publishes it, while the getter
    // already reads 10 from set 0.
    EXPECT_EQ(Levels::StaticGetEndLevelCount, 0);
    EXPECT_EQ(levels->GetEndLevelCount(), 10);
    EXPECT_EQ(levels->GetTimeSpawn(), (std::array<float, 2>{1.0f, 2.0f}));
    // A set has two templates and one draw shows just one of them, so the draw is repeated.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(SetOf(levels->GetPrefab()), 0);
    EXPECT_EQ(raised, 0);
}

// Six changes are one more than the cycle is long, which shows both the wrap from 4 to 0 and the
// restart at 1.
TEST_F(LevelsTest, CycleRunsThroughFiveStepsAndRaisesOncePerChange) {
    std::vector<int32_t> indices;
    for (int i = 0; i < 6; ++i) {
        levels->ChangeState();
        indices.push_back(levels->LevelIndex());
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(raised, 6);
}

TEST_F(LevelsTest, FromThreeABossSetIsDrawnAndPublished) {
    std::set<int32_t> drawn;
    // With even draws, the chance that one of three sets stays out of 60 rounds is below one in a
    // billion. The fixture's base also seeds the random generator with a fixed number.
    for (int round = 0; round < 60; ++round) {
        // From the second round on this walks from 4 through 0 to 3 and clears the counter, so the
        // single raise checked below belongs to the boss change.
        StepTo(3);
        levels->ChangeState();
        ASSERT_EQ(levels->LevelIndex(), 4);
        const int32_t s = Levels::BossLevelNumber;
        ASSERT_GE(s, 1);
        ASSERT_LE(s, 3);
        drawn.insert(s);
        // Static field and getter must agree on the drawn set: for set 2 both give 30.
        EXPECT_EQ(Levels::StaticGetEndLevelCount, 10 * (s + 1));
        EXPECT_EQ(levels->GetEndLevelCount(), 10 * (s + 1));
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(seenBoss, s);
        // The spawner now gets the boss set's templates and bounds.
        EXPECT_EQ(SetOf(levels->GetPrefab()), s);
        EXPECT_EQ(levels->GetTimeSpawn()[0], 1.0f + static_cast<float>(s));
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3})) << "every boss set comes up";
}

TEST_F(LevelsTest, FromFourBackToTheOrdinarySet) {
    StepTo(4);
    levels->ChangeState();
    EXPECT_EQ(levels->LevelIndex(), 0);
    EXPECT_EQ(Levels::BossLevelNumber, 0);
    // The change publishes 10 here, unlike at the start, where the static count is 0 although set
    // 0 is in play as well.
    EXPECT_EQ(Levels::StaticGetEndLevelCount, 10);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(SetOf(levels->GetPrefab()), 0);
}

TEST_F(LevelsTest, WithTwoSetsEveryBossLevelUsesSetOne) {
    // Leaves position 0 for ordinary levels and position 1 as the sole choice for a boss level.
    levels->_prefabs.resize(2);
    for (int round = 0; round < 10; ++round) {
        StepTo(3);
        levels->ChangeState();
        EXPECT_EQ(Levels::BossLevelNumber, 1);
    }
}

// Boss sets in chapter groups: a boss level draws only among the sets of the latest group the running
// chapter has reached; before the earliest group's start it draws among the earliest group.
TEST_F(LevelsTest, ABossLevelDrawsAmongTheSetsOfTheLatestChapterGroupReached) {
    // Set 1 forms the group from chapter 2, sets 2 and 3 the group from chapter 5. Chapter 4 has
    // reached just the first group and draws set 1; chapter 5 moves on to sets 2 and 3, and set 1
    // drops out.
    levels->_prefabs[1]._fromChapter = 2;
    levels->_prefabs[2]._fromChapter = 5;
    levels->_prefabs[3]._fromChapter = 5;
    struct Case {
        int32_t chapter;
        std::set<int32_t> sets;
    };
    for (const Case& c : {Case{1, {1}}, Case{2, {1}}, Case{4, {1}}, Case{5, {2, 3}}, Case{40, {2, 3}}}) {
        SCOPED_TRACE(c.chapter);
        // The chapter is set before the step from 3 to 4, because that step draws the boss set.
        levels->SetChapter(c.chapter);
        std::set<int32_t> drawn;
        // Enough rounds that both sets of the later group turn up, and that a set from a wrong
        // group would show.
        for (int round = 0; round < 40; ++round) {
            StepTo(3);
            levels->ChangeState();
            drawn.insert(Levels::BossLevelNumber);
            EXPECT_EQ(SetOf(levels->GetPrefab()), Levels::BossLevelNumber);
        }
        EXPECT_EQ(drawn, c.sets);
    }
}

// Ordinary sets in chapter groups: an ordinary level plays the set of the latest group the running
// chapter has reached (however the list is ordered), position 0 before every group; boss levels keep
// drawing the boss sets, and leaving one comes back to the group's set.
TEST_F(LevelsTest, AnOrdinaryLevelPlaysTheSetOfTheLatestChapterGroupReached) {
    // Builds a set with a single template, so the drawn template alone tells which group was
    // played.
    auto group = [this](const std::string& name, int32_t fromChapter, int32_t count, float from, float before) {
        LevelsPrefabs set;
        set.EnemyPrefabs = {scene().CreateTemplate(name).ref()};
        set._endLevelCount = count;
        set._fromTime = from;
        set._beforeTime = before;
        set._fromChapter = fromChapter;
        return set;
    };
    // The later group stands first on purpose: a search that took the first or the last entry
    // reached, instead of the highest chapter, would fail at chapter 6 or 3 or later.
    levels->_ordinarySets = {group("late", 6, 40, 2.5f, 3.5f), group("middle", 3, 25, 4.0f, 5.0f)};
    const engine::ObjectRef late = levels->_ordinarySets[0].EnemyPrefabs[0];
    const engine::ObjectRef middle = levels->_ordinarySets[1].EnemyPrefabs[0];
    struct Case {
        int32_t chapter;
        int32_t count;
        std::array<float, 2> spawn;
        const char* set;  // "first": position 0 of _prefabs
    };
    for (const Case& c : {Case{1, 10, {1.0f, 2.0f}, "first"}, Case{2, 10, {1.0f, 2.0f}, "first"},
                          Case{3, 25, {4.0f, 5.0f}, "middle"}, Case{5, 25, {4.0f, 5.0f}, "middle"},
                          Case{6, 40, {2.5f, 3.5f}, "late"}, Case{40, 40, {2.5f, 3.5f}, "late"}}) {
        SCOPED_TRACE(c.chapter);
        levels->SetChapter(c.chapter);
        // Each round ends back at index 0, so this makes no change there. The getters below must
        // therefore follow SetChapter by themselves, without a ChangeState.
        StepTo(0);
        EXPECT_EQ(levels->GetEndLevelCount(), c.count);
        EXPECT_EQ(levels->GetTimeSpawn(), c.spawn);
        for (int i = 0; i < 20; ++i) {
            const engine::ObjectRef drawn = levels->GetPrefab();
            // The group templates are compared first because SetOf knows just _prefabs and gives
            // -1 for them. A question mark stands for a template from a boss set or from nowhere.
            const std::string set = drawn == late ? "late" : drawn == middle ? "middle" : SetOf(drawn) == 0 ? "first" : "?";
            EXPECT_EQ(set, c.set);
        }
        StepTo(3);
        levels->ChangeState();  // the boss level is the boss sets' whatever the group
        EXPECT_GE(SetOf(levels->GetPrefab()), 1);
        levels->ChangeState();
        // Leaving the boss level publishes the group's count again, for example 25 at chapter 3.
        EXPECT_EQ(Levels::StaticGetEndLevelCount, c.count);
    }
}

TEST_F(LevelsTest, TimeSpawnIsAFreshCopy) {
    std::array<float, 2> bounds = levels->GetTimeSpawn();
    // Writing to the returned array must reach neither the next call's result nor the set itself.
    bounds[0] = 99;
    EXPECT_EQ(levels->GetTimeSpawn()[0], 1.0f);
    EXPECT_EQ(levels->_prefabs[0]._fromTime, 1.0f);
}

TEST_F(LevelsTest, NoListenersNoProblem) {
    Levels& bare = scene().CreateObject("Bare").AddComponent<Levels>();
    bare._prefabs = levels->_prefabs;
    // No listener was added to this component, so the change has nobody to notify. The step from 0
    // to 1 stays in the ordinary set and still publishes its count of 10.
    bare.ChangeState();
    EXPECT_EQ(bare.LevelIndex(), 1);
    EXPECT_EQ(Levels::StaticGetEndLevelCount, 10);
}

TEST_F(LevelsTest, BadlyAuthoredSetsAreReportedNotFatal) {
    levels->_prefabs.resize(1);  // no boss set at all
    StepTo(3);
    levels->ChangeState();
    EXPECT_EQ(levels->LevelIndex(), 4);
    EXPECT_EQ(Levels::StaticGetEndLevelCount, 10);  // falls back on the set that exists
    // The base fixture captures log lines, so the missing boss set shows up here as a report.
    EXPECT_FALSE(engine::Log::Captured().empty());

    // With no template left to draw, GetPrefab gives an empty reference.
    levels->_prefabs[0].EnemyPrefabs.clear();
    EXPECT_FALSE(levels->GetPrefab());
}

TEST_F(LevelsTest, LoadsItsSetsFromAScene) {
    // The loader has to know the type name Levels before it reads the document.
    RegisterCombatTypes();
    // A brace list becomes a JSON object when each element is a pair that starts with a string,
    // and an array otherwise. A template is referred to by its id with an @ in front.
    const nlohmann::json doc = {
        {"templates", {{{"id", "walker"}, {"name", "Walker"}}, {{"id", "brute"}, {"name", "Brute"}}}},
        {"objects",
         {{{"name", "LevelCycle"},
           {"components",
            {{{"type", "Levels"},
              {"id", "cycle"},
              {"fields",
               {{"_prefabs",
                 {{{"EnemyPrefabs", {"@walker"}},
                   {"_endLevelCount", 25},
                   {"_fromTime", 0.5},
                   {"_beforeTime", 1.5}},
                  {{"EnemyPrefabs", {"@brute"}},
                   {"_endLevelCount", 3},
                   {"_fromTime", 2},
                   {"_beforeTime", 4}}}}}}}}}}}}};
    const engine::SceneLoadResult result = engine::SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(result.ok) << result.error;
    Levels* loaded = result.Get<Levels>("cycle");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->_prefabs.size(), 2u);
    EXPECT_EQ(loaded->GetPrefab(), result.Object("walker"));
    EXPECT_EQ(loaded->_prefabs[1]._endLevelCount, 3);
    StepTo(0);
    // Four changes bring the new component from index 0 to the boss level. It has one boss set, so
    // the brute is certain.
    for (int i = 0; i < 4; ++i) loaded->ChangeState();
    EXPECT_EQ(loaded->GetPrefab(), result.Object("brute"));
    EXPECT_EQ(loaded->GetTimeSpawn(), (std::array<float, 2>{2.0f, 4.0f}));
}

// Later chapters bring their kinds into the ordinary draw, never into a boss level's.
TEST_F(LevelsTest, ChapterKindsJoinTheOrdinaryDrawFromTheirChapterOn) {
    const engine::ObjectRef ghoul = scene().CreateTemplate("ghoul").ref();
    const engine::ObjectRef brute = scene().CreateTemplate("brute").ref();
    // Each entry is a first chapter and the templates it adds. Entries add up, so chapter 5 draws
    // ghouls and brutes beside the ordinary templates.
    levels->_chapterEnemies = {{3, {ghoul}}, {5, {brute}}};
    auto drawn = [this](int rounds) {
        std::vector<engine::ObjectRef> seen;
        for (int i = 0; i < rounds; ++i) seen.push_back(levels->GetPrefab());
        return seen;
    };
    auto contains = [](const std::vector<engine::ObjectRef>& seen, const engine::ObjectRef& o) {
        return std::find(seen.begin(), seen.end(), o) != seen.end();
    };
    const std::vector<engine::ObjectRef> ordinary = levels->_prefabs[0].EnemyPrefabs;
    struct Case {
        int32_t chapter;
        bool ghoul, brute;
    };
    for (const Case c : {Case{1, false, false}, Case{2, false, false}, Case{3, true, false}, Case{4, true, false},
                         Case{5, true, true}, Case{9, true, true}}) {
        levels->SetChapter(c.chapter);
        // From chapter 5 on four templates share the draw, and 200 draws make it practically
        // impossible for one to stay out by chance.
        const std::vector<engine::ObjectRef> seen = drawn(200);
        EXPECT_EQ(contains(seen, ghoul), c.ghoul) << "chapter " << c.chapter;
        EXPECT_EQ(contains(seen, brute), c.brute) << "chapter " << c.chapter;
        for (const engine::ObjectRef& o : ordinary) EXPECT_TRUE(contains(seen, o)) << "chapter " << c.chapter;
    }
    StepTo(3);
    levels->ChangeState();  // the boss level
    // The chapter is still 9 here, so both added kinds are in play for ordinary levels. SetOf
    // gives -1 for them and 0 for the ordinary templates, so either would fail this check.
    for (const engine::ObjectRef& o : drawn(100)) EXPECT_GE(SetOf(o), 1);
}

}  // namespace
}  // namespace game
