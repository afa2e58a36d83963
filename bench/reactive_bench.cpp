// Speed and memory of the reactive core: propagation and re-evaluation over typical binding
// shapes, with the heap use each shape costs. Heap figures come from the allocator seam:
//   allocs/iter     allocations per iteration of the timed loop
//   allocs/dep      allocations per dependency re-recorded in the loop
//   bytes/binding   heap bytes one installed binding costs (as the seam counts them)
//   bytes/dep       heap bytes one recorded dependency costs (its cell in the cell pool)
//   evals/write     binding evaluations per write (per binding where there are many)
#include "core/base/allocator.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace korva {
namespace {

std::uint64_t evaluations = 0;

using Counter = benchmark::Counter;

// Heap use of building a binding shape: installing the bindings, then their first evaluation,
// which records the dependencies. Dependency cells come from the cell pool, which keeps its
// blocks once carved: a dependency counts as its cell's share of a block's bytes and of the
// block's one allocation.
class SetupCost {
public:
    SetupCost()
        : start_(heap_stats()) {}
    void bindings_installed() {
        installed_ = heap_stats();
        cells_installed_ = dependency_cell_pool_stats().cells_in_use();
    }
    void dependencies_recorded() { cells_recorded_ = dependency_cell_pool_stats().cells_in_use(); }

    void report(benchmark::State& state, double bindings, double dependencies) const {
        const auto cells = static_cast<double>(cells_recorded_ - cells_installed_);
        state.counters["bytes/binding"] =
            static_cast<double>(installed_.current_bytes - start_.current_bytes) / bindings;
        state.counters["bytes/dep"] =
            cells * static_cast<double>(DEPENDENCY_CELL_SIZE) / dependencies;
        state.counters["allocs/dep(setup)"] =
            cells / static_cast<double>(DEPENDENCY_CELLS_PER_BLOCK) / dependencies;
    }

private:
    HeapStats start_;
    HeapStats installed_;
    std::size_t cells_installed_ = 0;
    std::size_t cells_recorded_ = 0;
};

// Allocations and evaluations of the timed loop.
class LoopCost {
public:
    LoopCost()
        : evaluations_at_start_(evaluations) {}

    void report(benchmark::State& state, double dependencies_per_iteration,
                double evaluations_divisor) const {
        const auto iterations = static_cast<double>(state.iterations());
        const auto allocations = static_cast<double>(counter_.allocations());
        state.counters["allocs/iter"] = allocations / iterations;
        if (dependencies_per_iteration > 0) {
            state.counters["allocs/dep"] = allocations / (iterations * dependencies_per_iteration);
        }
        if (evaluations_divisor > 0) {
            state.counters["evals/write"] =
                static_cast<double>(evaluations - evaluations_at_start_) /
                (iterations * evaluations_divisor);
        }
    }

private:
    AllocationCounter counter_;
    std::uint64_t evaluations_at_start_;
};

// root <- p[0] <- p[1] <- ... <- p[n-1]: write the root, read the end.
void BM_Chain(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    Property<int> root(0);
    auto chain = std::make_unique<Property<int>[]>(length);
    SetupCost setup;
    for (std::size_t i = 0; i < length; ++i) {
        const Property<int>* previous = i == 0 ? &root : &chain[i - 1];
        chain[i].set_binding([previous] {
            ++evaluations;
            return previous->get() + 1;
        });
    }
    setup.bindings_installed();
    benchmark::DoNotOptimize(chain[length - 1].get());
    setup.dependencies_recorded();

    LoopCost loop;
    int value = 0;
    for (auto _ : state) {
        root.set(++value);
        benchmark::DoNotOptimize(chain[length - 1].get());
    }
    const auto n = static_cast<double>(length);
    loop.report(state, n, n);
    setup.report(state, n, n);
}
BENCHMARK(BM_Chain)->Arg(1000);

// One property read by n bindings: write it, read them all.
void BM_FanOut(benchmark::State& state) {
    const auto width = static_cast<std::size_t>(state.range(0));
    Property<int> source(0);
    auto readers = std::make_unique<Property<int>[]>(width);
    SetupCost setup;
    for (std::size_t i = 0; i < width; ++i) {
        readers[i].set_binding([&source, i] {
            ++evaluations;
            return source.get() + static_cast<int>(i);
        });
    }
    setup.bindings_installed();
    for (std::size_t i = 0; i < width; ++i) {
        benchmark::DoNotOptimize(readers[i].get());
    }
    setup.dependencies_recorded();

    LoopCost loop;
    int value = 0;
    for (auto _ : state) {
        source.set(++value);
        for (std::size_t i = 0; i < width; ++i) {
            benchmark::DoNotOptimize(readers[i].get());
        }
    }
    const auto n = static_cast<double>(width);
    loop.report(state, n, n);
    setup.report(state, n, n);
}
BENCHMARK(BM_FanOut)->Arg(1000);

// A <- B, A <- C, B and C <- D: write A, read D. Each of B, C, D evaluates once per write.
void BM_Diamond(benchmark::State& state) {
    Property<int> a(0);
    Property<int> b;
    Property<int> c;
    Property<int> d;
    SetupCost setup;
    b.set_binding([&] {
        ++evaluations;
        return a.get() + 1;
    });
    c.set_binding([&] {
        ++evaluations;
        return a.get() * 2;
    });
    d.set_binding([&] {
        ++evaluations;
        return b.get() + c.get();
    });
    setup.bindings_installed();
    benchmark::DoNotOptimize(d.get());
    setup.dependencies_recorded();

    LoopCost loop;
    int value = 0;
    for (auto _ : state) {
        a.set(++value);
        benchmark::DoNotOptimize(d.get());
    }
    loop.report(state, 4, 1);
    setup.report(state, 3, 4);
}
BENCHMARK(BM_Diamond);

// k writes to A before one read of B = A + 1: the binding evaluates once per read.
void BM_RepeatedWrites(benchmark::State& state) {
    const auto writes = static_cast<int>(state.range(0));
    Property<int> a(0);
    Property<int> b;
    b.set_binding([&] {
        ++evaluations;
        return a.get() + 1;
    });
    benchmark::DoNotOptimize(b.get());

    LoopCost loop;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) {
            a.set(++value);
        }
        benchmark::DoNotOptimize(b.get());
    }
    loop.report(state, 1, writes);
    state.counters["evals/read"] =
        state.counters["evals/write"].value * static_cast<double>(writes);
}
BENCHMARK(BM_RepeatedWrites)->Arg(10);

