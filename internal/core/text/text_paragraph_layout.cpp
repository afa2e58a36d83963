/*
 * Places a paragraph's lines within its maximum width and height and hands each to a visitor. Line
 * breaking runs twice with the same options: first to count the lines, because vertical alignment
 * needs the text height before the first line can be placed, then to position them. Finding the
 * byte under a point and the cursor for a byte are visitors over this same pass, so they follow
 * the lines as laid out, elision included.
 */
#include "core/text/text_paragraph_layout.h"

#include "core/text/i16_arithmetic.h"
#include "core/text/shape_buffer.h"
#include "core/text/text_line_breaker.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace korva {
namespace {

constexpr char32_t ELLIPSIS = U'\u2026';

// Elision needs a visible "…"; without one the text is clipped instead.
std::optional<Glyph> ellipsis_glyph(const TextParagraphLayout& paragraph) {
    if (paragraph.overflow != TextOverflow::Elide) {
        return std::nullopt;
    }
    const std::optional<Glyph> glyph = paragraph.layout.font().glyph_for_char(ELLIPSIS);
    if (!glyph || glyph->advance == 0) {
        return std::nullopt;
    }
    return glyph;
}

std::optional<std::size_t> line_limit(const TextParagraphLayout& paragraph, bool can_elide,
                                      std::int16_t line_height) {
    if (!can_elide) {
        return paragraph.max_lines;
    }
    // When eliding, the height limits the lines too, but one is kept even if none fits. A height
    // of 50 with lines of 20 fits 2, so a max_lines of 5 becomes 2.
    const std::size_t fitting = std::max<std::size_t>(1, paragraph.max_lines_that_fit(line_height));
    return std::min(fitting, paragraph.max_lines.value_or(fitting));
}

std::int16_t vertical_offset(TextVerticalAlignment alignment, std::int16_t max_height,
                             std::int16_t text_height) {
    switch (alignment) {
    case TextVerticalAlignment::Top:
        return 0;
    case TextVerticalAlignment::Center:
        // Each half is truncated before subtracting: a height of 50 and a text of 21 give 25 - 10
        // = 15, where halving the difference would give 14. A text taller than the space gets a
        // negative offset and extends past both edges.
        return saturating_sub(checked_div(max_height, 2), checked_div(text_height, 2));
    case TextVerticalAlignment::Bottom:
        return saturating_sub(max_height, text_height);
    }
    return 0;
}

std::int16_t horizontal_offset(TextHorizontalAlignment alignment, std::int16_t max_width,
                               std::int16_t line_width) {
    switch (alignment) {
    // Start and End are fixed to the left and right sides; the direction of the text plays no
    // part.
    case TextHorizontalAlignment::Start:
    case TextHorizontalAlignment::Left:
        return 0;
    case TextHorizontalAlignment::End:
    case TextHorizontalAlignment::Right:
        return saturating_sub(max_width, line_width);
    case TextHorizontalAlignment::Center:
        return saturating_sub(checked_div(max_width, 2), checked_div(line_width, 2));
    }
    return 0;
}

std::int16_t advance_sum(std::span<const Glyph> glyphs) {
    std::int16_t width = 0;
    for (const Glyph& glyph : glyphs) {
        width = saturating_add(width, glyph.advance);
    }
    return width;
}

// The leading glyphs whose widths add up to at most max_width.
std::span<const Glyph> leading_glyphs_within(std::span<const Glyph> glyphs,
                                             std::int16_t max_width) {
    std::int32_t width = 0;
    std::size_t kept = 0;
    // The 32-bit sum stays exact where an i16 one would saturate and, at the largest width, let
    // every glyph through. Advances of 10 within 35 keep three glyphs.
    while (kept < glyphs.size() && width + glyphs[kept].advance <= max_width) {
        width += glyphs[kept].advance;
        ++kept;
    }
    return glyphs.first(kept);
}

// Keeps the leading glyphs of a line that leave room for the "…" within max_width, and puts the
// "…" after them, where the first glyph dropped was. Returns the width of both.
std::int16_t elide(LaidOutLine& laid_out, Glyph ellipsis, std::int16_t max_width) {
    const std::span<const Glyph> line_glyphs = laid_out.glyphs;
    // A width of 50 and a "…" of 8 leave 42 for the glyphs. If the "…" is wider than the line, the
    // remainder is negative, no glyph with a positive advance is kept, and the "…" stands alone.
    laid_out.glyphs =
        leading_glyphs_within(line_glyphs, saturating_sub(max_width, ellipsis.advance));
    // All of the line's glyphs may be kept when only later lines are dropped; the "…" then takes
    // the line's end as its offset.
    ellipsis.text_byte_offset = laid_out.glyphs.size() < line_glyphs.size()
                                    ? line_glyphs[laid_out.glyphs.size()].text_byte_offset
                                    : laid_out.line.byte_range.end;
    laid_out.elision_glyph = ellipsis;
    return saturating_add(advance_sum(laid_out.glyphs), ellipsis.advance);
}

std::optional<SelectionExtent> selection_extent(std::span<const Glyph> glyphs,
                                                TextRange selection) {
    // Stays empty when no glyph starts inside the selection. Positions count from the line's first
    // glyph, not from the paragraph's edge: advances of 10, 12 and 8 with the last two selected
    // give x 10 and width 20.
    std::optional<SelectionExtent> extent;
    std::int16_t x = 0;
    for (const Glyph& glyph : glyphs) {
        if (selection.contains(glyph.text_byte_offset)) {
            if (!extent) {
                extent = SelectionExtent{x, 0};
            }
            extent->width = saturating_add(extent->width, glyph.advance);
        }
        x = saturating_add(x, glyph.advance);
    }
    return extent;
}

// Where a cursor placed at the end of a line goes: before the line separator that ends it.
std::size_t cursor_end_of_line(std::string_view text, const TextLine& line) {
    const std::string_view content = text.substr(line.byte_range.start, line.byte_range.len());
    for (const std::string_view separator : {"\n", "\u2028", "\u2029"}) {
        if (content.ends_with(separator)) {
            // The separators differ in length, one byte for the line feed and three for the others
            // in UTF-8. For "ab\n" starting at 0 the cursor goes to 2.
            return line.byte_range.end - separator.size();
        }
    }
    return line.byte_range.end;
}

// The cursor position nearest to x on a line: before the glyph whose left half x falls on.
std::size_t byte_offset_in_line(std::string_view text, const LaidOutLine& laid_out,
                                std::int16_t x) {
    std::int32_t glyph_x = laid_out.position.x;
    for (const Glyph& glyph : laid_out.glyphs) {
        // A glyph at 20 with advance 10 has its middle at 25: x 24 gives the position before it, x
        // 25 moves on to the next glyph.
        if (x < glyph_x + glyph.advance / 2) {
            return glyph.text_byte_offset;
        }
        glyph_x += glyph.advance;
    }
    // Right of the kept glyphs, an elided line answers with the offset of the "…", not with the
    // end of the hidden text.
    if (laid_out.elision_glyph) {
        return laid_out.elision_glyph->text_byte_offset;
    }
    return cursor_end_of_line(text, laid_out.line);
}

} // namespace

