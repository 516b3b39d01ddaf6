// Pair finding for the boxes of a crowded fight: zombie triggers (layer 8) packed at the front line
// around two figures (layer 0), and gold boxes (layer 9) in flight; 8-8, 8-9 and 9-9 never touch.
// Also a mixed field where every layer touches every other, so that nothing can be skipped.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/physics/pair_grid.h"

namespace {
using engine::PairGrid;

constexpr uint32_t kFigures = 1u << 0, kZombies = 1u << 8, kGold = 1u << 9;

PairGrid::Box At(float x, float y, float w, float h, bool trigger, uint32_t layer, uint32_t touches) {
    return {{{x - w / 2, y}, {x + w / 2, y + h}}, trigger, layer, touches};
}

std::vector<PairGrid::Box> Fight(int zombies, int gold) {
    std::mt19937 rng(7);
    auto range = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const uint32_t zombie_touches = ~(kZombies | kGold), gold_touches = ~(kZombies | kGold);
    std::vector<PairGrid::Box> boxes;
    for (int f = 0; f < 2; ++f) boxes.push_back(At(-6.0f + 1.2f * f, -2.8f, 1, 1.6f, true, kFigures, ~0u));
    for (int i = 0; i < zombies; ++i) {
        // Most bite at the front line; the rest walk in from the right.
        const float x = i < zombies * 73 / 100 ? range(-5.4f, -4.2f) : range(-4.0f, 25.0f);
        boxes.push_back(At(x, range(-3.4f, -2.5f), 1, 1.6f, true, kZombies, zombie_touches));
    }
    for (int i = 0; i < gold; ++i)
        boxes.push_back(At(range(-6.0f, 8.0f), range(-3.5f, 3.2f), 0.7f, 0.7f, false, kGold, gold_touches));
    return boxes;
}

std::vector<PairGrid::Box> Mixed(int count) {
    std::mt19937 rng(11);
    auto range = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<PairGrid::Box> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(At(range(-20, 20), range(-10, 10), range(0.3f, 1.5f), range(0.3f, 1.5f), i % 3 == 0,
                           1u << (i % 4), ~0u));
    return boxes;
}

void Run(benchmark::State& state, const std::vector<PairGrid::Box>& boxes) {
    PairGrid grid;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (auto _ : state) {
        grid.FindPairs(boxes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["boxes"] = static_cast<double>(boxes.size());
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

void BM_FightPairs(benchmark::State& state) {
    Run(state, Fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_FightPairs)->Args({300, 3000})->Args({300, 0})->Args({0, 3000})->Unit(benchmark::kMicrosecond);

void BM_MixedPairs(benchmark::State& state) {
    Run(state, Mixed(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MixedPairs)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
