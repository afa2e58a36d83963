// Renders one SVG artwork file at its image's size.
#pragma once

#include "canvas.h"

#include <filesystem>

namespace korva::assets {

// The artwork must declare exactly this size (width and height in pixels), so that what its
// author drew is what the texture is cut from.
Canvas render_svg_artwork(const std::filesystem::path& file, int width, int height);

} // namespace korva::assets
