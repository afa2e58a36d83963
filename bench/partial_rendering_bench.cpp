// The partial renderer's per-frame comparison: compute_dirty_regions over a list of 100 cards,
// each a rectangle with two rectangles inside (301 items under the root), where one card moves
// every frame. Every item has been drawn before, so each carries its property tracker, and the
// geometry lives in properties read under a tracker, as in a window's frame.
//
// BM_OneMovedCard reports the time per item; its run of 100 fixed frames gives the instruction
// count, independent of machine load: under callgrind, counting only inside the computation,
// divide the instructions by 101 × 301 items (the set-up's first computation counts too):
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='korva::PartialRenderingState::compute_dirty_regions*'
//     build/release/bench/partial_rendering_bench --benchmark_filter=BM_OneMovedCard/iterations:100
// (one command line).

#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/properties/property.h"
#include "core/properties/property_tracker.h"
#include "renderers/software/minimal_software_window.h"
#include "renderers/software/partial_rendering_state.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace korva {
namespace {

constexpr std::uint32_t CARDS = 100;
constexpr std::uint32_t NODES = 1 + 3 * CARDS;

// Node 0 is the root; nodes 1 to CARDS the cards; card i's two children follow all cards.
constexpr std::array<ItemTreeNode, NODES> card_list_nodes() {
    std::array<ItemTreeNode, NODES> nodes{};
    nodes[0] = ItemTreeNode::item_node(CARDS, 1, 0, 0);
    for (std::uint32_t i = 0; i < CARDS; ++i) {
        const std::uint32_t card = 1 + i;
        const std::uint32_t first_child = 1 + CARDS + 2 * i;
        nodes[card] = ItemTreeNode::item_node(2, first_child, 0, card);
        nodes[first_child] = ItemTreeNode::item_node(0, NODES, card, first_child);
        nodes[first_child + 1] = ItemTreeNode::item_node(0, NODES, card, first_child + 1);
    }
    return nodes;
}

struct CardList {
    ItemTreeWeak self_weak;
    Empty root;
    std::array<Rectangle, NODES - 1> rectangles;
    std::array<Property<LogicalRect>, NODES> geometry;

    static constexpr std::array<ItemTreeNode, NODES> item_tree = card_list_nodes();
    static constexpr auto item_array() {
        std::array<VOffset<ItemVTable>, NODES> items{};
        items[0] = KORVA_ITEM(CardList, root);
        for (std::size_t i = 1; i < NODES; ++i) {
            items[i] = VOffset<ItemVTable>::of<Rectangle>(offsetof(CardList, rectangles) +
                                                          (i - 1) * sizeof(Rectangle));
        }
        return items;
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry[index].get(); }
};

// The list laid out in four columns of cards 110 × 10, their children inside; every item
// cached and drawn once, as after the first frame.
struct CardFrame {
    CardFrame() {
        list->geometry[0].set({{0, 0}, {480, 272}});
        for (std::uint32_t i = 0; i < CARDS; ++i) {
            const float x = 120.0f * static_cast<float>(i % 4);
            const float y = 10.0f * static_cast<float>(i / 4);
            list->geometry[1 + i].set({{x, y}, {110, 10}});
            list->geometry[1 + CARDS + 2 * i].set({{2, 2}, {50, 6}});
            list->geometry[2 + CARDS + 2 * i].set({{60, 2}, {40, 6}});
        }
        compute();
        auto cache = state.partial_cache().borrow_mut();
        for (std::size_t i = 0; i < list->rectangles.size(); ++i) {
            PartialRenderingCachedData* entry =
                cache->get_entry(cached_rendering_data(ItemRef::of(list->rectangles[i])));
            entry->dependency_tracker = std::make_unique<PropertyTracker<>>();
            entry->dependency_tracker->evaluate_as_dependency_root(
                [&] { list->rectangles[i].background.get(); });
        }
    }

    std::size_t compute() {
        DirtyRegion dirty;
        redraw.evaluate_as_dependency_root([&] {
            state.compute_dirty_regions(list, {}, {480, 272}, dirty, *adapter);
        });
        return dirty.count();
    }

    // Moves card 42 back and forth by one pixel.
    void move_card(std::uint64_t frame) {
        list->geometry[43].set({{240, 100 + static_cast<float>(frame % 2)}, {110, 10}});
    }

    Rc<WindowAdapter> adapter = MinimalSoftwareWindow::create(RepaintBufferType::SwappedBuffers);
    VRc<ItemTreeVTable, CardList> list = make_root_component<CardList>();
    PartialRenderingState state;
    PropertyTracker<> redraw;
};

void BM_OneMovedCard(benchmark::State& bench) {
    CardFrame frame;
    std::uint64_t n = 0;
    for (auto _ : bench) {
        frame.move_card(n++);
        benchmark::DoNotOptimize(frame.compute());
    }
    bench.counters["per_item"] = benchmark::Counter(
        NODES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneMovedCard);

// The same 100 frames each run, for the instruction count.
BENCHMARK(BM_OneMovedCard)->Iterations(100);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
