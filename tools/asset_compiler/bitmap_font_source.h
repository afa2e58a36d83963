// Writing a rasterised font as C++ source in the embedded bitmap font format. The coverage of
// all glyphs is one data block, set after set in ascending pixel size and glyph after glyph in
// glyph-index order; the glyph records point into it. Where the block lives is the caller's
// choice: beside the records in a font's own source, or in the asset section.
#pragma once

#include "rasterized_font.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace korva::assets {

struct FontSymbols {
    // The BitmapFont, with external linkage; its tables take it as their names' prefix.
    std::string name;
    // An expression for the first byte of the font's data block.
    std::string data;
};

// The data block.
std::vector<std::uint8_t> font_data(const RasterizedFont& font);

// The family name, character map, glyph records and glyph sets, for an unnamed namespace.
void write_font_tables(std::ostream& out, const RasterizedFont& font, const FontSymbols& symbols);
// The BitmapFont record over the tables.
void write_font_descriptor(std::ostream& out, const RasterizedFont& font,
                           const FontSymbols& symbols);

// A font's own source: its data block, tables and record, in namespace cpp_namespace.
std::string bitmap_font_source(const RasterizedFont& font, const std::string& name,
                               const std::string& cpp_namespace);

} // namespace korva::assets
