// The asset section: the pixels of the panel's images and the glyphs of its fonts, one block
// laid out by the asset compiler. On the board it is linked into external RAM and its image
// sits at the start of the external flash, from where init copies it; the descriptors of
// embedded_images.h and embedded_fonts.h point into it.
#pragma once

#include <cstdint>
#include <span>

namespace korva {

// The whole section as bytes: what the board copies, and what the flash image holds.
std::span<const std::uint8_t> embedded_asset_section();

} // namespace korva
