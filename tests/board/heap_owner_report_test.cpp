/*
 * Checks a per-owner account of heap bytes against the heap's own figures and against sizes worked
 * out from the types. The heap tests put a first-fit heap over static storage behind the global
 * heap backend, allocate under an owner scope or through a type that names its own owner, and copy
 * the figures out while the blocks are still live. The comparisons follow once that heap is gone
 * and the earlier backend is back. Backend and observer are process-wide state, so a block has to
 * be freed before the heap it came from is taken away; the dependency cell pool is the exception.
 */
#include "board/first_fit_heap.h"
#include "board/heap_owner_report.h"
#include "core/base/allocator.h"
#include "core/base/heap_owner.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/models/vec_model.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"
#include "support/test_component.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace korva {
namespace {

constexpr std::size_t G = FirstFitHeap::GRANULE;

// The usable bytes the first-fit heap gives an allocation of size bytes.
constexpr std::size_t usable(std::size_t size) {
    // Rounds up to whole granules, with 0 counted as 1 so that an empty request still takes one
    // granule. If G were 8, 13 would give (13 + 7) / 8 * 8 = 16. The header is not included.
    return (std::max<std::size_t>(size, 1) + G - 1) / G * G;
}

std::size_t owner_bytes(const HeapOwnerFigures& figures, HeapOwner owner) {
    return figures.owners[static_cast<std::size_t>(owner)].bytes;
}
std::size_t owner_blocks(const HeapOwnerFigures& figures, HeapOwner owner) {
    return figures.owners[static_cast<std::size_t>(owner)].blocks;
}

// A heap of its own behind the seam, with a report over it, for the life of a test. The
// storage is the test's and outlives it: the dependency cell pool keeps its blocks for good.
class ReportedHeap {
public:
    explicit ReportedHeap(std::span<std::byte> storage, bool reported = true)
        : report_(heap_) {
        heap_.init(storage);
        // The call hands back the backend it replaces, which the destructor needs to put back. The
        // heap is initialised first because allocations may reach it from here on.
        host_ = set_heap_backend(heap_.backend());
        // Without the install the report exists but observes nothing, which gives run_workload its
        // baseline.
        if (reported) {
            report_.install();
        }
    }
    ~ReportedHeap() {
        // The observer goes first, so that the host backend's allocations are not reported to an
        // object about to be destroyed.
        set_heap_observer(nullptr);
        set_heap_backend(host_);
    }
    ReportedHeap(const ReportedHeap&) = delete;
    ReportedHeap& operator=(const ReportedHeap&) = delete;

