// A font rasterised at a few pixel sizes, in the units of the embedded bitmap font format:
// metrics in font units, glyph positions in 1/64 pixel, coverage bytes row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva::assets {

// The vertical design metrics a bitmap font stores, in font units; descent is negative.
struct FontMetrics {
    float units_per_em = 0;
    float ascent = 0;
    float descent = 0;
    float x_height = 0;
    float cap_height = 0;
};

struct RasterizedGlyph {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t x_advance = 0;
    std::vector<std::uint8_t> coverage;
};

struct RasterizedGlyphSet {
    std::int16_t pixel_size = 0;
    // One per code point, in the order of the font's code points.
    std::vector<RasterizedGlyph> glyphs;
};

struct RasterizedFont {
    // Where it came from, for the generated file's header: the file name, without folders.
    std::string source_name;
    std::string family_name;
    std::uint16_t weight = 400;
    bool italic = false;
    FontMetrics metrics;
    // Ascending; the glyph index of code_points[i] is i.
    std::vector<char32_t> code_points;
    // Ascending pixel sizes.
    std::vector<RasterizedGlyphSet> glyph_sets;
};

} // namespace korva::assets
