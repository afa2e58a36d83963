// A font for text layout tests: every printable ASCII character is ADVANCE wide, everything
// else has no glyph, and "…" is there or not as a test needs.
#pragma once

#include "core/text/glyph.h"
#include "core/text/text_font.h"
#include "core/text/text_layout.h"

#include <cstdint>
#include <optional>

namespace korva::testing {

struct MonospaceFont {
    static constexpr std::int16_t ADVANCE = 10;
    // Also the advance of characters without a glyph.
    static constexpr std::int16_t PIXEL_SIZE = 12;
    static constexpr std::int16_t ASCENT = 8;
    static constexpr std::int16_t HEIGHT = 11;
    static constexpr std::int16_t ELLIPSIS_ADVANCE = 6;
    static constexpr std::uint16_t ELLIPSIS_ID = 200;

    bool has_ellipsis = true;
    std::int16_t advance = ADVANCE;

    std::optional<Glyph> glyph_for_char(char32_t c) const {
        if (c == U'\u2026') {
            return has_ellipsis ? std::optional(Glyph{ELLIPSIS_ID, ELLIPSIS_ADVANCE})
                                : std::nullopt;
        }
        if (c < U' ' || c > U'~') {
            return std::nullopt;
        }
        return Glyph{static_cast<std::uint16_t>(c - U' ' + 1), advance};
    }
    std::int16_t ascent() const { return ASCENT; }
    std::int16_t descent() const { return ASCENT - HEIGHT; }
    std::int16_t height() const { return HEIGHT; }
    std::int16_t pixel_size() const { return PIXEL_SIZE; }
};

} // namespace korva::testing
