// Random texts into text layout: wrap modes, elision, alignments, narrow, zero and negative
// boxes, line limits, selections and hit tests, in either a font made from the input (any
// metrics that fit the layout's 16-bit pixels, huge pixel sizes and advances, with or without
// "…") or the Inter test fonts matched for a random request (huge and tiny sizes, letter spacing,
// line height factors, scale factors). No input may crash, hang, trip a sanitizer or end in a
// fatal error, and every reported line must lie inside the text.
#include "core/text/text_paragraph_layout.h"
#include "fuzz/fuzz_check.h"
#include "renderers/software/fonts/match_font.h"
#include "renderers/software/fonts/text_layout_for_font.h"
#include "support/fonts/inter_test_fonts.h"

#include <array>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>

namespace korva {
namespace {

// A font whose every number comes from the input. Which characters it has and how wide they
// are follows from the character, so that one text mixes glyphs of several widths with gaps.
struct FuzzedFont {
    std::int16_t ascent_value = 0;
    std::int16_t descent_value = 0;
    std::int16_t pixel_size_value = 0;
    std::int16_t base_advance = 0;
    std::uint8_t advance_spread = 0;
    std::uint8_t missing_every = 0; // every n-th code point has no glyph; 0: none missing
    bool has_ellipsis = false;

