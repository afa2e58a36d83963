// The reactive core side by side with Qt 6's bindable properties (QProperty with setBinding),
// in one process: the same binding shapes built in both engines, the same operation timed, the
// same results checked. Repetitions run interleaved in random order; the table at the end gives
// the median time per operation of each engine and the ratio ours / Qt's, then the heap each
// engine takes per binding and per dependency.
//
// Counters per case: evals/write (binding evaluations per write of the input, per binding where
// there are many) and allocs/iter (heap allocations in the timed loop), for both engines.
//
// Heap is counted at both doors an engine can use: global operator new (the allocator seam,
// which Qt's operator new also reaches) and the C library's malloc, replaced here by a counting
// forwarder that leaves out the seam's own calls, so that nothing is counted twice. Sizes are
// the requested ones through the seam and the usable ones for direct malloc calls.
#include "core/base/allocator.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"
#include "median_reporter.h"

#include <QtCore/QProperty>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The C library's own entry points, behind the forwarders below.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
}

namespace {

struct MallocCount {
    std::int64_t bytes = 0;
    std::uint64_t allocations = 0;
};
constinit MallocCount direct_malloc;
// Set while the allocator seam's backend runs: the seam counts those blocks itself.
constinit bool inside_seam = false;

void count_allocated(void* block) {
    if (block != nullptr && !inside_seam) {
        direct_malloc.bytes += static_cast<std::int64_t>(malloc_usable_size(block));
        ++direct_malloc.allocations;
    }
}
void count_freed(void* block) {
    if (block != nullptr && !inside_seam) {
        direct_malloc.bytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    }
}

} // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    void* block = __libc_malloc(size);
    count_allocated(block);
    return block;
}
void free(void* block) noexcept {
    count_freed(block);
    __libc_free(block);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    count_allocated(block);
    return block;
}
void* realloc(void* block, std::size_t size) noexcept {
    count_freed(block);
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0) {
        count_allocated(block); // the old block stays
        return nullptr;
    }
    count_allocated(moved);
    return moved;
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    void* block = __libc_memalign(align, size);
    count_allocated(block);
    return block;
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    return memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    void* block = memalign(align, size);
    if (block == nullptr) {
        return 12; // ENOMEM
    }
    *out = block;
    return 0;
}
}

namespace {

using korva::heap_stats;

// The allocator seam's backend, wrapped so that the forwarders can tell its calls apart.
korva::HeapBackend seam_backend;

void* seam_allocate(void* state, std::size_t size, std::size_t align) {
    inside_seam = true;
    void* block = seam_backend.allocate(state, size, align);
    inside_seam = false;
    return block;
}
void seam_deallocate(void* state, void* block) {
    inside_seam = true;
    seam_backend.deallocate(state, block);
    inside_seam = false;
}
std::size_t seam_block_size(void* state, const void* block) {
    return seam_backend.block_size(state, block);
}

// Everything either engine has taken from the heap, at one moment. The dependency cell pool
// keeps its blocks once carved, so its cells count by what they take of a block: the cells in
// use at their share of the block's bytes and of its one allocation.
struct HeapUse {
    double bytes = 0;
    double allocations = 0;

    static HeapUse now() {
        const korva::HeapStats seam = heap_stats();
        const korva::DependencyCellPoolStats pool = korva::dependency_cell_pool_stats();
        const auto cells_per_block = static_cast<double>(korva::DEPENDENCY_CELLS_PER_BLOCK);
        const auto blocks = static_cast<double>(pool.blocks);
        const auto cells = static_cast<double>(pool.cells_in_use());
        const double block_bytes = cells_per_block * korva::DEPENDENCY_CELL_SIZE;
        return {static_cast<double>(seam.current_bytes) + static_cast<double>(direct_malloc.bytes) -
                    blocks * block_bytes + cells * (block_bytes / cells_per_block),
                static_cast<double>(seam.allocation_count + direct_malloc.allocations) - blocks +
                    cells / cells_per_block};
    }
    HeapUse operator-(const HeapUse& earlier) const {
        return {bytes - earlier.bytes, allocations - earlier.allocations};
    }
};

std::uint64_t evaluations = 0;

// The two engines behind one set of operations.
struct KorvaEngine {
    static constexpr const char* name = "korva";
    template <typename T>
    using Property = korva::Property<T>;

