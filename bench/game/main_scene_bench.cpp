// One frame of the main scene late in the game: chapter 10, every character bought 200 times, the
// wallet full of gems, the field crowded, the autoplay player tapping. The game gets there the way a
// player's phone does: from a save file, restored behind the loading screen and the bonus menu. The
// figure to watch is the time per frame; the goal is under 2 ms on one core.
//
// At level 200 every hit kills, so a plain run measures an empty field. To hold a crowd for the whole
// run the bench makes each zombie that walks in kToughness times as hard to kill (so it reaches the
// line and bites while the volleys wear it down and its gold flies when it falls) and heals the
// figures it bites (so the line stands). The counters say what the field held at the end: zombies,
// zombies biting, gold pieces, figures firing; a run whose counters fall to zero measures nothing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "app/holdline/autoplay/simulation.h"
#include "app/holdline/demo/register_demo_types.h"
#include "engine/core/scene.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_io.h"
#include "game/state/game_state.h"

namespace {

using holdline::autoplay::Simulation;

void ResetProcess(const std::filesystem::path& data) {
    engine::ResetEngineState();
    game::ResetGameState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    engine::DataFolder::SetDir(data);
    engine::Random::Seed(7);
}

// The button numbers of every character of the main scene.
std::set<int32_t> Roster(const std::filesystem::path& data) {
    ResetProcess(data);
    Simulation probe("main", 7);
    std::set<int32_t> numbers;
    engine::Scene& scene = probe.runner().scene();
    // Every character sits on the one characters panel.
    if (game::Player* first = scene.FindFirst<game::Player>())
        for (game::Player* p : first->gameObject().GetComponents<game::Player>()) numbers.insert(p->_buttonNumber);
    return numbers;
}

constexpr float kToughness = 30;

// Makes each zombie that came in since the last look tougher, and heals the figures.
struct CrowdKeeper {
    std::unordered_set<engine::ObjectId> seen;  // zombies already made tougher

    void Tend() {
        for (const engine::ObjectRef& z : game::SpawnEnemy2::EnemyOnScene) {
            auto* health = z ? z->GetComponent<game::MobsCollision>() : nullptr;
            if (!health || !seen.insert(z.id()).second) continue;
            health->HP *= kToughness;
            health->maxHealth *= kToughness;
        }
        for (const engine::ObjectRef& f : game::ListCharacters::CharactersObject)
            if (auto* health = f ? f->GetComponent<game::MobsCollision>() : nullptr)
                health->HP = std::max(health->HP, health->maxHealth);
    }
};

struct FieldCount {
    long zombies = 0, biting = 0, gold = 0, firing = 0;
};

FieldCount CountField(engine::Scene& scene) {
    FieldCount n;
    for (const engine::ObjectRef& z : game::SpawnEnemy2::EnemyOnScene) {
        const engine::GameObject* o = z.get();
        if (!o || o->IsDestroyRequested()) continue;
        ++n.zombies;
        if (const auto* move = o->GetComponent<game::MovePrefabs2>(); move && !move->_IsWalk) ++n.biting;
    }
    for (engine::ComponentId id : scene.ComponentsOfType(engine::TypeRegistry::Of<game::Gold>()))
        if (const engine::Component* c = scene.Get(id); c && !c->gameObject().isTemplate()) ++n.gold;
    for (const engine::ObjectRef& f : game::ListCharacters::CharactersObject)
        if (f) ++n.firing;
    return n;
}

void BM_MainSceneLateGame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("holdline-main-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::set<int32_t> roster = Roster(data);

    game::SaveFileList save;
    save.CharacterNumber = game::MakeIntList(std::vector<int32_t>(roster.begin(), roster.end()));
    save.CharacterLevelNumber = game::MakeIntList(std::vector<int32_t>(roster.size(), 200));
    save.Coins = game::MakeIntList({123, 456, 789, 12, 345, 678, 901, 234, 567, 89});  // a 28-digit amount
    save.LevelNumber = 3;
    save.ChapterNumber = 10;
    const engine::LocalTime now = engine::WallClock::Now();
    save.oldTime = {now.ticks - 20 * 60 * int64_t{10000000}, now.kind};  // twenty minutes away
    if (!game::WriteSaveFileAtomic(data / "gamesave.data", save).ok) {
        state.SkipWithError("cannot write the save");
        return;
    }

    ResetProcess(data);
    {
        Simulation sim("main", 7);
        if (!sim.load_error().empty()) {
            state.SkipWithError(sim.load_error().c_str());
            return;
        }
        engine::Scene& scene = sim.runner().scene();
        CrowdKeeper crowd;
        // The restore, the bonus menu, then a minute of play: the field fills.
        for (double t = 0; t < 60; t += engine::HeadlessRunner::kFrame) {
            crowd.Tend();
            sim.Run(engine::HeadlessRunner::kFrame);
        }
        FieldCount sum;
        for (auto _ : state) {
            state.PauseTiming();
            crowd.Tend();
            const FieldCount field = CountField(scene);
            sum.zombies += field.zombies;
            sum.biting += field.biting;
            sum.gold += field.gold;
            sum.firing += field.firing;
            state.ResumeTiming();
            sim.Run(engine::HeadlessRunner::kFrame);
        }
        const auto& r = sim.seconds().back();
        // What a frame held on average.
        const auto mean = [&](long total) {
            return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
        };
        state.counters["zombies"] = mean(sum.zombies);
        state.counters["biting"] = mean(sum.biting);
        state.counters["gold"] = mean(sum.gold);
        state.counters["firing"] = mean(sum.firing);
        state.counters["objects"] = static_cast<double>(r.live_objects);
        state.counters["characters"] = r.characters_bought;
        state.counters["chapter"] = r.chapter;
    }
    ResetProcess(data);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MainSceneLateGame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
