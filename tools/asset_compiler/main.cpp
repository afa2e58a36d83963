// korva_asset_compiler IMAGE_LIST SOURCE FLASH_IMAGE
//
// Renders every artwork of the image list at its image's size, cuts each texture rectangle out
// and converts it to its pixel format, then writes the C++ source of the texture tables and the
// asset section's bytes (the external flash image).
#include "asset_source_writer.h"
#include "failure.h"
#include "image_manifest.h"
#include "svg_artwork.h"
#include "texture_encoding.h"

#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    using namespace korva::assets;
    if (argc != 4) {
        fail("usage: korva_asset_compiler IMAGE_LIST SOURCE FLASH_IMAGE");
    }
    const std::filesystem::path list = argv[1];
    std::vector<EncodedImage> images;
    for (const ImageEntry& entry : read_image_manifest(list)) {
        const Canvas canvas = render_svg_artwork(entry.artwork, entry.width, entry.height);
        images.push_back({entry, encode_texture(canvas, entry)});
    }
    if (images.empty()) {
        fail(list.string() + ": the list names no image");
    }
    write_asset_source(argv[2], list.filename().string(), images);
    write_flash_image(argv[3], images);
    return 0;
}