std::size_t TextParagraphLayout::max_lines_that_fit(std::int16_t line_height) const {
    // Returning early keeps a zero away from checked_div, where it is fatal. Lines without height
    // take no room, so their number is unlimited.
    if (line_height <= 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    // A negative max_height gives a negative quotient, which would turn into a huge count as a
    // std::size_t; the clamp makes it 0.
    return static_cast<std::size_t>(
        std::max<std::int16_t>(0, checked_div(max_height, line_height)));
}

std::int16_t TextParagraphLayout::layout_lines_with(LineVisitor on_line,
                                                    std::optional<TextRange> selection) const {
    const std::optional<Glyph> ellipsis = ellipsis_glyph(*this);
    // The visited lines refer to glyphs in this local buffer, so a visitor must not keep their
    // glyph spans after the layout returns.
    const ShapeBuffer shaped(layout, text);
    const std::span<const Glyph> glyphs = shaped.glyphs();
    const std::int16_t line_height = layout.line_height();
    const LineBreakOptions options{
        max_width, wrap, line_limit(*this, ellipsis.has_value(), line_height), single_line};

    std::size_t line_count = 0;
    for (TextLineBreaker counter(text, glyphs, options); counter.next();) {
        ++line_count;
    }
    const std::int16_t text_height =
        saturating_mul(saturating_cast<std::int16_t>(line_count), line_height);
    const std::int16_t top = vertical_offset(vertical_alignment, max_height, text_height);
    // Distance from a line's top to its baseline: a line height of 24, a font height of 20 and an
    // ascent of 15 give 2 + 15 = 17.
    const std::int16_t baseline_offset =
        saturating_add(layout.half_leading(), layout.font().ascent());

    std::int16_t y = top;
    std::size_t index = 0;
    TextLineBreaker breaker(text, glyphs, options);
    while (const std::optional<TextLine> line = breaker.next()) {
        LaidOutLine laid_out{.line = *line,
                             .glyphs =
                                 glyphs.subspan(line->glyph_range.start, line->glyph_range.len())};
        const bool last_allowed = options.max_lines && index + 1 == *options.max_lines;
        const bool text_remains = line->byte_range.end < text.size();
        // A line wider than the paragraph is aligned as if it were exactly max_width, so its
        // offset is 0 and it runs over on the right only.
        std::int16_t line_width = std::min(max_width, line->text_width);
        // Two cases elide: the last permitted line when bytes of the text remain after it, and a
        // line wider than max_width, such as an unwrapped one.
        if (ellipsis && ((last_allowed && text_remains) || line->text_width > max_width)) {
            line_width = elide(laid_out, *ellipsis, max_width);
        }
        laid_out.position = {horizontal_offset(horizontal_alignment, max_width, line_width), y};
        laid_out.baseline_y = saturating_add(y, baseline_offset);
        if (selection) {
            // Taken after eliding, so it covers the kept glyphs and not the "…".
            laid_out.selection = selection_extent(laid_out.glyphs, *selection);
        }
        on_line(laid_out);
        y = saturating_add(y, line_height);
        ++index;
    }
    // The height of the visited lines without the alignment offset: three lines of 20 from a top
    // of 40 end at 100 and return 60.
    return saturating_sub(y, top);
}

std::size_t TextParagraphLayout::byte_offset_for_position(PhysicalPointI16 position) const {
    const std::int16_t line_height = layout.line_height();
    std::size_t offset = 0;
    bool found = false;
    // The first line whose band reaches below the point, or the last line for points below.
    layout_lines([&](const LaidOutLine& laid_out) {
        if (found) {
            return;
        }
        offset = byte_offset_in_line(text, laid_out, position.x);
        // The offset is overwritten line by line until the point's line is reached. With lines of
        // 20 from 0, y 25 passes the first, as 25 is not below 20, and stops at the second. A
        // point above the text takes the first line.
        found = position.y < saturating_add(laid_out.position.y, line_height);
    });
    return offset;
}

PhysicalPointI16 TextParagraphLayout::cursor_pos_for_byte_offset(std::size_t byte_offset) const {
    PhysicalPointI16 cursor;
    bool found = false;
    // The first line that ends after the offset, or the last line for the text's end.
    layout_lines([&](const LaidOutLine& laid_out) {
        if (found) {
            return;
        }
        std::int16_t x = laid_out.position.x;
        for (const Glyph& glyph : laid_out.glyphs) {
            // Glyph offsets rise along the line, so x ends at the left edge of the first glyph at
            // or after the offset. An offset inside a multi-byte character therefore lands after
            // that character.
            if (glyph.text_byte_offset >= byte_offset) {
                break;
            }
            x = saturating_add(x, glyph.advance);
        }
        cursor = PhysicalPointI16{x, laid_out.position.y};
        // Where two lines meet, the cursor belongs to the later one: with lines ending at 6 and
        // 11, offset 6 goes to the start of the second.
        found = byte_offset < laid_out.line.byte_range.end;
    });
    return cursor;
}

} // namespace korva
