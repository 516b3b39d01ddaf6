// The restore of one saved character: the purchases of its count replayed unpaid behind the loading
// screen. The goal: a character at level 100,000 (and at the largest count a save can hold) restores
// in well under the second a player waits for the first playable frame.
#include <benchmark/benchmark.h>

#include <limits>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "game/characters/list_characters.h"
#include "game/characters/tuch_damage_character.h"
#include "game/economy/load_screen.h"
#include "game/state/game_state.h"

namespace {

void BM_RestoreCharacter(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    game::ResetGameState();
    engine::HeadlessRunner run;
    engine::GameObject& panel = run.scene().CreateObject("CharactersPanel");
    auto& character = panel.AddComponent<game::TuchDamageCharacter>();
    character._baseCost = {100};
    character._costMultiplie = 1.07f;
    character._baseDP = 1;
    character._DPMultiplie = 1;
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        game::LoadScreen::isLoad = true;
        game::Player::IsLevelUp = false;
        game::Player::allCharactersDP = 0;
        game::ListCharacters::CharacterNumber->clear();
        game::ListCharacters::CharacterLevelNumber->clear();
        character.level = 1;
        character._DP = character._baseDP;
        character._cost = character._baseCost;
        character.LevelUP(count);
        benchmark::DoNotOptimize(character._DP);
    }
    state.counters["level"] = character.level;
    game::ResetGameState();
}
BENCHMARK(BM_RestoreCharacter)->Arg(200)->Arg(100000)->Arg(std::numeric_limits<int32_t>::max() - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
