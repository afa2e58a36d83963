// Cuts an image's texture out of its rendered artwork and stores the pixels in the texture's
// format: rows of the rectangle's width, top to bottom, without padding.
#pragma once

#include "canvas.h"
#include "image_manifest.h"

#include <cstdint>
#include <vector>

namespace korva::assets {

// Stops the compiler when the cut would lose artwork (a visible pixel outside the rectangle)
// or when an opaque format is asked of artwork that is not opaque.
std::vector<std::uint8_t> encode_texture(const Canvas& canvas, const ImageEntry& entry);

} // namespace korva::assets
