/*
 * Answers measuring, hit-testing and cursor queries about text for the software renderer. Each
 * query reads the renderer's scale factor, matches the font afresh and works in whole physical
 * pixels; lengths are divided back to logical units on the way out. No layout is kept between
 * calls, so a font registered later can change the next answer. The two text input queries build
 * the same TextInputLayout, which keeps the offset found for a position and the cursor drawn for
 * an offset on one geometry.
 */
#include "renderers/software/fonts/software_text_operations.h"

#include "core/base/numeric_cast.h"
#include "core/base/shared_string.h"
#include "core/items/text.h"
#include "core/items/text_input.h"
#include "core/text/i16_arithmetic.h"
#include "core/text/shape_buffer.h"
#include "core/text/text_paragraph_layout.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/fonts/matched_font.h"

#include <cstdint>

namespace korva {
namespace {

// A renderer that reports no scale factor counts as 1, so logical and physical sizes coincide.
ScaleFactor scale_factor_of(RendererRef renderer) {
    return renderer.vtable()->scale_factor(renderer).value_or(ScaleFactor(1));
}

// Clamps instead of failing: a width of 40000 at scale factor 1 becomes 32767, the largest 16-bit
// length.
std::int16_t to_physical(float logical, ScaleFactor scale_factor) {
    return saturating_cast<std::int16_t>(logical * scale_factor.get());
}

// Dividing keeps fractions: 15 physical pixels at scale factor 2 are 7.5 logical ones.
LogicalLength to_logical(std::int16_t physical, ScaleFactor scale_factor) {
    return PhysicalLength(physical) / scale_factor;
}

// Zero and negative counts mean no limit; testing them first keeps a negative from turning into a
// huge size_t.
std::optional<std::size_t> line_limit(std::int32_t max_lines) {
    if (max_lines <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(max_lines);
}

FontRequest font_request_of(const TextInput& input, const ItemRc& input_rc) {
    FontRequest request = resolve_font_request(input_rc, input.font_family.get(),
                                               input.font_weight.get(), input.font_size.get());
    // resolve_font_request is not given these two, so they are set here; italic must be in place
    // before matching, which filters on it.
    request.letter_spacing = input.letter_spacing.get();
    request.italic = input.font_italic.get();
    return request;
}

// A text input's text laid out in its box, as it is drawn.
struct TextInputLayout {
    TextInputLayout(const TextInput& input, const ItemRc& input_rc, ScaleFactor scale_factor)
        : text(input.text.get())
        , font(font_request_of(input, input_rc), scale_factor)
        , paragraph{
              .text = text.as_str(),
              .layout = font.layout(),
              .max_width = to_physical(input.width.get().get(), scale_factor),
              .max_height = to_physical(input.height.get().get(), scale_factor),
              .horizontal_alignment = input.horizontal_alignment.get(),
              .vertical_alignment = input.vertical_alignment.get(),
              .wrap = input.wrap.get(),
              .single_line = input.single_line.get(),
          } {}
    TextInputLayout(const TextInputLayout&) = delete;
    TextInputLayout& operator=(const TextInputLayout&) = delete;

    // paragraph is built from text and font, so both have to be declared before it: members are
    // initialised in declaration order, whatever the order in the constructor.
    SharedString text;
    MatchedFont font;
    TextParagraphLayout paragraph;
};

} // namespace

LogicalSize software_text_size(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc,
                               std::optional<LogicalLength> max_width, TextWrap wrap) {
    const RenderTextVTable& item = *text.vtable();
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const MatchedFont font(item.font_request(text, text_rc), scale_factor);
    // Stays empty without a maximum, which is not the same as a width of 0.
    std::optional<std::int16_t> physical_width;
    if (max_width) {
        physical_width = to_physical(max_width->get(), scale_factor);
    }
    const SharedString content = item.text(text);
    const PhysicalSizeI16 size = font.layout().text_size(content.as_str(), physical_width, wrap,
                                                         line_limit(item.max_lines(text)));
    return {to_logical(size.width, scale_factor).get(),
            to_logical(size.height, scale_factor).get()};
}

std::optional<TextContentWidths>
software_text_content_widths(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc) {
    const RenderTextVTable& item = *text.vtable();
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const MatchedFont font(item.font_request(text, text_rc), scale_factor);
    const ContentWidths widths = font.layout().content_widths(item.text(text).as_str());
    return TextContentWidths{to_logical(widths.min, scale_factor),
                             to_logical(widths.preferred, scale_factor)};
}

// The width is the glyph's advance and the height that of a whole line, so the characters of one
// matched font share a height.
LogicalSize software_char_size(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc,
                               char32_t character) {
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const MatchedFont font(text.vtable()->font_request(text, text_rc), scale_factor);
    const Glyph glyph = shape_char(font.layout(), character, 0);
    return {to_logical(glyph.advance, scale_factor).get(),
            to_logical(font.layout().line_height(), scale_factor).get()};
}

// Calls match_font directly, as metrics need no text layout. Descent stays negative, as in the
// font record.
FontMetrics software_font_metrics(RendererRef renderer, const FontRequest& font) {
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const PixelFont pixel_font = match_font(font, scale_factor);
    return FontMetrics{to_logical(pixel_font.ascent(), scale_factor),
                       to_logical(pixel_font.descent(), scale_factor),
                       to_logical(pixel_font.x_height(), scale_factor),
                       to_logical(pixel_font.cap_height(), scale_factor)};
}

LogicalLength software_text_line_height(RendererRef renderer, const FontRequest& font) {
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const MatchedFont matched(font, scale_factor);
    return to_logical(matched.layout().line_height(), scale_factor);
}

std::size_t software_text_input_byte_offset_for_position(RendererRef renderer,
                                                         const TextInput& input,
                                                         const ItemRc& input_rc, LogicalPoint pos) {
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const TextInputLayout layout(input, input_rc, scale_factor);
    // The position is scaled like the input's box, so an x of 10.5 at scale factor 2 is looked up
    // at 21.
    return layout.paragraph.byte_offset_for_position(
        {to_physical(pos.x, scale_factor), to_physical(pos.y, scale_factor)});
}

LogicalRect software_text_input_cursor_rect_for_byte_offset(RendererRef renderer,
                                                            const TextInput& input,
                                                            const ItemRc& input_rc,
                                                            std::size_t byte_offset) {
    const ScaleFactor scale_factor = scale_factor_of(renderer);
    const TextInputLayout layout(input, input_rc, scale_factor);
    const PhysicalPointI16 cursor = layout.paragraph.cursor_pos_for_byte_offset(byte_offset);
    const CursorBand band = layout.font.layout().cursor_band();
    // The band offset is added in physical pixels, clamped, before the division: y 20 and offset 2
    // at scale factor 2 give 11. The cursor width is already logical and passes through unscaled.
    return LogicalRect{
        {to_logical(cursor.x, scale_factor).get(),
         to_logical(saturating_add(cursor.y, band.offset), scale_factor).get()},
        {input.text_cursor_width.get().get(), to_logical(band.height, scale_factor).get()}};
}

// The renderer is ignored, because the font list belongs to the whole program. The list stores the
// font's address, so the record must stay valid for as long as text is measured or drawn.
void software_register_bitmap_font(RendererRef, const BitmapFont& font) {
    register_bitmap_font(font);
}

} // namespace korva
