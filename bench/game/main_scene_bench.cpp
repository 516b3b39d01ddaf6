// One frame of the main scene late in the game: chapter 10, every character bought 200 times, the
// wallet full of gems, the field crowded, the autoplay player tapping. The game gets there the way a
// player's phone does: from a save file, restored behind the loading screen and the bonus menu. The
// figure to watch is the time per frame; the goal is under 2 ms on one core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/holdline/autoplay/simulation.h"
#include "app/holdline/demo/register_demo_types.h"
#include "engine/core/scene.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "game/characters/player.h"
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
    game::SaveAndLoad::AppDataFolder = data;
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
        sim.Run(60);  // the restore, the bonus menu, then a minute of play: the field fills
        for (auto _ : state) sim.Run(engine::HeadlessRunner::kFrame);
        const auto& r = sim.seconds().back();
        state.counters["zombies"] = r.zombies_in_play;
        state.counters["objects"] = static_cast<double>(r.live_objects);
        state.counters["characters"] = r.characters_bought;
        state.counters["chapter"] = r.chapter;
    }
    ResetProcess(data);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MainSceneLateGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
