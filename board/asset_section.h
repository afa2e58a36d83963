// The asset section: the pixels of an application's images and the glyphs of its fonts, one
// block laid out by the asset compiler, which also writes the function that answers it. On the
// board it is linked into external RAM and its image sits at the start of the external flash,
// from where init copies it; the image and font descriptors point into it. On the host it is
// ordinary constant data.
//
// KORVA_ASSET_DATA marks the static data that lands in the section.
#pragma once

#include <cstdint>
#include <span>

#if KORVA_BARE_METAL
#define KORVA_ASSET_DATA [[gnu::section(".assets")]]
#else
#define KORVA_ASSET_DATA
#endif

namespace korva {

// The whole section as bytes: what the board copies, and what the flash image holds.
std::span<const std::uint8_t> embedded_asset_section();

} // namespace korva
