#pragma once
// A crowded fight for benchmarks: zombies in play (walking, a few dozen biting the two figures at the
// front line, volleys and taps lowering their bars) and gold pieces in flight to the counter, on the
// headless backend with a seeded random generator, so that every run draws the same frames.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/register_combat.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold.h"
#include "game/economy/register_economy.h"
#include "game/economy/save_and_load.h"
#include "game/presentation/register_presentation.h"
#include "game/presentation/repeat_background.h"
#include "game/state/game_state.h"

namespace bench {
using namespace engine;

struct Fight {
    std::unique_ptr<HeadlessRunner> run;
    std::filesystem::path data;  // the fight's data folder, removed at the end
    SceneLoadResult loaded;
    std::vector<ObjectRef> pieces;
    size_t goldInFlight_ = 0;

    Fight(int zombies, size_t goldInFlight) : goldInFlight_(goldInFlight) {
        ResetEngineState();
        Log::SetPrinting(false);
        Random::Seed(7);
        game::ResetGameState();
        RegisterEngineTypes();
        game::RegisterPresentationTypes();
        game::RegisterEconomyTypes();
        game::RegisterCombatTypes();
        data = std::filesystem::temp_directory_path() / ("holdline-combat-bench-" + std::to_string(::getpid()));
        DataFolder::SetDir(data);
        run = std::make_unique<HeadlessRunner>();
        AddStandardSystems(run->world());
        Scene& scene = run->scene();
        const nlohmann::json doc = {
            {"templates",
             {{{"prefab", "combat/zombie"}},
              {{"prefab", "combat/gold"}},
              {{"prefab", "combat/zombie_health_bar"}},
              {{"prefab", "combat/pointing_hand"}}}},
            {"objects",
             {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
              // Zombies (layer 8) and gold (layer 9) need not touch each other, as in the combat scene.
              {{"name", "Physics Layers"},
               {"components",
                {{{"type", "PhysicsLayerSettings"},
                  {"fields",
                   {{"ignoredPairs",
                     {{{"a", 8}, {"b", 8}}, {{"a", 8}, {"b", 9}}, {{"a", 9}, {"b", 9}}}}}}}}}},
              {{"id", "hud"},
               {"name", "PlayScreen"},
               {"components", {{{"type", "UIDocument"}, {"fields", {{"source", "play_screen.xml"}}}}}}},
              // Where the gold flies, as in the game's scenes: the gem on the HUD.
              {{"name", "TargetForGold"},
               {"components", {{{"type", "GoldFlightTarget"}, {"fields", {{"_document", "@hud"}}}}}}},
              {{"id", "rules"},
               {"name", "Rules"},
               {"components",
                {{{"type", "NextLevelFlag"}, {"id", "flag"}},
                 {{"type", "EnemyKillCounter"},
                  {"fields", {{"_uIDocument", "@hud"}, {"_nextLevelFlag", "@flag"}}}},
                 {{"type", "Wallet"}, {"id", "wallet"}, {"fields", {{"_uIDocument", "@hud"}}}}}}}}}};
        loaded = SceneLoader::LoadJson(scene, doc);
        if (!loaded.ok) throw std::runtime_error(loaded.error);

        game::RepeatBackground::isMove = false;
        game::MobsCollision::isTeacher = false;
        game::Player::allCharactersDP = 1e6f;  // they outlive the run
        // Two figures at the front line.
        for (int f = 0; f < 2; ++f) {
            GameObject& figure = scene.CreateObject("Figure");
            figure.SetTag("Player");
            figure.SetPosition({-6.0f + 1.2f * f, -2.8f, 0});
            auto& box = figure.AddComponent<BoxCollider2D>();
            box.size = {1, 1.6f};
            box.offset = {0, 0.8f};
            box.isTrigger = true;
            figure.AddComponent<game::MobsCollision>().HP = 1e9f;
            game::ListCharacters::CharactersObject.push_back(figure.ref());
        }
        // Zombies spread over the field and beyond its right edge, walking in.
        for (int i = 0; i < zombies; ++i) {
            const Vec3 at{-5.5f + 0.1f * static_cast<float>(i), Random::Range(-3.4f, -2.5f), 0};
            const ObjectRef z = scene.Instantiate(loaded.Object("zombie"), at);
            z->GetComponent<game::MovePrefabs2>()->_IsWalk = true;
            game::SpawnEnemy2::EnemyOnScene.push_back(z);
        }
        TopUpGold();
        run->Frames(3);
    }
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;
    ~Fight() {
        run.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        DataFolder::SetDir({});
        game::ResetGameState();
    }

    // Keeps 3,000 pieces in the air: each flight lasts 0.2 s, then the piece pays and goes.
    void TopUpGold() {
        std::erase_if(pieces, [](const ObjectRef& p) {
            const auto* gold = p ? p->GetComponent<game::Gold>() : nullptr;
            return !gold || p->position().y > 3.2f;  // arrived or gone
        });
        Scene& scene = run->scene();
        const auto* wallet = loaded.Get<game::Wallet>("wallet");
        while (pieces.size() < goldInFlight_) {
            const Vec3 at{Random::Range(-6.0f, 8.0f), Random::Range(-3.5f, -2.0f), 0};
            const ObjectRef piece = scene.Instantiate(loaded.Object("gold"), at);
            auto* gold = piece->GetComponent<game::Gold>();
            gold->_wallet = const_cast<game::Wallet*>(wallet);
            gold->OnPointerEnter({});  // picked up: the flight starts on the next fixed step
            pieces.push_back(piece);
        }
    }

    void Tap(int frame) {
        // Volleys and taps: every frame one zombie in play is hit.
        auto& list = game::SpawnEnemy2::EnemyOnScene;
        if (list.empty()) return;
        const ObjectRef& z = list[static_cast<size_t>(frame) % list.size()];
        if (auto* health = z ? z->GetComponent<game::MobsCollision>() : nullptr) {
            health->HP -= 1;
            health->SetHP(1);
        }
    }
};

}  // namespace bench
