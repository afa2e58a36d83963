// Texts drawn through the scene builder in the Inter test fonts (tests/support/text_scene.h):
// the home page's print queue, five rows of an elided 15-pixel medium title over a 12-pixel
// status line, and a settings paragraph of 14 pixels wrapped into a column. Each frame is drawn
// whole into a 480 × 272 RGB565 buffer; the page is transparent, so only the glyphs are drawn.
// Reported per frame: the time, the time per glyph drawn, and the allocations (the frame's
// state stack and one glyph vector per text).
//
// Instructions per glyph, independent of machine load: run the ten fixed frames under callgrind,
// counting only inside the walk, and divide by ten times the glyphs per frame:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='korva::render_component_to_buffer*'
//     build/release/bench/text_drawing_bench --benchmark_filter=BM_TenQueueFrames

#include "core/base/allocator.h"
#include "renderers/software/fonts/matched_font.h"
#include "renderers/software/scene_builder.h"
#include "support/text_scene.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korva {
namespace {

constexpr std::int16_t width = 480;
constexpr std::int16_t height = 272;

using Scene = test_support::TextScene<11>;

// Items only pass the adapter on; its address stands for the window's.
struct StandInAdapter {
    int unused = 0;
    WindowAdapter& get() { return *reinterpret_cast<WindowAdapter*>(this); }
};

constexpr std::string_view titles[] = {"Quarterly report 2024 (final).pdf",
                                       "Holiday photos - beach.jpg", "Invoice 0042.pdf",
                                       "Meeting notes, March and April.docx", "Boarding pass.pdf"};
constexpr std::string_view statuses[] = {"Printing page 12 of 48", "Waiting", "Waiting", "Waiting",
                                         "Waiting"};
constexpr std::string_view settings_paragraph =
    "Documents sent to the printer wait in the queue until the printer is ready. Paper jams and "
    "empty cartridges pause the queue; it continues on its own once they are cleared.";

// The glyphs a frame draws: those with pixels, of every visible line, ellipses included.
std::uint64_t glyphs_drawn(const Scene& scene) {
    std::uint64_t glyphs = 0;
    for (std::uint32_t i = 0; i < scene.texts.size(); ++i) {
        const ComplexText& text = scene.texts[i];
        if (text.text.get().is_empty()) {
            continue;
        }
        FontRequest request;
        request.family = text.font_family.get();
        request.weight = text.font_weight.get();
        request.pixel_size = text.font_size.get();
        const MatchedFont font(request, ScaleFactor(1));
        const LogicalRect box = scene.geometry[Scene::text_index(i)];
        const SharedString content = text.text.get();
        const TextParagraphLayout paragraph{
            .text = content.as_str(),
            .layout = font.layout(),
            .max_width = static_cast<std::int16_t>(box.width()),
            .max_height = static_cast<std::int16_t>(box.height()),
            .wrap = text.wrap.get(),
            .overflow = text.overflow.get(),
        };
        paragraph.layout_lines([&](const LaidOutLine& line) {
            for (const Glyph& glyph : line.glyphs) {
                glyphs += font.font().render_glyph(glyph.glyph_id) ? 1 : 0;
            }
            glyphs += line.elision_glyph ? 1 : 0;
        });
    }
    return glyphs;
}

struct TextFrame {
    VRc<ItemTreeVTable, Scene> scene = make_root_component<Scene>();
    std::vector<Rgb565Pixel> pixels = std::vector<Rgb565Pixel>(std::size_t{width} * height);
    StandInAdapter adapter;

    TextFrame() {
        Scene& s = *scene;
        s.place(0, 0, 0, width, height);
        for (std::uint32_t row = 0; row < 5; ++row) {
            const float y = 12 + 48.0f * static_cast<float>(row);
            s.place(Scene::text_index(2 * row), 216, y, 160, 20);
            test_support::style_text(s.texts[2 * row], titles[row],
                                     {.size = 15,
                                      .weight = 500,
                                      .color = Color::from_argb_encoded(0xff473f74),
                                      .overflow = TextOverflow::Elide});
            s.place(Scene::text_index(2 * row + 1), 216, y + 20, 160, 16);
            test_support::style_text(s.texts[2 * row + 1], statuses[row],
                                     {.color = Color::from_argb_encoded(0xff6284ff)});
        }
    }

    void show_paragraph() {
        Scene& s = *scene;
        for (ComplexText& text : s.texts) {
            text.text.set(SharedString());
        }
        s.place(Scene::text_index(10), 20, 20, 280, 200);
        test_support::style_text(s.texts[10], settings_paragraph,
                                 {.size = 14, .wrap = TextWrap::WordWrap});
    }

    void draw() {
        render_component_to_buffer(scene, adapter.get(), {{width, height}, ScaleFactor(1)},
                                   TargetPixelSlice::from_span(pixels, width),
                                   PhysicalRegion(PhysicalRectI16{{0, 0}, {width, height}}));
        benchmark::ClobberMemory();
    }
};

void run_frames(benchmark::State& state, TextFrame& frame) {
    const auto glyphs = static_cast<double>(glyphs_drawn(*frame.scene));
    frame.draw();
    const AllocationCounter counter;
    for (auto _ : state) {
        frame.draw();
    }
    state.counters["glyphs"] = glyphs;
    state.counters["time_per_glyph"] = benchmark::Counter(
        glyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(counter.allocations()),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_QueueFrame(benchmark::State& state) {
    TextFrame frame;
    run_frames(state, frame);
}
BENCHMARK(BM_QueueFrame);

void BM_ParagraphFrame(benchmark::State& state) {
    TextFrame frame;
    frame.show_paragraph();
    run_frames(state, frame);
}
BENCHMARK(BM_ParagraphFrame);

// Exactly ten frames, for counting instructions under callgrind.
void BM_TenQueueFrames(benchmark::State& state) {
    TextFrame frame;
    run_frames(state, frame);
}
BENCHMARK(BM_TenQueueFrames)->Iterations(10);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