    template <typename T>
    static T get(const Property<T>& property) {
        return property.get();
    }
    template <typename T>
    static void set(Property<T>& property, T value) {
        property.set(value);
    }
    template <typename T, typename F>
    static void bind(Property<T>& property, F function) {
        property.set_binding(std::move(function));
    }
};

struct QtEngine {
    static constexpr const char* name = "qt";
    template <typename T>
    using Property = QProperty<T>;

    template <typename T>
    static T get(const Property<T>& property) {
        return property.value();
    }
    template <typename T>
    static void set(Property<T>& property, T value) {
        property.setValue(value);
    }
    template <typename T, typename F>
    static void bind(Property<T>& property, F function) {
        property.setBinding(std::move(function));
    }
};

// Evaluations and allocations of a timed loop.
class LoopCost {
public:
    LoopCost()
        : evaluations_(evaluations)
        , heap_(HeapUse::now()) {}

    void report(benchmark::State& state, double writes_per_iteration, bool correct) const {
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["evals/write"] =
            static_cast<double>(evaluations - evaluations_) / (iterations * writes_per_iteration);
        state.counters["allocs/iter"] = (HeapUse::now() - heap_).allocations / iterations;
        if (!correct) {
            state.SkipWithError("wrong result");
        }
    }

private:
    std::uint64_t evaluations_;
    HeapUse heap_;
};

constexpr int chain_length = 1000;
constexpr int fan_out_width = 1000;
constexpr int created_bindings = 1000;

// root <- p[0] <- ... <- p[999]: write the root, read the end.
template <typename E>
void chain(benchmark::State& state) {
    typename E::template Property<int> root(0);
    auto links = std::make_unique<typename E::template Property<int>[]>(chain_length);
    for (int i = 0; i < chain_length; ++i) {
        const auto* previous = i == 0 ? &root : &links[i - 1];
        E::bind(links[i], [previous] {
            ++evaluations;
            return E::get(*previous) + 1;
        });
    }
    benchmark::DoNotOptimize(E::get(links[chain_length - 1]));
    const LoopCost cost;
    bool correct = true;
    int value = 0;
    for (auto _ : state) {
        E::set(root, ++value);
        correct &= E::get(links[chain_length - 1]) == value + chain_length;
    }
    cost.report(state, chain_length, correct);
}

// One property read by 1000 bindings: write it, read them all.
template <typename E>
void fan_out(benchmark::State& state) {
    typename E::template Property<int> source(0);
    auto readers = std::make_unique<typename E::template Property<int>[]>(fan_out_width);
    for (int i = 0; i < fan_out_width; ++i) {
        E::bind(readers[i], [&source, i] {
            ++evaluations;
            return E::get(source) + i;
        });
    }
    const LoopCost cost;
    bool correct = true;
    int value = 0;
    for (auto _ : state) {
        E::set(source, ++value);
        std::int64_t sum = 0;
        for (int i = 0; i < fan_out_width; ++i) {
            sum += E::get(readers[i]);
        }
        correct &= sum == std::int64_t{fan_out_width} * value +
                              std::int64_t{fan_out_width} * (fan_out_width - 1) / 2;
    }
    cost.report(state, fan_out_width, correct);
}

// a <- b, a <- c, b and c <- d: write a, read d.
template <typename E>
void diamond(benchmark::State& state) {
    typename E::template Property<int> a(0);
    typename E::template Property<int> b;
    typename E::template Property<int> c;
    typename E::template Property<int> d;
    E::bind(b, [&] {
        ++evaluations;
        return E::get(a) + 1;
    });
    E::bind(c, [&] {
        ++evaluations;
        return E::get(a) * 2;
    });
    E::bind(d, [&] {
        ++evaluations;
        return E::get(b) + E::get(c);
    });
    const LoopCost cost;
    bool correct = true;
    int value = 0;
    for (auto _ : state) {
        E::set(a, ++value);
        correct &= E::get(d) == 3 * value + 1;
    }
    cost.report(state, 1, correct);
}

// b = use_x ? x : y. Flip the switch, read b, then write the input b no longer reads, which must
// leave b as it is.
template <typename E>
void dynamic_dependencies(benchmark::State& state) {
    typename E::template Property<bool> use_x(true);
    typename E::template Property<int> x(1);
    typename E::template Property<int> y(2);
    typename E::template Property<int> b;
    E::bind(b, [&] {
        ++evaluations;
        return E::get(use_x) ? E::get(x) : E::get(y);
    });
    const LoopCost cost;
    bool correct = true;
    bool flag = true;
    int value = 2;
    for (auto _ : state) {
        flag = !flag;
        E::set(use_x, flag);
        const int expected = flag ? E::get(x) : E::get(y);
        correct &= E::get(b) == expected;
        auto& unread = flag ? y : x;
        E::set(unread, ++value);
        correct &= E::get(b) == expected;
    }
    cost.report(state, 2, correct);
}

// b = (a > 0) keeps its value while a grows; d and e read b. Only b needs to run again.
template <typename E>
void equal_recomputation(benchmark::State& state) {
    typename E::template Property<int> a(1);
    typename E::template Property<int> b;
    typename E::template Property<int> d;
    typename E::template Property<int> e;
    E::bind(b, [&] {
        ++evaluations;
        return E::get(a) > 0 ? 1 : 0;
    });
    E::bind(d, [&] {
        ++evaluations;
        return E::get(b) + 1;
    });
    E::bind(e, [&] {
        ++evaluations;
        return E::get(d) * 2;
    });
    const LoopCost cost;
    bool correct = true;
    int value = 1;
    for (auto _ : state) {
        E::set(a, ++value);
        correct &= E::get(e) == 4;
    }
    cost.report(state, 1, correct);
}

// Ten writes to a, then one read of b = a + 1.
template <typename E>
void writes_then_read(benchmark::State& state) {
    typename E::template Property<int> a(0);
    typename E::template Property<int> b;
    E::bind(b, [&] {
        ++evaluations;
        return E::get(a) + 1;
    });
    const LoopCost cost;
    bool correct = true;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            E::set(a, ++value);
        }
        correct &= E::get(b) == value + 1;
    }
    cost.report(state, 10, correct);
}

