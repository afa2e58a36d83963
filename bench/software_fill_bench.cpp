// The software renderer's fill and span routines over a full 480 × 272 RGB565 frame.
//
// BM_OpaqueFillAgainstMemoryFill times an opaque full-frame fill through the command processor
// and a plain 16-bit memory fill of the same buffer in one run, and reports both in ns per
// pixel and their ratio (the fill should stay within 1.2 of memory speed). The other cases
// report ns per pixel for translucent fills, rounded cards, gradients and textures.
//
// Instructions per pixel, independent of machine load: run the ten fixed frames under
// callgrind, counting only inside the processor, and divide by 10 × 130560 pixels:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='korva::RenderToBuffer::process_*'
//     build/release/bench/software_fill_bench --benchmark_filter=BM_TenOpaqueFrames
// (one command line).

#include "renderers/software/render_to_buffer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

namespace korva {
namespace {

constexpr std::int16_t width = 480;
constexpr std::int16_t height = 272;
constexpr double pixels = double{width} * height;
const PhysicalRectI16 screen{{0, 0}, {width, height}};

struct FrameBuffer {
    std::vector<Rgb565Pixel> pixels = std::vector<Rgb565Pixel>(std::size_t{width} * height);
    RenderToBuffer renderer{TargetPixelSlice::from_span(pixels, width), PhysicalRegion(screen)};
};

// Seconds per pixel (shown with its SI prefix), from the pixels of one iteration and the time.
benchmark::Counter per_pixel(double pixels_per_iteration) {
    return benchmark::Counter(pixels_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

template <typename Work>
double seconds_of(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpaqueFillAgainstMemoryFill(benchmark::State& state) {
    FrameBuffer frame;
    auto* words = reinterpret_cast<std::uint16_t*>(frame.pixels.data());
    const PremultipliedRgbaColor opaque{0x20, 0x40, 0x60, 0xFF};
    std::uint16_t value = 0;
    double fill_seconds = 0;
    double memory_seconds = 0;
    for (auto _ : state) {
        const double fill = seconds_of([&] {
            frame.renderer.process_simple_rectangle(screen, opaque);
            benchmark::ClobberMemory();
        });
        const double memory = seconds_of([&] {
            std::fill_n(words, frame.pixels.size(), ++value);
            benchmark::ClobberMemory();
        });
        fill_seconds += fill;
        memory_seconds += memory;
        state.SetIterationTime(fill);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fill_ns_per_px"] = fill_seconds / frames / pixels * 1e9;
    state.counters["memory_ns_per_px"] = memory_seconds / frames / pixels * 1e9;
    state.counters["fill_over_memory"] = fill_seconds / memory_seconds;
}
BENCHMARK(BM_OpaqueFillAgainstMemoryFill)->UseManualTime();

// Exactly ten opaque frames, for counting instructions under callgrind.
void BM_TenOpaqueFrames(benchmark::State& state) {
    FrameBuffer frame;
    for (auto _ : state) {
        frame.renderer.process_simple_rectangle(screen, {0x20, 0x40, 0x60, 0xFF});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenOpaqueFrames)->Iterations(10);

void BM_TranslucentFill(benchmark::State& state) {
    FrameBuffer frame;
    for (auto _ : state) {
        frame.renderer.process_simple_rectangle(screen, {0x10, 0x20, 0x30, 0x80});
        benchmark::ClobberMemory();
    }
    state.counters["time_per_px"] = per_pixel(pixels);
}
BENCHMARK(BM_TranslucentFill);

// A full-frame card with rounded corners and a border.
void BM_RoundedCard(benchmark::State& state) {
    FrameBuffer frame;
    const auto radius = static_cast<std::int16_t>(state.range(0));
    const RoundedRectangle card{.radius = {radius, radius, radius, radius},
                                .width = 2,
                                .border_color = {0x00, 0x30, 0x70, 0xFF},
                                .inner_color = {0xFF, 0xFF, 0xFF, 0xFF}};
    for (auto _ : state) {
        frame.renderer.process_rounded_rectangle(screen, card);
        benchmark::ClobberMemory();
    }
    state.counters["time_per_px"] = per_pixel(pixels);
}
BENCHMARK(BM_RoundedCard)->Arg(10)->Arg(30);

void BM_LinearGradient(benchmark::State& state) {
    FrameBuffer frame;
    const LinearGradientCommand gradient{.start_color = {0x00, 0x5F, 0xB8, 0xFF},
                                         .end_color = {0xFF, 0xC0, 0x00, 0xFF},
                                         .slope = static_cast<std::uint8_t>(state.range(0)),
                                         .flags = linear_gradient_flags::FROM_TOP_LEFT};
    for (auto _ : state) {
        frame.renderer.process_linear_gradient(screen, gradient);
        benchmark::ClobberMemory();
    }
    state.counters["time_per_px"] = per_pixel(pixels);
}
BENCHMARK(BM_LinearGradient)->Arg(0)->Arg(128);

void BM_RadialGradient(benchmark::State& state) {
    FrameBuffer frame;
    const RadialGradientCommand gradient{.stops = {{{0, 0, 0, 255}, 0}, {{255, 255, 255, 255}, 1}},
                                         .center_x = 240,
                                         .center_y = 136,
                                         .radius = 200};
    for (auto _ : state) {
        frame.renderer.process_radial_gradient(screen, gradient);
        benchmark::ClobberMemory();
    }
    state.counters["time_per_px"] = per_pixel(pixels);
}
BENCHMARK(BM_RadialGradient);

// A texture tiled over the frame, 1:1, in the formats the panel's images use.
void BM_Texture(benchmark::State& state) {
    FrameBuffer frame;
    const auto format = static_cast<TexturePixelFormat>(state.range(0));
    std::vector<std::uint8_t> texels(64 * 64 * bytes_per_pixel(format));
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint8_t>(i * 7);
    }
    const SceneTexture texture{.data = texels,
                               .pixel_stride = 64,
                               .format = format,
                               .source_width = 64,
                               .source_height = 64,
                               .extra = {.color = 0xFFFFFFFF}};
    for (auto _ : state) {
        frame.renderer.process_scene_texture(screen, texture);
        benchmark::ClobberMemory();
    }
    state.counters["time_per_px"] = per_pixel(pixels);
}
BENCHMARK(BM_Texture)
    ->Arg(static_cast<int>(TexturePixelFormat::Rgb))
    ->Arg(static_cast<int>(TexturePixelFormat::RgbaPremultiplied))
    ->Arg(static_cast<int>(TexturePixelFormat::AlphaMap));

} // namespace
} // namespace korva
BENCHMARK_MAIN();
