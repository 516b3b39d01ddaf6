// The main scene as it ships: it loads with the game's own types alone (no demo component), every
// scene-wide component sits in it once, the characters panel carries every character and the roster,
// the zombie, figure and gold templates carry what each kind of object needs, and every reference the
// scene sets points somewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "engine/ui/ui_document.h"
#include "game/characters/animator_humans.h"
#include "game/characters/auto_damage_character.h"
#include "game/characters/auto_damage_character_1.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/characters/stuck_save_check.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/autocklicker2.h"
#include "game/combat/click_on_enemy2.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/enemy2.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold.h"
#include "game/economy/gold_destroy_gold_object.h"
#include "game/economy/gold_picking.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/economy/load_screen.h"
#include "game/economy/save_and_load.h"
#include "game/economy/save_notice.h"
#include "game/economy/show_start_level_menu.h"
#include "game/presentation/scenery_sets.h"
#include "game/progress/start_next_level.h"
#include "game/progress/ui_text_level.h"
#include "game/economy/wallet.h"
#include "game/placement/draggable_players.h"
#include "game/placement/enable_disable_points_snap.h"
#include "game/placement/snap_controller.h"
#include "game/presentation/ads_initializer.h"
#include "game/presentation/analytics_empty_start.h"
#include "game/presentation/analytics_inicializade.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/backgraund_boss_animation.h"
#include "game/presentation/mover_background.h"
#include "game/presentation/repeat_background.h"
#include "game/presentation/rewarded_ads_button.h"
#include "game/presentation/sound_switches.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "gridmap/behaviours/grid_map_types.h"
#include "tests/support/engine_test.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;

// Every null reference among the fields a component declares, as "field" (lists as "field[i]").
class NullReferences : public engine::ReferenceVisitor {
  public:
    // Names pile up here over a whole Fields call and are never cleared, so a visitor serves one
    // component only.
    std::vector<std::string> found;
    // Looks only at whether the reference is set and leaves the value as it was, so visiting
    // changes nothing in the scene.
    void Field(std::string_view name, ObjectRef& value) override { Check(name, static_cast<bool>(value)); }
    // The type test is ignored: a reference counts as set once its raw pointer is non-null,
    // whatever component it points to.
    void ComponentField(std::string_view name, engine::ComponentRefBase& value, engine::ComponentTypeTest) override {
        Check(name, value.raw() != nullptr);
    }
    // The size is neither read nor changed. An empty list therefore adds nothing to found; only
    // elements that reach Check can be reported.
    bool BeginList(std::string_view name, size_t&) override {
        lists_.push_back(std::string(name));
        return true;
    }
    // One index serves every nesting depth. After an inner list ends it keeps the inner value
    // until the outer list begins its next element.
    void BeginElement(size_t index) override { index_ = index; }
    void EndList() override { lists_.pop_back(); }
    using engine::ReferenceVisitor::Field;

  private:
    // An unnamed value inside a list is reported by the innermost list's name and position: a null
    // third element of _goldPrefabs becomes "_goldPrefabs[2]". A named field of a struct held in a
    // list is reported by its own name alone, without the list or the index.
    void Check(std::string_view name, bool set) {
        if (set) return;
        found.push_back(name.empty() && !lists_.empty() ? lists_.back() + "[" + std::to_string(index_) + "]"
                                                        : std::string(name));
    }
    // Names of the lists now open, innermost last. BeginList pushes and EndList pops, so the two
    // must come in pairs for Check to name the right list.
    std::vector<std::string> lists_;
    size_t index_ = 0;
};

// Loads the shipped scene anew for each test, as gtest builds a fresh fixture every time. Tests
// reach components through Live, which leaves out templates, or through AllObjects, which includes
// them.
class MainSceneTest : public testing_support::EngineTest {
  protected:
    // Game state is reset and the types are registered before the load, because the scene's
    // components are made from those types. A failed load is only recorded here, which is why
    // every test begins by asserting loaded.ok.
    MainSceneTest() {
        game::ResetGameState();
        game::RegisterGameTypes();
        GridMap::RegisterTypes();
        loaded = engine::SceneLoader::LoadNamed(scene(), "main");
    }
    // This body runs before loaded and the base fixture are destroyed, so the state is reset for
    // the next test while they still exist.
    ~MainSceneTest() override { game::ResetGameState(); }

