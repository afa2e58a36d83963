// TextParagraphLayout: a text placed in a box. The text is shaped, broken into lines, the last
// visible line elided with "…" when the text does not fit and the font has that character,
// each line aligned horizontally and the block of lines vertically. The renderer draws from the
// lines it reports; the text input hit-tests with the same layout.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/item_enums.h"
#include "core/text/glyph.h"
#include "core/text/text_layout.h"
#include "core/text/text_line.h"
#include "core/text/text_range.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace korva {

// The selected part of a line: from x after the line's left end, width wide.
struct SelectionExtent {
    std::int16_t x = 0;
    std::int16_t width = 0;

    friend constexpr bool operator==(SelectionExtent, SelectionExtent) = default;
};

struct LaidOutLine {
    TextLine line;
    // The glyphs to draw from the line's left end on; of an elided line only those kept.
    std::span<const Glyph> glyphs;
    // The line's left end and the top of its band, relative to the box.
    PhysicalPointI16 position;
    std::int16_t baseline_y = 0;
    // The "…" that follows the kept glyphs of an elided line.
    std::optional<Glyph> elision_glyph;
    std::optional<SelectionExtent> selection;
};

// A non-owning reference to whatever receives the lines, so that the layout itself is compiled
// once rather than per caller.
class LineVisitor {
public:
    template <typename F>
    requires std::is_invocable_v<F&, const LaidOutLine&>
    explicit LineVisitor(F& on_line)
        : context_(&on_line)
        , call_([](void* context, const LaidOutLine& line) { (*static_cast<F*>(context))(line); }) {
    }

    void operator()(const LaidOutLine& line) const { call_(context_, line); }

private:
    void* context_;
    void (*call_)(void* context, const LaidOutLine& line);
};

struct TextParagraphLayout {
    // Read during each call only.
    std::string_view text;
    TextLayout layout;
    std::int16_t max_width = 0;
    std::int16_t max_height = 0;
    TextHorizontalAlignment horizontal_alignment = TextHorizontalAlignment::Start;
    TextVerticalAlignment vertical_alignment = TextVerticalAlignment::Top;
    TextWrap wrap = TextWrap::NoWrap;
    TextOverflow overflow = TextOverflow::Clip;
    bool single_line = false;
    // The text item's own limit; none for no limit.
    std::optional<std::size_t> max_lines;

    // Reports every line in order and returns the height the lines take. With a selection, each
    // line that holds selected glyphs says where they are.
    template <typename OnLine>
    std::int16_t layout_lines(OnLine&& on_line,
                              std::optional<TextRange> selection = std::nullopt) const {
        return layout_lines_with(LineVisitor(on_line), selection);
    }
    std::int16_t layout_lines_with(LineVisitor on_line, std::optional<TextRange> selection) const;

    // How many lines of the given height the box holds; all of them if the height is not
    // positive.
    std::size_t max_lines_that_fit(std::int16_t line_height) const;

    // The byte offset of the cursor position nearest to a point in the box.
    std::size_t byte_offset_for_position(PhysicalPointI16 position) const;
    // The top of the cursor placed before the character at byte_offset (or at the text's end).
    PhysicalPointI16 cursor_pos_for_byte_offset(std::size_t byte_offset) const;
};

} // namespace korva
