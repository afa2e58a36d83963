// Writes the embedded images as C++: the asset section with the pixels of every image, and one
// StaticTextures descriptor per image, KORVA_EMBEDDED_RESOURCE_<n>, pointing into it. Also
// writes the section's bytes alone, the image that goes to the start of the external flash.
#pragma once

#include "image_manifest.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace korva::assets {

struct EncodedImage {
    ImageEntry entry;
    std::vector<std::uint8_t> data; // the one texture's pixels
};

void write_asset_source(const std::filesystem::path& path, const std::string& list_name,
                        const std::vector<EncodedImage>& images);

void write_flash_image(const std::filesystem::path& path, const std::vector<EncodedImage>& images);

} // namespace korva::assets
