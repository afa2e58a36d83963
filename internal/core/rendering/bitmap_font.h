// The embedded font format: glyph bitmaps pre-rendered at a few pixel sizes, compiled into the
// firmware as static records that the asset compiler emits. The records keep the byte layout of
// the 32-bit target (little-endian, 4-byte aligned, slices as a pointer and a 32-bit count), so
// the same generated source builds for the board and for the host.
#pragma once

#include "core/base/slice.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

// One character of the font: its glyph in every pixel size's glyph array.
struct CharacterMapEntry {
    std::uint32_t code_point;
    std::uint16_t glyph_index;
};

// One glyph at one pixel size. Positions are in 1/64 pixel, sizes in whole pixels. The record
// is packed to what glyphs of a few dozen pixels need: 12 bytes on the target, against 20 for
// 16-bit sizes and a counted slice, so the panel's 14 glyph sets take 16,128 bytes of flash
// instead of 26,880. A bitmap is at most 255 pixels wide and high.
struct BitmapGlyph {
    // Left bearing.
    std::int16_t x;
    // The bottom of the bitmap relative to the baseline, up positive.
    std::int16_t y;
    std::uint8_t width;
    std::uint8_t height;
    std::int16_t x_advance;
    // width x height coverage values (distance values for distance-field fonts), rows from the
    // top; null for blank glyphs such as the space, whose width or height is 0.
    const std::uint8_t* data;

    std::span<const std::uint8_t> coverage() const { return {data, std::size_t{width} * height}; }
};

// The glyphs of one pixel size, indexed by the character map's glyph index.
struct BitmapGlyphs {
    std::int16_t pixel_size;
    Slice<BitmapGlyph> glyph_data;
};

struct BitmapFont {
    // UTF-8, without a terminator.
    Slice<std::uint8_t> family_name;
    // Sorted by code point.
    Slice<CharacterMapEntry> character_map;
    // The vertical metrics, in font units; descent is negative.
    float units_per_em;
    float ascent;
    float descent;
    float x_height;
    float cap_height;
    // Sorted by ascending pixel size.
    Slice<BitmapGlyphs> glyphs;
    std::uint16_t weight;
    bool italic;
    // The glyph data are signed distance fields instead of coverage.
    bool sdf;
};

static_assert(sizeof(CharacterMapEntry) == 8);
static_assert(offsetof(CharacterMapEntry, glyph_index) == 4);

static_assert(offsetof(BitmapGlyph, y) == 2);
static_assert(offsetof(BitmapGlyph, width) == 4);
static_assert(offsetof(BitmapGlyph, height) == 5);
static_assert(offsetof(BitmapGlyph, x_advance) == 6);
static_assert(offsetof(BitmapGlyph, data) == 8);

static_assert(offsetof(BitmapGlyphs, glyph_data) == alignof(Slice<BitmapGlyph>));

// After the two slices, the metrics are packed floats and the flags close the record.
static_assert(offsetof(BitmapFont, character_map) == sizeof(Slice<std::uint8_t>));
static_assert(offsetof(BitmapFont, ascent) - offsetof(BitmapFont, units_per_em) == 4);
static_assert(offsetof(BitmapFont, descent) - offsetof(BitmapFont, units_per_em) == 8);
static_assert(offsetof(BitmapFont, x_height) - offsetof(BitmapFont, units_per_em) == 12);
static_assert(offsetof(BitmapFont, cap_height) - offsetof(BitmapFont, units_per_em) == 16);
static_assert(offsetof(BitmapFont, italic) - offsetof(BitmapFont, weight) == 2);
static_assert(offsetof(BitmapFont, sdf) - offsetof(BitmapFont, weight) == 3);
static_assert(sizeof(BitmapFont) == offsetof(BitmapFont, weight) + alignof(BitmapFont));

// The target's record sizes and offsets.
static_assert(sizeof(void*) != 4 || sizeof(BitmapGlyph) == 12);
static_assert(sizeof(void*) != 4 || sizeof(BitmapGlyphs) == 12);
static_assert(sizeof(void*) != 4 || sizeof(BitmapFont) == 48);
static_assert(sizeof(void*) != 4 || offsetof(BitmapFont, character_map) == 8);
static_assert(sizeof(void*) != 4 || offsetof(BitmapFont, units_per_em) == 16);
static_assert(sizeof(void*) != 4 || offsetof(BitmapFont, glyphs) == 36);
static_assert(sizeof(void*) != 4 || offsetof(BitmapFont, weight) == 44);

} // namespace korva
