// One frame of a crowded fight: 300 zombies in play (walking, a few dozen biting the figures at the
// front line, volleys and taps lowering their bars) and 3,000 gold pieces in flight to the counter.
// The figure to watch is the time per frame; the goal is under 2 ms on one core.
#include <benchmark/benchmark.h>

#include "bench/combat/crowded_fight.h"
#include "engine/physics/physics_system.h"

namespace {
using namespace engine;
using bench::Fight;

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
