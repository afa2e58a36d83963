// Writes the embedded assets as C++: the asset section with the pixels of every image and the
// glyph coverage of every font, one StaticTextures descriptor per image and one BitmapFont per
// font, KORVA_EMBEDDED_RESOURCE_<n>, pointing into it. Also writes the section's bytes alone,
// which the firmware's linked asset image must equal.
#pragma once

#include "image_manifest.h"
#include "rasterized_font.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korva::assets {

struct EncodedImage {
    ImageEntry entry;
    std::vector<std::uint8_t> data; // the one texture's pixels
};

struct EncodedFont {
    int number = 0;
    RasterizedFont font;
    std::vector<std::uint8_t> data; // the coverage of all its glyphs
};

struct EmbeddedAssets {
    std::vector<EncodedImage> images;
    std::vector<EncodedFont> fonts;
};

// sources names the lists the assets came from, for the file's header; header_folder is where
// the application declares the descriptors (embedded_images.h and embedded_fonts.h there, as
// included from the source tree's root), which the source includes so that the compiler holds
// the declarations against the definitions.
void write_asset_source(const std::filesystem::path& path, const std::string& sources,
                        const std::string& header_folder, const EmbeddedAssets& assets);

void write_flash_image(const std::filesystem::path& path, const EmbeddedAssets& assets);

} // namespace korva::assets
