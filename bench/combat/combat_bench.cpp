// One frame of a crowded fight: 300 zombies in play (walking, a few dozen biting the figures at the
// front line, volleys and taps lowering their bars) and 3,000 gold pieces in flight to the counter.
// The figure to watch is the time per frame; the goal is under 2 ms on one core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/system/data_folder.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/register_combat.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold.h"
#include "game/economy/load_screen.h"
#include "game/economy/register_economy.h"
#include "game/economy/save_and_load.h"
#include "game/presentation/register_presentation.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "game/economy/register_economy.h"
#include "game/state/game_state.h"
#include "game/presentation/repeat_background.h"
#include "game/state/game_state.h"

namespace {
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
        engine::DataFolder::SetDir(data);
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
    ~Fight() {
        run.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        engine::DataFolder::SetDir({});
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

void BM_CrowdedFightFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        if (frame % 6 == 0) {
            state.PauseTiming();
            fight.TopUpGold();
            state.ResumeTiming();
        }
        fight.Tap(frame++);
        fight.run->Frame();
    }
    int biting = 0;
    for (const ObjectRef& z : game::SpawnEnemy2::EnemyOnScene)
        if (z && !z->GetComponent<game::MovePrefabs2>()->_IsWalk) ++biting;
    state.counters["zombies"] = static_cast<double>(game::SpawnEnemy2::EnemyOnScene.size());
    state.counters["biting"] = biting;
    state.counters["gold"] = static_cast<double>(fight.pieces.size());
    state.counters["contacts"] =
        static_cast<double>(fight.run->world().GetSystem<PhysicsSystem>()->ContactCount());
}
// The fight itself, then its two halves: the zombies alone and the gold alone.
BENCHMARK(BM_CrowdedFightFrame)
    ->Args({300, 3000})
    ->Args({300, 0})
    ->Args({0, 3000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