// Creating 1000 bindings on one source and reading each once (which records its dependency),
// then destroying them.
template <typename E>
void create_bindings(benchmark::State& state) {
    typename E::template Property<int> source(7);
    const LoopCost cost;
    bool correct = true;
    for (auto _ : state) {
        auto bound = std::make_unique<typename E::template Property<int>[]>(created_bindings);
        for (int i = 0; i < created_bindings; ++i) {
            E::bind(bound[i], [&source, i] {
                ++evaluations;
                return E::get(source) + i;
            });
        }
        for (int i = 0; i < created_bindings; ++i) {
            correct &= E::get(bound[i]) == 7 + i;
        }
    }
    cost.report(state, created_bindings, correct);
}

// Reading a clean bound property from plain code: no evaluation.
template <typename E>
void clean_read(benchmark::State& state) {
    typename E::template Property<int> a(3);
    typename E::template Property<int> b;
    E::bind(b, [&] {
        ++evaluations;
        return E::get(a) + 1;
    });
    (void)E::get(b);
    const LoopCost cost;
    bool correct = true;
    for (auto _ : state) {
        correct &= E::get(b) == 4;
    }
    cost.report(state, 1, correct);
}

struct Case {
    const char* name;
    void (*korva)(benchmark::State&);
    void (*qt)(benchmark::State&);
};

