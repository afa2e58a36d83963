// Writing a rasterised font as C++ source: static records in the embedded bitmap font format,
// ending in one BitmapFont with external linkage that the firmware registers with its renderer.
#pragma once

#include "rasterized_font.h"

#include <string>

namespace korva::font_compiler {

struct SourceSymbol {
    // The BitmapFont's name, in namespace cpp_namespace (for example "korva::assets").
    std::string name;
    std::string cpp_namespace;
};

std::string bitmap_font_source(const RasterizedFont& font, const SourceSymbol& symbol);

} // namespace korva::font_compiler