    // Every object of the scene file, live and template, with its subtree.
    std::vector<GameObject*> AllObjects() {
        // Depth-first walk with an explicit stack, so the order is not the file's order. Nothing
        // remembers visited objects: the loaded lists must not name an object that is also reached
        // through its parent, or it would come out twice and upset the counts of one.
        std::vector<GameObject*> out;
        std::vector<ObjectRef> stack = loaded.objects;
        stack.insert(stack.end(), loaded.templates.begin(), loaded.templates.end());
        while (!stack.empty()) {
            GameObject* o = stack.back().get();
            stack.pop_back();
            // A reference that yields no object is dropped before its children are asked for.
            if (!o) continue;
            out.push_back(o);
            for (engine::ObjectId child : o->children()) stack.push_back(ObjectRef(scene(), child));
        }
        return out;
    }
    // Live objects (templates and their copies aside) carrying a T.
    template <class T>
    std::vector<T*> Live() {
        // GetComponents also finds classes derived from T, as the casts on the Player list rely
        // on, so Live of a base class counts every kind built on it.
        std::vector<T*> out;
        for (GameObject* o : AllObjects())
            if (!o->isTemplate() && !InTemplate(*o))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    bool InTemplate(const GameObject& o) {
        // Starts at the object itself and climbs to the root, so a child deep inside a template is
        // recognised even if the template flag is set only on the top object.
        for (const GameObject* p = &o; p; p = p->parent().get())
            if (p->isTemplate()) return true;
        return false;
    }

    engine::SceneLoadResult loaded;
};

TEST_F(MainSceneTest, LoadsWithTheGamesOwnTypesAlone) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
}

TEST_F(MainSceneTest, EverySceneWideComponentIsThereOnce) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // A missing component gives 0 and a stray second one gives 2. EXPECT rather than ASSERT lets
    // one run report every wrong count. Other tests take element 0 of several of these lists, so
    // they depend on the same rule.
    EXPECT_EQ(Live<game::Levels>().size(), 1u);
    EXPECT_EQ(Live<game::SpawnEnemy2>().size(), 1u);
    EXPECT_EQ(Live<game::EnemyKillCounter>().size(), 1u);
    EXPECT_EQ(Live<game::NextLevelFlag>().size(), 1u);
    EXPECT_EQ(Live<game::Wallet>().size(), 1u);
    EXPECT_EQ(Live<game::SaveAndLoad>().size(), 1u);
    EXPECT_EQ(Live<game::StuckSaveCheck>().size(), 1u);
    EXPECT_EQ(Live<game::SaveNotice>().size(), 1u);
    EXPECT_EQ(Live<game::StartNextLevel>().size(), 1u);
    EXPECT_EQ(Live<game::UiTextLevel>().size(), 1u);
    EXPECT_EQ(Live<game::ShowStartLevelMenu>().size(), 1u);
    EXPECT_EQ(Live<game::LoadScreen>().size(), 1u);
    EXPECT_EQ(Live<game::SnapController>().size(), 1u);
    EXPECT_EQ(Live<game::EnableDisablePointsSnap>().size(), 1u);
    EXPECT_EQ(Live<game::RepeatBackground>().size(), 1u);
    EXPECT_EQ(Live<game::MoverBackground>().size(), 1u);
    EXPECT_EQ(Live<game::BackgraundBossAnimation>().size(), 1u);
    EXPECT_EQ(Live<game::AnalyticsInicializade>().size(), 1u);
    EXPECT_EQ(Live<game::AnalyticsEmptyStart>().size(), 1u);
    EXPECT_EQ(Live<game::AdsInitializer>().size(), 1u);
    EXPECT_EQ(Live<game::RewardedAdsButton>().size(), 1u);
    EXPECT_EQ(Live<game::GoldPicking>().size(), 1u);
    EXPECT_EQ(Live<game::SoundSwitches>().size(), 1u);
    EXPECT_EQ(Live<game::ListCharacters>().size(), 1u);
    // The music player: the one scene-wide sound manager that plays the background music.
    int music = 0;
    // Presets are counted, not managers: one manager with two background music presets fails just
    // as two managers with one each would. Managers on the zombie and figure templates are not
    // looked at.
    for (game::AudioManager* m : Live<game::AudioManager>())
        for (const game::AudioPreset& p : m->_audioPresets)
            if (p.AudioEvent == game::AudioEvent::BackgroundMusic) ++music;
    EXPECT_EQ(music, 1);
    // Two cameras: the game's and the loading screen's, the one the loading screen switches to.
    EXPECT_EQ(Live<engine::Camera>().size(), 2u);
    // A gold piece disappears when it reaches the counter.
    EXPECT_TRUE(scene().FindByName("TargetForGold"));
}

