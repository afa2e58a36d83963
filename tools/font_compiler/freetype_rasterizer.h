// Rasterising a font file with FreeType into coverage bitmaps at the requested pixel sizes.
#pragma once

#include "core/base/result.h"
#include "rasterized_font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korva::font_compiler {

struct FontRasterization {
    std::string font_file;
    std::vector<char32_t> code_points;
    std::vector<std::int16_t> pixel_sizes;
    // Taken from the font file when not given.
    std::optional<std::string> family_name;
    std::optional<std::uint16_t> weight;
    std::optional<bool> italic;
};

// Fails when the file cannot be read or lacks one of the code points.
Result<RasterizedFont, std::string> rasterize_font(const FontRasterization& request);

} // namespace korva::font_compiler
