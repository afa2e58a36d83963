// Box layout solving at the sizes the panel uses: a handful of static cells, and a repeater of
// many rows such as a long print queue.

#include "core/layout/box_layout.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace korva {
namespace {

// The cells are static, or all but a header and a footer come from one repeater, as in the
// print queue's list.
enum class Cells { Static, Repeated };

void solve_cells(benchmark::State& state, BoxAlignment alignment, Cells kind = Cells::Static) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<LayoutItemInfo> cells;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(LayoutItemInfo{
            .constraint = {.min = 10, .preferred = 40, .stretch = static_cast<float>(i % 3)}});
    }
    const BoxLayoutParams params{
        .size = 480,
        .spacing = 4,
        .padding = {.begin = 4, .end = 4},
        .alignment = alignment,
        .cells = Slice<LayoutItemInfo>::from_slice(cells.data(),
                                                   static_cast<std::uint32_t>(cells.size())),
    };
    std::vector<std::uint32_t> repeater_table;
    if (kind == Cells::Repeated && count > 2) {
        repeater_table = {1, static_cast<std::uint32_t>(count - 2)};
    }
    for (auto _ : state) {
        SharedVector<float> cache = solve_box_layout(params, repeater_table);
        benchmark::DoNotOptimize(cache);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SolveStretched(benchmark::State& state) {
    solve_cells(state, BoxAlignment::Stretch);
}
void BM_SolveFromStart(benchmark::State& state) {
    solve_cells(state, BoxAlignment::Start);
}

void BM_SolveRepeatedRows(benchmark::State& state) {
    solve_cells(state, BoxAlignment::Start, Cells::Repeated);
}

BENCHMARK(BM_SolveStretched)->Arg(2)->Arg(4)->Arg(16)->Arg(100);
BENCHMARK(BM_SolveFromStart)->Arg(2)->Arg(4)->Arg(16)->Arg(100);
BENCHMARK(BM_SolveRepeatedRows)->Arg(4)->Arg(16)->Arg(100);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