TEST_F(MainSceneTest, TheCharactersPanelCarriesEveryKindOfCharacterAndTheRoster) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    const std::vector<game::ListCharacters*> roster = Live<game::ListCharacters>();
    ASSERT_EQ(roster.size(), 1u);
    // The panel is found through the roster component, not by name, so renaming the object in the
    // scene does not break this test.
    GameObject& panel = roster[0]->gameObject();
    EXPECT_NE(panel.GetComponent<engine::ui::UIDocument>(), nullptr);
    // Every character is on the panel, and the panel holds them all.
    const std::vector<game::Player*> characters = panel.GetComponents<game::Player>();
    // The panel is live, so its characters are among those Live finds. Equal counts therefore mean
    // that no character sits on another object.
    EXPECT_EQ(characters.size(), Live<game::Player>().size());
    ASSERT_GE(characters.size(), 5u);
    std::set<int32_t> buttons;
    std::set<int32_t> targets;
    int touch = 0, simple = 0, buff = 0;
    for (game::Player* p : characters) {
        buttons.insert(p->_buttonNumber);
        // These are separate tests, not an else chain, because a character may match more than one
        // class through inheritance and must then be counted under each.
        if (dynamic_cast<game::TuchDamageCharacter*>(p)) {
            ++touch;
            EXPECT_EQ(p->_buttonNumber, 0);
        }
        if (dynamic_cast<game::AutoDamageCharacter_1*>(p)) {
            ++simple;
            EXPECT_EQ(p->_buttonNumber, 1);
        }
        // A set keeps only distinct target numbers, so several shooters with the same number add a
        // single entry.
        if (auto* shooter = dynamic_cast<game::AutoDamageCharacter*>(p)) targets.insert(shooter->_numberTarget);
        if (dynamic_cast<game::BaffDamageCharacter*>(p)) ++buff;
        EXPECT_FALSE(p->_baseCost.empty()) << p->CharacterName();
        EXPECT_GT(p->_costMultiplie, 1.0f) << p->CharacterName();
        EXPECT_GT(p->_baseDP, 0.0f) << p->CharacterName();
        EXPECT_GT(p->_baseHP, 0.0f) << p->CharacterName();
    }
    EXPECT_EQ(touch, 1);
    EXPECT_EQ(simple, 1);
    EXPECT_GE(buff, 1);  // a later buffer joins the first one
    EXPECT_GE(targets.size(), 2u) << "main shooters with different numbers of targets";
    // Button numbers 0, 1, 2 ... without a gap, so that each container's index is its number.
    EXPECT_EQ(*buttons.rbegin() + 1, static_cast<int32_t>(characters.size()));
    // Works together with the check on the highest number. With five characters the highest must
    // be 4 and there must be five different numbers. Numbers 0, 1, 2, 2, 4 pass the first check
    // but give only four distinct values; 0, 1, 2, 3, 5 fail the first, as 5 + 1 is 6.
    EXPECT_EQ(buttons.size(), characters.size());
}

TEST_F(MainSceneTest, TheLoadingScreenHidesEveryDocumentOfThePlayScreen) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // A document left out would take taps during the restore, which replays purchases unpaid.
    const game::LoadScreen* load = Live<game::LoadScreen>().at(0);
    // Gathers what counts as covered: the loading screen's own document, the start level menu's,
    // and then the explicit list. A new document on the play screen has to be added to
    // _otherDocuments or the loop below reports it.
    std::set<const engine::ui::UIDocument*> hidden = {load->_uIDocument.get(),
                                                      Live<game::ShowStartLevelMenu>().at(0)->_uIDocument.get()};
    for (const auto& other : load->_otherDocuments) hidden.insert(other.get());
    const GameObject* loading = &load->LoadCamera->gameObject();  // its own text goes with the loading camera
    for (engine::ui::UIDocument* document : Live<engine::ui::UIDocument>()) {
        // The climb starts at the document's own object, so a document directly on the loading
        // camera's object is exempt as well as one on any descendant.
        bool underLoadingCamera = false;
        for (const GameObject* o = &document->gameObject(); o; o = o->parent().get())
            underLoadingCamera = underLoadingCamera || o == loading;
        if (underLoadingCamera) continue;
        EXPECT_TRUE(hidden.count(document)) << document->gameObject().name() << " (" << document->source << ")";
    }
}

