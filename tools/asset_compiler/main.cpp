// The asset compiler: the panel's artwork and fonts into the embedded asset tables.
//
//   korva_asset_compiler assets IMAGE_LIST FONT_LIST SOURCE FLASH_IMAGE
//
// renders every artwork of the image list at its image's size, cuts each texture rectangle out
// and converts it to its pixel format, rasterises every font of the font list at its pixel
// sizes, then writes the C++ source of the images' and fonts' tables and the asset section's
// bytes (the external flash image).
//
//   korva_asset_compiler font ...
//
// writes one font as a source file of its own (font_command.h).
#include "asset_source_writer.h"
#include "bitmap_font_source.h"
#include "failure.h"
#include "font_command.h"
#include "font_manifest.h"
#include "image_manifest.h"
#include "svg_artwork.h"
#include "texture_encoding.h"

#include <filesystem>
#include <string_view>

namespace korva::assets {
namespace {

constexpr const char* USAGE =
    "usage: korva_asset_compiler assets IMAGE_LIST FONT_LIST SOURCE FLASH_IMAGE [HEADER_FOLDER]\n"
    "       (HEADER_FOLDER holds embedded_images.h and embedded_fonts.h; default demo/assets)\n"
    "       korva_asset_compiler font --input FONT_FILE ... (see: korva_asset_compiler font)";

EmbeddedAssets compile_assets(const std::filesystem::path& image_list,
                              const std::filesystem::path& font_list) {
    EmbeddedAssets assets;
    for (const ImageEntry& entry : read_image_manifest(image_list)) {
        const Canvas canvas = render_svg_artwork(entry.artwork, entry.width, entry.height);
        assets.images.push_back({entry, encode_texture(canvas, entry)});
    }
    if (assets.images.empty()) {
        fail(image_list.string() + ": the list names no image");
    }
    const int first_font = static_cast<int>(assets.images.size());
    for (const FontEntry& entry : read_font_manifest(font_list, first_font)) {
        RasterizedFont font = rasterize_font(entry.rasterization);
        std::vector<std::uint8_t> data = font_data(font);
        assets.fonts.push_back({entry.number, std::move(font), std::move(data)});
    }
    return assets;
}

} // namespace
} // namespace korva::assets

int main(int argc, char** argv) {
    using namespace korva::assets;
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "font") {
        return run_font_command(argc - 2, argv + 2);
    }
    if (command != "assets" || (argc != 6 && argc != 7)) {
        fail(USAGE);
    }
    const std::string header_folder = argc == 7 ? argv[6] : "demo/assets";
    const std::filesystem::path image_list = argv[2];
    const std::filesystem::path font_list = argv[3];
    const EmbeddedAssets assets = compile_assets(image_list, font_list);
    write_asset_source(argv[4],
                       image_list.filename().string() + " and " + font_list.filename().string(),
                       header_folder, assets);
    write_flash_image(argv[5], assets);
    return 0;
}
