/*
 * Builds a small combat world for one test and takes it down again. The constructor clears the
 * game's static state, registers the component types and points the data folder at an empty
 * directory; LoadScene then turns a JSON document into live objects and fills the pointers the
 * tests use. Zombie copies templates out of that load result, so it needs LoadScene first, while
 * Figure assembles its object in code and enters it in the static character list. Screen and
 * BodyOf turn world places into window pixels for taps.
 */
#pragma once
// A headless scene with the combat templates from content/prefabs/combat, a main camera, the scene-wide
// rules (level cycle, goal flag, kill counter, wallet) and helpers to make zombies and stand-in figures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/system/data_folder.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/register_combat.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/save_and_load.h"
#include "game/economy/wallet.h"
#include "game/presentation/register_presentation.h"
#include "game/state/game_state.h"
#include "game/characters/list_characters.h"
#include "game/economy/register_economy.h"
#include "tests/support/engine_test.h"

namespace combat_testing {

class CombatTest : public testing_support::EngineTest {
  protected:
    // Registration has to come before LoadScene, because the scene document names its components
    // by strings such as "Levels" and "Wallet".
    CombatTest() {
        game::ResetGameState();
        game::RegisterPresentationTypes();
        game::RegisterEconomyTypes();
        game::RegisterCombatTypes();
        // Test name plus process id keeps test processes running side by side out of each other's
        // saves.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("holdline-combat-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::DataFolder::SetDir(dataDir);  // empty: a new game
    }
    // Objects go first, while the data folder and the static state they may use are still in
    // place; the reset comes last and so also clears whatever their teardown wrote.
    ~CombatTest() override {
        scene().DestroyAll();
        engine::DataFolder::SetDir({});
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        game::ResetGameState();
    }

    // The templates and the rules objects; `extra` objects are added to the scene's object list.
    void LoadScene(const nlohmann::json& extra = nlohmann::json::array(), int32_t ordinaryCap = 10,
                   int32_t bossCount = 2) {
        // Ids tie the document together: "@hud", "@flag" and "@levels" link the rules to each
        // other, the Get calls below look up the same ids, and "@zombie" is also the default
        // template of Zombie().
        nlohmann::json doc = {
            {"templates",
             {{{"prefab", "combat/zombie"}},
              {{"prefab", "combat/boss"}},
              {{"prefab", "combat/gold"}},
              {{"prefab", "combat/zombie_health_bar"}},
              {{"prefab", "combat/pointing_hand"}}}},
            {"objects",
             {{{"id", "camera"},
               {"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"components", {{{"type", "Camera"}}}}},
              {{"id", "hud"},
               {"name", "PlayScreen"},
               {"components", {{{"type", "UIDocument"}, {"fields", {{"source", "play_screen.xml"}}}}}}},
              {{"id", "rules"},
               {"name", "Rules"},
               {"components",
                {{{"type", "Levels"},
                  {"id", "levels"},
                  {"fields",
                   {{"_prefabs",
                     {{{"EnemyPrefabs", {"@zombie"}},
                       {"_endLevelCount", ordinaryCap},
                       {"_fromTime", 1.0},
                       {"_beforeTime", 1.0}},
                      {{"EnemyPrefabs", {"@boss"}},
                       {"_endLevelCount", bossCount},
                       {"_fromTime", 2.0},
                       {"_beforeTime", 2.0}}}}}}},
                 {{"type", "NextLevelFlag"}, {"id", "flag"}},
                 {{"type", "EnemyKillCounter"},
                  {"id", "counter"},
                  {"fields", {{"_uIDocument", "@hud"}, {"_nextLevelFlag", "@flag"}, {"_levels", "@levels"}}}},
                 {{"type", "Wallet"}, {"id", "wallet"}, {"fields", {{"_uIDocument", "@hud"}}}}}}}}}};
        // Appended one by one to become siblings of the objects above. Pass an array even for a
        // single object, since looping over a bare JSON object would push its field values
        // instead.
        for (const auto& o : extra) doc["objects"].push_back(o);
        loaded = engine::SceneLoader::LoadJson(scene(), doc);
        // A failed assertion leaves only this function, not the calling test, and the pointers
        // below are then not set.
        ASSERT_TRUE(loaded.ok) << loaded.error;
        levels = loaded.Get<game::Levels>("levels");
        flag = loaded.Get<game::NextLevelFlag>("flag");
        counter = loaded.Get<game::EnemyKillCounter>("counter");
        wallet = loaded.Get<game::Wallet>("wallet");
    }

    // A copy of a zombie template at a place, woken as the spawner would make it.
    engine::ObjectRef Zombie(const std::string& templateId = "zombie", engine::Vec3 at = {4, -2, 0}) {
        return scene().Instantiate(loaded.Object(templateId), at);
    }
    // Dereferenced unchecked, here and in Move: the object must be alive and carry the component.
    game::MobsCollision& Health(engine::ObjectRef o) { return *o->GetComponent<game::MobsCollision>(); }
    game::MovePrefabs2& Move(engine::ObjectRef o) { return *o->GetComponent<game::MovePrefabs2>(); }

    // A stand-in figure: tagged "Player", a trigger box and a health component, placed on the field.
    engine::ObjectRef Figure(engine::Vec3 at, float hp, int32_t numberButton = 1) {
        engine::GameObject& figure = scene().CreateObject("Figure" + std::to_string(numberButton));
        figure.SetTag("Player");
        figure.SetPosition(at);
        auto& box = figure.AddComponent<engine::BoxCollider2D>();
        box.size = {1, 1.6f};
        // Half the height, so the box stands on the figure's position: at y = -2 it reaches from
        // -2 to -0.4.
        box.offset = {0, 0.8f};
        box.isTrigger = true;
        auto& health = figure.AddComponent<game::MobsCollision>();
        health.numberButton = numberButton;
        health.HP = hp;
        // Entered directly, without a purchase, so no purchase count is recorded for the figure.
        game::ListCharacters::CharactersObject.push_back(figure.ref());
        return figure.ref();
    }

    // Window pixels of a world point through the test camera (orthographic size 5 on 1280 x 720).
    static engine::Vec2 Screen(engine::Vec3 world) { return {640 + world.x * 72, 360 - world.y * 72}; }
    // A point on the zombie's body.
    static engine::Vec2 BodyOf(engine::ObjectRef zombie) {
        // A zombie at the default (4, -2) gives the world point (4, -1.2), which is pixel (928,
        // 446.4): 72 pixels per unit, with y counted downwards.
        const engine::Vec3 p = zombie->position();
        return Screen({p.x, p.y + 0.8f, 0});
    }

    std::filesystem::path dataDir;
    engine::SceneLoadResult loaded;
    // These four belong to the scene: null until LoadScene succeeds, and not to be used once the
    // objects are destroyed.
    game::Levels* levels = nullptr;
    game::NextLevelFlag* flag = nullptr;
    game::EnemyKillCounter* counter = nullptr;
    game::Wallet* wallet = nullptr;
};

}  // namespace combat_testing
