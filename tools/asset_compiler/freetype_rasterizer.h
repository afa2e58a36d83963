// Rasterising a font file with FreeType into coverage bitmaps at the requested pixel sizes.
#pragma once

#include "rasterized_font.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korva::assets {

struct FontRasterization {
    std::filesystem::path font_file;
    std::vector<char32_t> code_points;
    std::vector<std::int16_t> pixel_sizes;
    // Taken from the font file when not given.
    std::optional<std::string> family_name;
    std::optional<std::uint16_t> weight;
    std::optional<bool> italic;
    // Stored instead of the file's own when given.
    std::optional<FontMetrics> metrics;
};

// Stops the compiler when the file cannot be read or lacks one of the code points.
RasterizedFont rasterize_font(const FontRasterization& request);

} // namespace korva::assets