    FirstFitHeap& heap() { return heap_; }
    HeapOwnerReport& report() { return report_; }

private:
    // Declared before report_, which is constructed from it and so must also be destroyed before
    // it.
    FirstFitHeap heap_;
    HeapOwnerReport report_;
    HeapBackend host_{};
};

// A binding whose type the test can name, to know its holder's size.
struct PlusOne {
    // Held by pointer, so the source must outlive the binding; build_scene declares it before the
    // followers for that reason.
    const Property<int>* source;
    int operator()() const { return source->get() + 1; }
};

// Plain results that outlive the scene. The class is kept as a slot number, to be looked up in the
// copied figures.
struct SceneFigures {
    HeapOwnerFigures figures;
    std::size_t dependency_blocks = 0;
    std::optional<std::size_t> class_slot; // the test class's slot in the report
    std::size_t classes = 0;
};

// A component instance, N properties bound to one source, and a model of M rows.
template <std::size_t N, std::size_t M>
SceneFigures build_scene(std::span<std::byte> storage) {
    SceneFigures result;
    testing::Lifetimes lifetimes;
    // The pool is shared by all scenes in the process and keeps its blocks, so only the growth
    // during this scene belongs to this heap. A later scene may find enough spare cells and add
    // none.
    const std::size_t cell_blocks_before = detail::DEPENDENCY_CELL_POOL.blocks;
    ReportedHeap reported(storage);
    {
        auto instance = VRc<testing::TestVTable, testing::Counted>::make(lifetimes, 7);
        Property<int> source(1);
        std::array<Property<int>, N> followers;
        for (Property<int>& follower : followers) {
            follower.set_binding(PlusOne{&source});
            // The source's 1 plus 1: the binding has run and has read the source.
            EXPECT_EQ(follower.get(), 2);
        }
        VecModel<int> model(std::vector<int>(M, 5));
        // Taken while instance, bindings and rows are all alive; after the inner block they would
        // have left their owners.
        result.figures = reported.report().now();
        for (std::size_t slot = 0; slot < reported.report().class_count(); ++slot) {
            // Classes are told apart by the address of their static vtable, not by name. Without a
            // match the slot stays empty and expect_scene_owners stops there.
            if (reported.report().classes()[slot].identity ==
                &static_vtable<testing::TestVTable, testing::Counted>) {
                result.class_slot = slot;
            }
        }
        result.classes = reported.report().class_count();
    }
    result.dependency_blocks = detail::DEPENDENCY_CELL_POOL.blocks - cell_blocks_before;
    return result;
}

template <std::size_t N, std::size_t M>
void expect_scene_owners() {
    // Static in a template, so each pair of N and M has storage of its own. Pool blocks left in
    // one scene's storage are therefore not overwritten when the next scene sets up its heap.
    alignas(64) static std::byte storage[64 * 1024];
    const SceneFigures scene = build_scene<N, M>(storage);
    const HeapOwnerFigures& figures = scene.figures;

    const std::size_t instance =
        usable(detail::vrc_block_layout(Layout::of<testing::Counted>()).value().size);
    EXPECT_EQ(owner_blocks(figures, HeapOwner::ComponentInstance), 1u);
    EXPECT_EQ(owner_bytes(figures, HeapOwner::ComponentInstance), instance);
    ASSERT_TRUE(scene.class_slot.has_value());
    // Bindings and model rows add no class; the component is the one entry.
    EXPECT_EQ(scene.classes, 1u);
    EXPECT_EQ(figures.classes[*scene.class_slot].bytes, instance);
    EXPECT_EQ(figures.classes[*scene.class_slot].blocks, 1u);

    using Holder = detail::BindingHolderOf<FunctionBinding<int, PlusOne>>;
    EXPECT_EQ(owner_blocks(figures, HeapOwner::BindingHolder), N);
    // Holders are separate blocks and are rounded one by one, hence N * usable(size) and not
    // usable(N * size).
    EXPECT_EQ(owner_bytes(figures, HeapOwner::BindingHolder), N * usable(sizeof(Holder)));

    EXPECT_EQ(owner_blocks(figures, HeapOwner::ModelRows), 1u);
    EXPECT_EQ(owner_bytes(figures, HeapOwner::ModelRows), usable(M * sizeof(int)));

    // One pool block is a pointer followed by its array of cells, rounded as a whole.
    const std::size_t cell_block =
        usable(sizeof(void*) + DEPENDENCY_CELL_SIZE * DEPENDENCY_CELLS_PER_BLOCK);
    EXPECT_EQ(owner_blocks(figures, HeapOwner::DependencyCells), scene.dependency_blocks);
    EXPECT_EQ(owner_bytes(figures, HeapOwner::DependencyCells),
              scene.dependency_blocks * cell_block);

    // Every block has its header, and the owners and headers add up to the heap's bytes in use.
    std::size_t blocks = 0;
    std::size_t bytes = 0;
    // The sum takes in all owners, Other too, so a block the report missed shows up as a
    // difference from the heap's total.
    for (const HeapOwnerBytes& owner : figures.owners) {
        blocks += owner.blocks;
        bytes += owner.bytes;
    }
    EXPECT_EQ(figures.header_bytes, blocks * FirstFitHeap::HEADER);
    EXPECT_EQ(figures.used_bytes, bytes + figures.header_bytes);
}

TEST(HeapOwnerReport, AttributesASmallSceneToItsOwners) {
    expect_scene_owners<1, 1>();
    expect_scene_owners<5, 3>();
    expect_scene_owners<40, 100>();
}

// The peak is reached with the 1000-byte cache. That is freed before the 100-byte timer block is
// made, so the peak still lists the cache and knows no timer, while the current figures show the
// reverse.
TEST(HeapOwnerReport, FreedBlocksLeaveTheirOwnerAndThePeakKeepsThem) {
    alignas(64) static std::byte storage[16 * 1024];
    HeapOwnerFigures at_peak;
    HeapOwnerFigures at_end;
    std::size_t heap_peak = 0;
    {
        ReportedHeap reported(storage);
        {
            const HeapOwnerScope owner(HeapOwner::RendererCache);
            auto cache = std::make_unique<std::byte[]>(1000);
        }
        const HeapOwnerScope owner(HeapOwner::Timer);
        auto timer = std::make_unique<std::byte[]>(100);
        at_peak = reported.report().at_peak();
        at_end = reported.report().now();
        heap_peak = reported.heap().stats().peak_used_bytes;
    }
    EXPECT_EQ(owner_bytes(at_peak, HeapOwner::RendererCache), usable(1000));
    EXPECT_EQ(owner_bytes(at_peak, HeapOwner::Timer), 0u);
    EXPECT_EQ(at_peak.used_bytes, heap_peak);
    EXPECT_EQ(owner_bytes(at_end, HeapOwner::RendererCache), 0u);
    EXPECT_EQ(owner_bytes(at_end, HeapOwner::Timer), usable(100));
    // One live block and its header are all that is left in use.
    EXPECT_EQ(at_end.used_bytes, usable(100) + FirstFitHeap::HEADER);
}

TEST(HeapOwnerReport, CountsTheFreeBytesOutsideTheLargestFreeBlock) {
    alignas(64) static std::byte storage[16 * 1024];
    HeapOwnerFigures figures;
    FirstFitHeapStats heap;
    {
        ReportedHeap reported(storage);
        void* first = heap_allocate(200, G);
        void* hole = heap_allocate(300, G);
        void* last = heap_allocate(40, G);
        // The hole lies between two live blocks and cannot merge with the free tail. The tail,
        // most of the 16 KiB, stays the largest free block, so the hole with its header is exactly
        // what counts as fragmented.
        heap_deallocate(hole);
        figures = reported.report().now();
        heap = reported.heap().stats();
        heap_deallocate(first);
        heap_deallocate(last);
    }
    EXPECT_EQ(figures.fragmented_free_bytes, usable(300) + FirstFitHeap::HEADER);
    EXPECT_EQ(figures.free_bytes, heap.free_bytes);
}

TEST(HeapOwnerReport, AValueNamesItselfOnlyWhereNoScopeIsOpen) {
    alignas(64) static std::byte storage[16 * 1024];
    HeapOwnerFigures figures;
    {
        ReportedHeap reported(storage);
        SharedVector<float> text_like;
        SharedVector<float> layout;
        // No scope is open here, so the vector's block goes to SharedValue. The same resize inside
        // the LayoutCache scope goes to that scope instead, with equal bytes for the same 10
        // floats.
        text_like.resize(10, 0.0f);
        {
            const HeapOwnerScope owner(HeapOwner::LayoutCache);
            layout.resize(10, 0.0f);
        }
        figures = reported.report().now();
    }
    EXPECT_EQ(owner_blocks(figures, HeapOwner::SharedValue), 1u);
    EXPECT_EQ(owner_blocks(figures, HeapOwner::LayoutCache), 1u);
    EXPECT_EQ(owner_bytes(figures, HeapOwner::SharedValue),
              owner_bytes(figures, HeapOwner::LayoutCache));
    EXPECT_EQ(current_heap_owner().owner, HeapOwner::Other);
}

// The same allocations and frees, with and without the report: the heap's figures must not
// tell them apart.
FirstFitHeapStats run_workload(std::span<std::byte> storage, bool reported) {
    ReportedHeap heap(storage, reported);
    std::vector<void*> live;
    // The vector's own buffer comes from this heap as well. Reserving it up front makes it one
    // block, with no regrowth among the measured allocations.
    live.reserve(64);
    for (std::size_t i = 0; i < 64; ++i) {
        const HeapOwnerScope owner(static_cast<HeapOwner>(i % HEAP_OWNER_COUNT));
        // Sizes run from 1 to 300 in a fixed scatter: i = 1 gives 38, i = 9 gives 1 + 333 % 300 =
        // 34. Every fifth block asks for 64-byte alignment.
        live.push_back(heap_allocate(1 + (i * 37) % 300, i % 5 == 0 ? 64 : G));
        if (i % 3 == 0) {
            // Frees an older block to leave holes: i = 6 frees block 3, i = 9 frees block 4, and i
            // = 0 frees the block just made. No index comes up twice.
            heap_deallocate(live[i / 2]);
            live[i / 2] = nullptr;
        }
    }
    // Read before the clean-up, while the holes are still there to compare.
    const FirstFitHeapStats stats = heap.heap().stats();
    for (void* block : live) {
        // Slots emptied above are passed as null, so this loop relies on null being accepted.
        heap_deallocate(block);
    }
    return stats;
}

// Both runs get storage of the same size and alignment, so any difference would come from the
// report, for instance from memory it took out of the heap it observes.
TEST(HeapOwnerReport, ChangesNoFigureOfTheHeap) {
    alignas(64) static std::byte with_report[32 * 1024];
    alignas(64) static std::byte without_report[32 * 1024];
    const FirstFitHeapStats reported = run_workload(with_report, true);
    const FirstFitHeapStats plain = run_workload(without_report, false);
    EXPECT_EQ(reported.used_bytes, plain.used_bytes);
    EXPECT_EQ(reported.peak_used_bytes, plain.peak_used_bytes);
    EXPECT_EQ(reported.largest_free_block, plain.largest_free_block);
    EXPECT_EQ(reported.free_blocks, plain.free_blocks);
}

struct TrimCase {
    const char* compiler_text;
    const char* name;
};

TEST(HeapOwnerReport, TrimsTheCompilersTextToTheClassName) {
    // Two spellings of the compiler's function text are covered, with and without the word "with".
    // The name ends at a semicolon or the closing bracket, not at a comma, since A<B, C> contains
    // one. Text without a type is returned as it is.
    const TrimCase cases[] = {
        {"const char* korva::heap_owner_type_name() [with T = korva::HomePage]", "korva::HomePage"},
        {"const char *korva::heap_owner_type_name() [T = korva::CopiesPage<korva::CopyFlow>]",
         "korva::CopiesPage<korva::CopyFlow>"},
        {"const char* f() [with T = A<B, C>; U = int]", "A<B, C>"},
        {"no type here", "no type here"},
    };
    for (const TrimCase& c : cases) {
        char buffer[64];
        EXPECT_STREQ(trimmed_class_name(c.compiler_text, buffer, sizeof buffer), c.name);
    }
    char buffer[64];
    EXPECT_STREQ(trimmed_class_name(nullptr, buffer, sizeof buffer), "");
}

} // namespace
} // namespace korva
