// The list of embedded images: one line per image, in the order of their numbers, naming the
// artwork, the image's size, the rectangle its texture keeps and the texture's pixel format.
//
//   # number  artwork   size    texture rectangle  format     [alpha-map colour]
//   0         home.svg  20x20   1,0,18,19          alpha-map  #ffffff
//
// Formats: rgb, rgba, rgba-premultiplied, alpha-map. Artwork paths are relative to the list;
// lines whose first word starts with "#" are comments.
#pragma once

#include "core/graphics/color.h"
#include "core/graphics/texture_pixel_format.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace korva::assets {

struct TextureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ImageEntry {
    int number = 0;
    std::filesystem::path artwork;
    int width = 0;
    int height = 0;
    TextureRect texture;
    TexturePixelFormat format = TexturePixelFormat::Rgb;
    Color color; // of alpha-map pixels; zero for the other formats
};

// Reads and checks the list: numbers count up from 0, rectangles lie inside their image, and
// only alpha maps have a colour. Any fault stops the compiler with the line it is on.
std::vector<ImageEntry> read_image_manifest(const std::filesystem::path& path);

} // namespace korva::assets