TEST_F(MainSceneTest, EverySoundItNamesIsThere) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // A sound id names assets/sounds/<id>.wav, a music id "music/<id>" assets/music/<id>.wav.
    const auto file = [](const std::string& clip) {
        const std::string music = "music/";
        // rfind with position 0 is a starts-with test. A clip "music/a" keeps its prefix, which
        // doubles as the folder, and gives assets/music/a.wav; a clip "b" gives
        // assets/sounds/b.wav.
        const std::string stem = clip.rfind(music, 0) == 0 ? clip : "sounds/" + clip;
        return engine::Content::Dir() / "assets" / (stem + ".wav");
    };
    // Templates are included on purpose: zombies and figures carry their own AudioManager, and a
    // wrong id there would not show among the live objects.
    for (GameObject* o : AllObjects()) {
        for (const game::AudioManager* m : o->GetComponents<game::AudioManager>())
            for (const game::AudioPreset& p : m->_audioPresets)
                EXPECT_TRUE(std::filesystem::is_regular_file(file(p.AudioClip))) << o->name() << ": " << p.AudioClip;
        for (const engine::AudioSource* a : o->GetComponents<engine::AudioSource>()) {
            // An audio source may be left without a clip. A preset may not: an empty AudioClip
            // becomes sounds/.wav in the loop above and has to exist as a file like any other.
            if (a->clip.empty()) continue;
            EXPECT_TRUE(std::filesystem::is_regular_file(file(a->clip))) << o->name() << ": " << a->clip;
        }
    }
}

// Shared by the level sets and the later chapters, so both are held to the same list of parts. It
// must keep returning void, because the ASSERT macros leave it with a bare return.
void ExpectZombieTemplate(GameObject& z) {
    SCOPED_TRACE(z.name());
    // The tag is what tells figures from zombies. The reference test at the end excuses some null
    // fields on objects tagged "Player", so a zombie with that tag would have its missing hud
    // overlooked.
    EXPECT_FALSE(z.CompareTag("Player"));
    auto* health = z.GetComponent<game::MobsCollision>();
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(static_cast<bool>(health->hud));
    EXPECT_GT(health->DP, 0.0f);
    EXPECT_NE(z.GetComponent<game::MovePrefabs2>(), nullptr);
    EXPECT_NE(z.GetComponent<game::AnimatorZombie>(), nullptr);
    EXPECT_NE(z.GetComponent<game::DestroyEnemyPrefab2>(), nullptr);
    EXPECT_NE(z.GetComponent<game::ClickOnEnemy2>(), nullptr);
    EXPECT_NE(z.GetComponent<game::Enemy2>(), nullptr);
    EXPECT_NE(z.GetComponent<game::Autocklicker2>(), nullptr);
    EXPECT_NE(z.GetComponent<game::AudioManager>(), nullptr);
    EXPECT_NE(z.GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_NE(z.GetComponent<engine::Animator>(), nullptr);
    const auto* box = z.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    auto* drop = z.GetComponent<game::SpawnGoldPrefab>();
    ASSERT_NE(drop, nullptr);
    // The boss flag is stored twice, in the health component and in the gold drop. Changing it on
    // one means changing it on the other.
    EXPECT_EQ(drop->isBoss, health->isBoss);
    ASSERT_FALSE(drop->_goldPrefabs.empty());
    // Gold must be on the piece's top object, while the component that removes the piece may sit
    // on a child.
    for (const ObjectRef& piece : drop->_goldPrefabs) {
        ASSERT_TRUE(piece);
        EXPECT_NE(piece->GetComponent<game::Gold>(), nullptr);
        EXPECT_NE(piece->GetComponentInChildren<game::DestroyGoldObject>(), nullptr);
    }
}

TEST_F(MainSceneTest, EveryLevelSetSpawnsFullZombiesAndEveryKindAppears) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    game::Levels* levels = Live<game::Levels>().at(0);
    ASSERT_GE(levels->_prefabs.size(), 3u) << "the ordinary set and more than one boss set";
    std::set<std::string> kinds;
    bool boss_seen = false;
    // The index matters: set 0 is the ordinary one and every later set is a boss set, so a new set
    // without a boss cannot be appended at the end.
    for (size_t i = 0; i < levels->_prefabs.size(); ++i) {
        const game::LevelsPrefabs& set = levels->_prefabs[i];
        ASSERT_FALSE(set.EnemyPrefabs.empty()) << "set " << i;
        EXPECT_GT(set._endLevelCount, 0) << "set " << i;
        EXPECT_GT(set._fromTime, 0.0f) << "set " << i;
        // The two times form a range; equal ends are accepted, reversed ones are not.
        EXPECT_LE(set._fromTime, set._beforeTime) << "set " << i;
        bool has_boss = false;
        for (const ObjectRef& t : set.EnemyPrefabs) {
            ASSERT_TRUE(t) << "set " << i;
            ExpectZombieTemplate(*t);
            // Kinds are told apart by template name, so a zombie used in several sets counts once.
            // The chapter part below goes on filling the same set.
            kinds.insert(t->name());
            has_boss = has_boss || t->GetComponent<game::MobsCollision>()->isBoss;
        }
        // The ordinary set has no boss; every boss set has one.
        EXPECT_EQ(has_boss, i > 0) << "set " << i;
        boss_seen = boss_seen || has_boss;
    }
    EXPECT_TRUE(boss_seen);
    EXPECT_GE(kinds.size(), 3u) << "every zombie kind in some set";
    // Later chapters bring kinds of their own, full zombies that are not bosses, each later than the last.
    ASSERT_GE(levels->_chapterEnemies.size(), 3u);
    // Starting from 1 with a strict comparison makes 2 the earliest chapter that may bring new
    // kinds. Chapters 2, 3, 5 pass; 2, 2 or 3, 2 fail.
    int32_t previous = 1;
    for (const game::ChapterEnemies& joined : levels->_chapterEnemies) {
        EXPECT_GT(joined._fromChapter, previous);
        previous = joined._fromChapter;
        ASSERT_FALSE(joined.EnemyPrefabs.empty()) << "chapter " << joined._fromChapter;
        for (const ObjectRef& t : joined.EnemyPrefabs) {
            ASSERT_TRUE(t) << "chapter " << joined._fromChapter;
            ExpectZombieTemplate(*t);
            EXPECT_FALSE(t->GetComponent<game::MobsCollision>()->isBoss);
            // insert reports false when the name is already there, so this catches a kind from the
            // level sets, from an earlier chapter, or listed twice in the same one.
            EXPECT_TRUE(kinds.insert(t->name()).second) << t->name() << " is not a new kind";
        }
    }
}