const Case cases[] = {
    {"chain of 1000", chain<KorvaEngine>, chain<QtEngine>},
    {"fan-out 1 -> 1000", fan_out<KorvaEngine>, fan_out<QtEngine>},
    {"diamond", diamond<KorvaEngine>, diamond<QtEngine>},
    {"dynamic dependencies", dynamic_dependencies<KorvaEngine>, dynamic_dependencies<QtEngine>},
    {"equal recomputation", equal_recomputation<KorvaEngine>, equal_recomputation<QtEngine>},
    {"10 writes then one read", writes_then_read<KorvaEngine>, writes_then_read<QtEngine>},
    {"creating 1000 bindings", create_bindings<KorvaEngine>, create_bindings<QtEngine>},
    {"clean read", clean_read<KorvaEngine>, clean_read<QtEngine>},
};

std::string benchmark_name(const Case& c, const char* engine) {
    return std::string(c.name) + "/" + engine;
}

// Heap taken by n bindings reading `reads` properties each, after their first evaluation.
template <typename E>
HeapUse heap_of_bindings(int n, int reads) {
    typename E::template Property<int> sources[8];
    const HeapUse before = HeapUse::now();
    auto bound = std::make_unique<typename E::template Property<int>[]>(n);
    const HeapUse arrays = HeapUse::now() - before;
    for (int i = 0; i < n; ++i) {
        E::bind(bound[i], [&sources, reads] {
            int sum = 0;
            for (int k = 0; k < reads; ++k) {
                sum += E::get(sources[k]);
            }
            return sum;
        });
    }
    for (int i = 0; i < n; ++i) {
        (void)E::get(bound[i]);
    }
    return HeapUse::now() - before - arrays;
}

template <typename E>
void print_heap_row() {
    constexpr int n = 1000;
    const HeapUse one = heap_of_bindings<E>(n, 1);
    const HeapUse five = heap_of_bindings<E>(n, 5);
    const double per_dependency_bytes = (five.bytes - one.bytes) / (4.0 * n);
    const double per_dependency_allocations = (five.allocations - one.allocations) / (4.0 * n);
    std::printf("| %-6s | %8.1f | %8.2f | %8.1f | %8.3f |\n", E::name, one.bytes / n,
                one.allocations / n, per_dependency_bytes, per_dependency_allocations);
}

} // namespace

int main(int argc, char** argv) {
    seam_backend =
        korva::set_heap_backend({seam_allocate, seam_deallocate, seam_block_size, nullptr});

    korva::bench::initialize_interleaved(argc, argv);

    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(benchmark_name(c, KorvaEngine::name).c_str(), c.korva);
        benchmark::RegisterBenchmark(benchmark_name(c, QtEngine::name).c_str(), c.qt);
    }
    korva::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n| case | korva ns | Qt ns | korva / Qt |\n|---|---:|---:|---:|\n");
    for (const Case& c : cases) {
        const auto ours = reporter.medians.find(benchmark_name(c, KorvaEngine::name));
        const auto theirs = reporter.medians.find(benchmark_name(c, QtEngine::name));
        if (ours == reporter.medians.end() || theirs == reporter.medians.end()) {
            continue;
        }
        std::printf("| %s | %.1f | %.1f | %.2f |\n", c.name, ours->second, theirs->second,
                    ours->second / theirs->second);
    }

    std::printf("\nHeap after the first evaluation, per binding (one dependency included) and per "
                "further dependency:\n\n");
    std::printf("| engine | bytes/binding | allocs/binding | bytes/dep | allocs/dep |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    print_heap_row<KorvaEngine>();
    print_heap_row<QtEngine>();
    benchmark::Shutdown();
    return 0;
}