    std::optional<Glyph> glyph_for_char(char32_t c) const {
        if (c == U'\u2026' && !has_ellipsis) {
            return std::nullopt;
        }
        if (missing_every != 0 && c % missing_every == 0) {
            return std::nullopt;
        }
        const std::int32_t advance = std::min<std::int32_t>(
            base_advance + static_cast<std::int32_t>(c % (advance_spread + 1u)),
            std::numeric_limits<std::int16_t>::max());
        return Glyph{static_cast<std::uint16_t>(c % 0xFFFF + 1),
                     static_cast<std::int16_t>(advance)};
    }
    std::int16_t ascent() const { return ascent_value; }
    std::int16_t descent() const { return descent_value; }
    std::int16_t height() const { return static_cast<std::int16_t>(ascent_value - descent_value); }
    std::int16_t pixel_size() const { return pixel_size_value; }
};

FuzzedFont fuzzed_font(FuzzedDataProvider& in) {
    FuzzedFont font;
    // Ascent and descent such that the height still fits 16 bits, as for any real font.
    font.ascent_value = in.ConsumeIntegralInRange<std::int16_t>(0, 16'383);
    font.descent_value = in.ConsumeIntegralInRange<std::int16_t>(-16'383, 0);
    font.pixel_size_value = in.ConsumeIntegralInRange<std::int16_t>(1, 32'767);
    font.base_advance = in.ConsumeIntegralInRange<std::int16_t>(0, 32'767);
    font.advance_spread = in.ConsumeIntegral<std::uint8_t>();
    font.missing_every = in.ConsumeIntegral<std::uint8_t>();
    font.has_ellipsis = in.ConsumeBool();
    return font;
}

float fuzzed_length(FuzzedDataProvider& in) {
    constexpr std::array<float, 8> special{
        0.0f, -0.0f, 1e-30f, -1.0f, 1e30f, -1e30f, 32'767.0f, std::numeric_limits<float>::max()};
    if (in.ConsumeBool()) {
        return in.PickValueInArray(special);
    }
    return in.ConsumeFloatingPointInRange<float>(-1'000.0f, 100'000.0f);
}

// A request for the Inter test fonts, laid out at a window scale factor.
TextLayout inter_layout(FuzzedDataProvider& in, std::optional<PixelFont>& font) {
    static constexpr std::array<const BitmapFont*, 2> fonts{&testing::INTER_REGULAR,
                                                            &testing::INTER_MEDIUM};
    // A window's scale factor is positive and finite.
    const ScaleFactor scale(in.ConsumeFloatingPointInRange<float>(0.25f, 8.0f));
    FontRequest request;
    if (in.ConsumeBool()) {
        // Any physical size that fits 16 bits, huge ones included; a size beyond them is the
        // documented fatal error of font matching.
        request.pixel_size = LogicalLength(
            in.ConsumeFloatingPointInRange<float>(-32'000.0f, 32'000.0f) / scale.get());
    }
    if (in.ConsumeBool()) {
        request.weight = in.ConsumeIntegralInRange<std::int32_t>(-1'000, 2'000);
    }
    if (in.ConsumeBool()) {
        request.letter_spacing = LogicalLength(fuzzed_length(in));
    }
    if (in.ConsumeBool()) {
        request.line_height_factor = fuzzed_length(in);
    }
    font.emplace(match_font(fonts, request, scale));
    return text_layout_for_font(*font, request, scale);
}

std::optional<std::int16_t> optional_i16(FuzzedDataProvider& in) {
    if (!in.ConsumeBool()) {
        return std::nullopt;
    }
    return in.ConsumeIntegral<std::int16_t>();
}

// The lines must lie inside the text, in order.
void check_lines(const TextParagraphLayout& paragraph, std::optional<TextRange> selection) {
    std::size_t last_end = 0;
    paragraph.layout_lines(
        [&](const LaidOutLine& line) {
            FUZZ_CHECK(line.line.byte_range.start <= line.line.byte_range.end);
            FUZZ_CHECK(line.line.byte_range.end <= paragraph.text.size());
            FUZZ_CHECK(line.line.byte_range.start >= last_end);
            last_end = line.line.byte_range.end;
            for (const Glyph& glyph : line.glyphs) {
                FUZZ_CHECK(glyph.text_byte_offset <= paragraph.text.size());
            }
        },
        selection);
}

void lay_out(const TextLayout& layout, FuzzedDataProvider& in) {
    TextParagraphLayout paragraph{.layout = layout};
    paragraph.max_width = in.ConsumeIntegral<std::int16_t>();
    paragraph.max_height = in.ConsumeIntegral<std::int16_t>();
    paragraph.horizontal_alignment =
        static_cast<TextHorizontalAlignment>(in.ConsumeIntegralInRange(0, 4));
    paragraph.vertical_alignment =
        static_cast<TextVerticalAlignment>(in.ConsumeIntegralInRange(0, 2));
    paragraph.wrap = static_cast<TextWrap>(in.ConsumeIntegralInRange(0, 2));
    paragraph.overflow = static_cast<TextOverflow>(in.ConsumeIntegralInRange(0, 1));
    paragraph.single_line = in.ConsumeBool();
    if (in.ConsumeBool()) {
        paragraph.max_lines = in.ConsumeIntegralInRange<std::size_t>(0, 1'000);
    }
    const std::size_t selection_start = in.ConsumeIntegral<std::uint16_t>();
    const std::size_t selection_end = in.ConsumeIntegral<std::uint16_t>();
    const std::int16_t hit_x = in.ConsumeIntegral<std::int16_t>();
    const std::int16_t hit_y = in.ConsumeIntegral<std::int16_t>();
    const std::size_t cursor = in.ConsumeIntegral<std::uint16_t>();
    const std::optional<std::int16_t> measure_width = optional_i16(in);
    const std::string text = in.ConsumeRemainingBytesAsString();
    paragraph.text = text;

    check_lines(paragraph, std::nullopt);
    const std::size_t start = std::min(selection_start, text.size());
    check_lines(paragraph, TextRange{start, std::clamp(selection_end, start, text.size())});

    FUZZ_CHECK(paragraph.byte_offset_for_position({hit_x, hit_y}) <= text.size());
    static_cast<void>(paragraph.cursor_pos_for_byte_offset(std::min(cursor, text.size())));
    static_cast<void>(paragraph.max_lines_that_fit(layout.line_height()));

    static_cast<void>(layout.text_size(text, measure_width, paragraph.wrap, paragraph.max_lines));
    static_cast<void>(layout.content_widths(text));
}

} // namespace
} // namespace korva

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva;
    FuzzedDataProvider in(data, size);
    const std::optional<std::int16_t> letter_spacing = optional_i16(in);
    const std::optional<std::int16_t> line_height = optional_i16(in);
    if (in.ConsumeBool()) {
        const FuzzedFont font = fuzzed_font(in);
        lay_out(TextLayout(TextFont::of(font), letter_spacing, line_height), in);
    } else {
        std::optional<PixelFont> font;
        const TextLayout layout = inter_layout(in, font);
        lay_out(layout, in);
    }
    return 0;
}