TEST_F(MainSceneTest, TheChaptersTakeThreeOrMoreScenerySetsInTurn) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    const std::vector<game::ScenerySets*> scenery = Live<game::ScenerySets>();
    // The scene-wide list of single components does not include this one, so its count is checked
    // here before the first element is used.
    ASSERT_EQ(scenery.size(), 1u);
    const game::ScenerySets& sets = *scenery[0];
    ASSERT_GE(sets._sets.size(), 3u);
    // Stops the test if any of the three references is unset, since they are needed along with the
    // sets themselves.
    ASSERT_TRUE(sets._sky && sets._skyNext && sets._strip);
    std::set<std::string> skies, hills, grounds;
    for (const game::ScenerySet& set : sets._sets) {
        SCOPED_TRACE(set.name);
        // Each id is looked up in the asset catalog, so a misspelt sprite name fails here with the
        // id and the set's name in the message.
        for (const std::string* id : {&set.sky, &set.farHills, &set.ground})
            EXPECT_NE(engine::AssetCatalog::Sprite(*id), nullptr) << *id;
        skies.insert(set.sky);
        hills.insert(set.farHills);
        grounds.insert(set.ground);
    }
    // Each set its own sky, hills and ground.
    EXPECT_EQ(skies.size(), sets._sets.size());
    EXPECT_EQ(hills.size(), sets._sets.size());
    EXPECT_EQ(grounds.size(), sets._sets.size());
    // Chapters count from 1 and sets from 0, and the choice wraps round. With three sets, chapter
    // 1 takes set 0, chapter 2 takes set 1 and chapter 4 takes set 0 again.
    EXPECT_EQ(sets.SetFor(1), 0);
    EXPECT_EQ(sets.SetFor(2), 1);
    EXPECT_EQ(sets.SetFor(static_cast<int32_t>(sets._sets.size()) + 1), 0);
}

