// Glyph: one shaped glyph of a text, in whole physical pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

struct Glyph {
    // 0: the font has no glyph for the character; nothing is drawn for it.
    std::uint16_t glyph_id = 0;
    std::int16_t advance = 0;
    std::int16_t offset_x = 0;
    std::int16_t offset_y = 0;
    // Where the character the glyph came from starts in the text.
    std::size_t text_byte_offset = 0;

    friend constexpr bool operator==(const Glyph&, const Glyph&) = default;
};

} // namespace korva
