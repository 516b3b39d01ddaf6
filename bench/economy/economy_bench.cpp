// Save file writing and reading of a typical record, and gem amount arithmetic on small and huge amounts.
// The addition and payment figures include restoring the amount before each operation (a plain copy).
#include <benchmark/benchmark.h>

#include "game/model/gem_amount.h"
#include "game/model/save_format.h"

namespace {

game::SaveFileList TypicalRecord() {
    game::SaveFileList r;
    r.CharacterNumber = game::MakeIntList({0, 2, 1});
    r.CharacterLevelNumber = game::MakeIntList({25, 14, 3});
    r.Coins = game::MakeIntList({512, 88, 903, 17, 640, 2, 41});  // seven groups
    r.LevelNumber = 4;
    r.ChapterNumber = 12;
    r.oldTime = {638400000000000000, game::DateTime::kLocal};
    return r;
}

game::GemAmount Amount(size_t groups, int32_t seed) {
    game::GemAmount a(groups);
    for (size_t i = 0; i < groups; ++i) a[i] = static_cast<int32_t>((seed + 37 * i) % 1000);
    a.back() = 500 + seed % 400;  // normal form: top group not 0
    return a;
}

void BM_WriteSave(benchmark::State& state) {
    const game::SaveFileList r = TypicalRecord();
    for (auto _ : state) {
        auto bytes = game::WriteSaveFileBytes(r);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteSave);

void BM_ReadSave(benchmark::State& state) {
    const std::vector<uint8_t> bytes = game::WriteSaveFileBytes(TypicalRecord());
    for (auto _ : state) {
        auto result = game::ReadSaveFileBytes(bytes);
        benchmark::DoNotOptimize(result.record.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadSave);

void BM_GemAdd(benchmark::State& state) {
    const auto groups = static_cast<size_t>(state.range(0));
    const game::GemAmount start = Amount(groups, 123), income = Amount(groups, 789);
    game::GemAmount wallet = start;
    for (auto _ : state) {
        wallet = start;  // same capacity: a copy of a few ints, no allocation
        game::GemAdd(wallet, income);
        benchmark::DoNotOptimize(wallet.data());
    }
}
BENCHMARK(BM_GemAdd)->Arg(3)->Arg(40);

void BM_GemCompare(benchmark::State& state) {
    const auto groups = static_cast<size_t>(state.range(0));
    game::GemAmount wallet = Amount(groups, 123), price = wallet;
    price[0] += 1;  // differs only in the lowest group: the whole amount is walked
    for (auto _ : state) benchmark::DoNotOptimize(game::GemCovers(wallet, price));
}
BENCHMARK(BM_GemCompare)->Arg(3)->Arg(40);

void BM_GemPay(benchmark::State& state) {
    const auto groups = static_cast<size_t>(state.range(0));
    const game::GemAmount start = Amount(groups, 123);
    game::GemAmount price = Amount(groups - 1, 999);  // one group shorter: borrows happen
    game::GemAmount wallet = start;
    for (auto _ : state) {
        wallet = start;
        game::GemSubtract(wallet, price);
        benchmark::DoNotOptimize(wallet.data());
    }
}
BENCHMARK(BM_GemPay)->Arg(3)->Arg(40);

}  // namespace
