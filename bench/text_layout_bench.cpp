// Text layout at the panel's sizes: a print-queue line elided into its row, and a paragraph of
// the settings page wrapped into a narrow column. The font has a fixed advance, so that what is
// measured is shaping, line breaking and alignment, not a font's glyph lookup.

#include "core/base/allocator.h"
#include "core/text/text_paragraph_layout.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>

namespace korva {
namespace {

struct FixedAdvanceFont {
    std::optional<Glyph> glyph_for_char(char32_t c) const {
        if (c < U' ' || (c > U'~' && c != U'\u2026')) {
            return std::nullopt;
        }
        return Glyph{static_cast<std::uint16_t>(c & 0xFF), 7};
    }
    std::int16_t ascent() const { return 11; }
    std::int16_t descent() const { return -2; }
    std::int16_t height() const { return 14; }
    std::int16_t pixel_size() const { return 12; }
};

void lay_out(benchmark::State& state, const char* text, std::int16_t width, std::int16_t height,
             TextWrap wrap) {
    const FixedAdvanceFont font;
    const TextParagraphLayout paragraph{.text = text,
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = width,
                                        .max_height = height,
                                        .horizontal_alignment = TextHorizontalAlignment::Center,
                                        .wrap = wrap,
                                        .overflow = TextOverflow::Elide};
    std::uint64_t lines = 0;
    const AllocationCounter counter;
    for (auto _ : state) {
        paragraph.layout_lines([&](const LaidOutLine& line) {
            benchmark::DoNotOptimize(line.glyphs.data());
            ++lines;
        });
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(counter.allocations()),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}

void BM_ElidedQueueLine(benchmark::State& state) {
    lay_out(state, "Quarterly report 2024 (final).pdf - printing page 12 of 48", 200, 20,
            TextWrap::NoWrap);
}
BENCHMARK(BM_ElidedQueueLine);

void BM_WrappedParagraph(benchmark::State& state) {
    lay_out(state,
            "Documents sent to the printer wait in the queue until the printer is ready. "
            "Cancel a job to remove it, or pause the queue to keep every job where it is.",
            160, 200, TextWrap::WordWrap);
}
BENCHMARK(BM_WrappedParagraph);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