TEST_F(MainSceneTest, EveryCharacterHasAFullFigureTemplate) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    std::set<const GameObject*> figures;
    for (game::Player* p : Live<game::Player>()) {
        SCOPED_TRACE(p->CharacterName());
        GameObject* f = p->MobPrefab.get();
        ASSERT_NE(f, nullptr);
        // Compares addresses, not names: each character needs a template object of its own. The
        // null check comes first so that only real objects enter the set.
        EXPECT_TRUE(figures.insert(f).second) << "two characters share a figure";
        EXPECT_TRUE(f->isTemplate());
        EXPECT_TRUE(f->CompareTag("Player"));
        auto* health = f->GetComponent<game::MobsCollision>();
        ASSERT_NE(health, nullptr);
        // The number ties the figure to its character on the panel, so renumbering a button means
        // changing the figure template too.
        EXPECT_EQ(health->numberButton, p->_buttonNumber);
        EXPECT_NE(f->GetComponent<game::DraggablePlayers>(), nullptr);
        auto* animation = f->GetComponent<game::AnimatorHumans>();
        ASSERT_NE(animation, nullptr);
        // The shot effect is an animation of its own, beside the figure's.
        const engine::Animator* flash = animation->_animatorShotEffect.get();
        ASSERT_NE(flash, nullptr);
        // The effect's animator must be on a different object from the figure, which is also
        // required to have an Animator of its own further down.
        EXPECT_NE(&flash->gameObject(), f);
        EXPECT_TRUE(flash->HasState("Shot_Effect"));
        EXPECT_NE(f->GetComponent<game::AudioManager>(), nullptr);
        EXPECT_NE(f->GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_NE(f->GetComponent<engine::Animator>(), nullptr);
        EXPECT_NE(f->GetComponent<engine::BoxCollider2D>(), nullptr);
        EXPECT_TRUE(static_cast<bool>(p->_wallet));
        EXPECT_TRUE(static_cast<bool>(p->_saveAndLoad));
    }
    // A snap point for every figure.
    game::SnapController* snap = Live<game::SnapController>().at(0);
    // The set holds one entry per distinct figure, so with five characters five snap points are
    // enough; extra points are allowed.
    EXPECT_GE(snap->_snapPoints.size(), figures.size());
}

TEST_F(MainSceneTest, EveryReferenceTheSceneSetsPointsSomewhere) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // Filled in by code at run time, not by the scene: the zombie's wiring at its spawn and death, the
    // figure's health document (the character base gives it the panel's), its snap point (the snap
    // controller's) and the pointing hand (zombies only).
    const std::set<std::string> set_by_code = {
        "DestroyEnemyPrefab2._enemyKillCounter", "DestroyEnemyPrefab2._nextLevelFlag",
        "DestroyEnemyPrefab2._spawnGoldPrefab",  "MobsCollision.HandObject",
        "MobsCollision._healthbar",              "SpawnGoldPrefab._wallet",
        "Gold._wallet",                          "SnapController._draggablePlayers[]",
        "Player@figure:MobsCollision.hud",       "Player@figure:MobsCollision.Hand",
        "Player@figure:DraggablePlayers.SnapPoint",
    };
    // Collected over the whole scene and checked once at the end, so one run lists every unset
    // reference.
    std::vector<std::string> missing;
    // Templates are walked too, which is why the exemptions name fields of zombies, gold and
    // figures that are filled in only on their copies.
    for (GameObject* o : AllObjects()) {
        for (engine::ComponentId id : o->components()) {
            engine::Component* c = scene().Get(id);
            if (!c) continue;
            // A new visitor for each component, as its list of names is never emptied.
            NullReferences refs;
            c->Fields(refs);
            const std::string& type_name = c->type().name;
            for (const std::string& field : refs.found) {
                std::string key = type_name + "." + field;
                // Drops the index so that one exemption covers a whole list:
                // "SnapController._draggablePlayers[3]" becomes
                // "SnapController._draggablePlayers[]". A null element of any list without such an
                // entry is still reported, also without its index.
                if (const size_t bracket = key.find('['); bracket != std::string::npos) key = key.substr(0, bracket) + "[]";
                // A plain key excuses the field on every object; a "Player@figure:" key only where
                // the object itself has the Player tag. A null MobsCollision.hud is thus accepted
                // on a figure but reported on a zombie. The tag is read from the component's own
                // object, not from its parent.
                if (set_by_code.count(key) || (o->CompareTag("Player") && set_by_code.count("Player@figure:" + key)))
                    continue;
                missing.push_back(o->name() + ": " + key);
            }
        }
    }
    // Prints the whole list on failure, each entry as the object's name and the component's field.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