// B = sign of A stays 1 while A grows; D reads B. Dirty marking is eager and transitive, so D
// is marked by every write to A and evaluates once per write even though B's value is equal.
void BM_EqualRecompute(benchmark::State& state) {
    Property<int> a(1);
    Property<int> b;
    Property<int> d;
    std::uint64_t d_evaluations = 0;
    b.set_binding([&] {
        ++evaluations;
        return a.get() > 0 ? 1 : 0;
    });
    d.set_binding([&] {
        ++d_evaluations;
        return b.get() + 1;
    });
    benchmark::DoNotOptimize(d.get());

    LoopCost loop;
    const std::uint64_t d_at_start = d_evaluations;
    int value = 1;
    for (auto _ : state) {
        a.set(++value);
        benchmark::DoNotOptimize(d.get());
    }
    loop.report(state, 2, 1);
    state.counters["dependent_evals/write"] =
        static_cast<double>(d_evaluations - d_at_start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EqualRecompute);

// B = use_x ? X : Y. Each iteration flips the switch, reads B, then writes the input B no
// longer reads, which must leave B clean.
void BM_SwitchingInputs(benchmark::State& state) {
    Property<bool> use_x(true);
    Property<int> x(1);
    Property<int> y(2);
    Property<int> b;
    b.set_binding([&] {
        ++evaluations;
        return use_x.get() ? x.get() : y.get();
    });
    benchmark::DoNotOptimize(b.get());

    LoopCost loop;
    std::uint64_t stale_marks = 0;
    bool flag = true;
    int value = 0;
    for (auto _ : state) {
        flag = !flag;
        use_x.set(flag);
        benchmark::DoNotOptimize(b.get());
        (flag ? y : x).set(++value);
        stale_marks += b.is_dirty() ? 1 : 0;
    }
    loop.report(state, 2, 1);
    state.counters["stale_marks"] = static_cast<double>(stale_marks);
}
BENCHMARK(BM_SwitchingInputs);

// Reading a clean bound property from plain code: no evaluation, no allocation.
void BM_ReadClean(benchmark::State& state) {
    Property<int> a(3);
    Property<int> b;
    b.set_binding([&] { return a.get() + 1; });
    benchmark::DoNotOptimize(b.get());

    LoopCost loop;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.get());
    }
    loop.report(state, 0, 0);
}
BENCHMARK(BM_ReadClean);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
