// The list of embedded fonts. Setting lines give the characters, pixel sizes and stored design
// metrics of the fonts listed after them; each font line names its number, font file, weight
// and family name (the rest of the line):
//
//   characters  0x20-0x5F,0x61-0x7E,0x2026,0x25CF
//   sizes       12,14,15,16,18,22,30
//   metrics     2048,1984,-494,1084,1490     units per em, ascent, descent, x-height, cap height
//   # number  font file         weight  family
//   13        Inter-Medium.otf  500     Inter 24pt Medium
//
// Font paths are relative to the list unless absolute; lines whose first word starts with "#"
// are comments. Font numbers continue those of the images.
#pragma once

#include "freetype_rasterizer.h"

#include <filesystem>
#include <vector>

namespace korva::assets {

struct FontEntry {
    int number = 0;
    FontRasterization rasterization;
};

// Reads and checks the list; the first font has number first_number. Any fault stops the
// compiler with the line it is on.
std::vector<FontEntry> read_font_manifest(const std::filesystem::path& path, int first_number);

} // namespace korva::assets
