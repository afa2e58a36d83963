// The scene builder over a busy 480 × 272 page in the manner of the printer panel (the test
// component of tests/support/panel_scene.h: side bar with icons, picture cards, a clipped queue
// with progress bars, gradient ink bars, a translucent popup), walked from its item tree and
// drawn into an RGB565 frame.
//
// BM_FullFrame draws the whole frame, BM_PartialFrame only two dirty boxes (one queue row and
// the popup, 16 % of the frame), each reported in ns per pixel of the region drawn.
//
// Instructions per pixel drawn, independent of machine load: run the ten fixed frames under
// callgrind, counting only inside the walk, and divide by ten times the region's pixels
// (130560 for the full frame, 21280 for the partial one):
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='korva::render_component_to_buffer*'
//     build/release/bench/scene_builder_bench --benchmark_filter=BM_TenFullFrames
// and the same with --benchmark_filter=BM_TenPartialFrames (each one command line).

#include "renderers/software/scene_builder.h"
#include "support/panel_scene.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace korva {
namespace {

constexpr std::int16_t width = 480;
constexpr std::int16_t height = 272;

// Items only pass the adapter on; its address stands for the window's.
struct StandInAdapter {
    int unused = 0;
    WindowAdapter& get() { return *reinterpret_cast<WindowAdapter*>(this); }
};

struct PanelFrame {
    VRc<ItemTreeVTable, test_support::PanelScene> scene =
        make_root_component<test_support::PanelScene>();
    std::vector<Rgb565Pixel> pixels = std::vector<Rgb565Pixel>(std::size_t{width} * height);
    StandInAdapter adapter;

    void draw(const PhysicalRegion& region) {
        render_component_to_buffer(scene, adapter.get(), {{width, height}, ScaleFactor(1)},
                                   TargetPixelSlice::from_span(pixels, width), region);
        benchmark::ClobberMemory();
    }
};

PhysicalRegion full_region() {
    return PhysicalRegion(PhysicalRectI16{{0, 0}, {width, height}});
}

// The second queue row and the popup: what a progress step and a fading popup make dirty.
PhysicalRegion partial_region() {
    PhysicalRegion region;
    region.push({{208, 68}, {368, 116}});
    region.push({{300, 180}, {470, 260}});
    return region;
}

double area(const PhysicalRegion& region) {
    double pixels = 0;
    for (const PhysicalBoxI16& box : region.iter_box()) {
        pixels += static_cast<double>(box.area());
    }
    return pixels;
}

benchmark::Counter per_pixel(double pixels_per_iteration) {
    return benchmark::Counter(pixels_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void run_frames(benchmark::State& state, const PhysicalRegion& region) {
    PanelFrame frame;
    for (auto _ : state) {
        frame.draw(region);
    }
    state.counters["time_per_px"] = per_pixel(area(region));
    state.counters["region_px"] = area(region);
}

void BM_FullFrame(benchmark::State& state) {
    run_frames(state, full_region());
}
BENCHMARK(BM_FullFrame);

void BM_PartialFrame(benchmark::State& state) {
    run_frames(state, partial_region());
}
BENCHMARK(BM_PartialFrame);

// Exactly ten frames each, for counting instructions under callgrind.
void BM_TenFullFrames(benchmark::State& state) {
    run_frames(state, full_region());
}
BENCHMARK(BM_TenFullFrames)->Iterations(10);

void BM_TenPartialFrames(benchmark::State& state) {
    run_frames(state, partial_region());
}
BENCHMARK(BM_TenPartialFrames)->Iterations(10);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
