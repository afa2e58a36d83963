// TextLayout: a font with the spacing a text asks for, and the measurements of texts in it.
// All lengths are whole physical pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/item_enums.h"
#include "core/text/text_font.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

// Where a text cursor is drawn within a line: its height and its offset from the line's top.
struct CursorBand {
    std::int16_t height = 0;
    std::int16_t offset = 0;

    friend constexpr bool operator==(CursorBand, CursorBand) = default;
};

struct ContentWidths {
    // The widest piece of text that cannot be broken.
    std::int16_t min = 0;
    // The widest line when the text is not wrapped.
    std::int16_t preferred = 0;

    friend constexpr bool operator==(ContentWidths, ContentWidths) = default;
};

class TextLayout {
public:
    // letter_spacing is added to every glyph's advance; line_height replaces the font's height
    // as the distance between lines.
    explicit TextLayout(TextFont font, std::optional<std::int16_t> letter_spacing = std::nullopt,
                        std::optional<std::int16_t> line_height = std::nullopt)
        : font_(font)
        , letter_spacing_(letter_spacing)
        , line_height_(line_height) {}

    const TextFont& font() const { return font_; }
    std::optional<std::int16_t> letter_spacing() const { return letter_spacing_; }

    std::int16_t line_height() const { return line_height_.value_or(font_.height()); }
    // The space above a line's glyphs: half of what the line height adds to the font height.
    std::int16_t half_leading() const;
    CursorBand cursor_band() const;

    // The widest line and the height of all lines, or of the first max_lines of them. Without a
    // maximum width, or with wrapping off, lines end only at line breaks.
    PhysicalSizeI16 text_size(std::string_view text, std::optional<std::int16_t> max_width,
                              TextWrap wrap,
                              std::optional<std::size_t> max_lines = std::nullopt) const;
    ContentWidths content_widths(std::string_view text) const;

private:
    TextFont font_;
    std::optional<std::int16_t> letter_spacing_;
    std::optional<std::int16_t> line_height_;
};

} // namespace korva
