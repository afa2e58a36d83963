/*
 * Cuts the texture rectangle out of a rendered canvas and packs its pixels as bytes. The whole
 * canvas is checked first for visible pixels the cut would drop; then the rectangle is walked row
 * by row, and each pixel is appended in the entry's format. Formats that cannot hold a pixel stop
 * the compiler instead of changing it.
 */
#include "texture_encoding.h"

#include "failure.h"

#include <cstdio>
#include <string>

namespace korva::assets {
namespace {

std::string pixel_name(int x, int y) {
    char name[32];
    std::snprintf(name, sizeof name, "(%d, %d)", x, y);
    return name;
}

// The right and bottom edges are exclusive: 1,0,18,19 holds x from 1 to 18 and y from 0 to 18.
bool inside(const TextureRect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

void check_nothing_outside(const Canvas& canvas, const ImageEntry& entry) {
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Any alpha above zero counts, even the faint edge of an antialiased shape.
            if (canvas.at(x, y).alpha != 0 && !inside(entry.texture, x, y)) {
                const TextureRect& r = entry.texture;
                fail(entry.artwork.string() + ": the artwork covers pixel " + pixel_name(x, y) +
                     ", outside its texture rectangle " + std::to_string(r.x) + "," +
                     std::to_string(r.y) + "," + std::to_string(r.width) + "," +
                     std::to_string(r.height));
            }
        }
    }
}

// Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// A premultiplied channel is at most its alpha, which keeps the result within 255. Alpha 0 has no
// colour to recover and would divide by zero.
std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

void append_pixel(std::vector<std::uint8_t>& out, const PremultipliedPixel& pixel,
                  const ImageEntry& entry, int x, int y) {
    switch (entry.format) {
    case TexturePixelFormat::Rgb:
        if (pixel.alpha != 255) {
            fail(entry.artwork.string() + ": pixel " + pixel_name(x, y) +
                 " is not opaque, but an rgb texture has no alpha");
        }
        out.insert(out.end(), {pixel.red, pixel.green, pixel.blue});
        return;
    case TexturePixelFormat::Rgba:
        out.insert(out.end(), {unpremultiplied(pixel.red, pixel.alpha),
                               unpremultiplied(pixel.green, pixel.alpha),
                               unpremultiplied(pixel.blue, pixel.alpha), pixel.alpha});
        return;
    case TexturePixelFormat::RgbaPremultiplied:
        out.insert(out.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        return;
    // Only the coverage is stored; the artwork's own colours are dropped, and the list supplies
    // the colour.
    case TexturePixelFormat::AlphaMap:
        out.push_back(pixel.alpha);
        return;
    case TexturePixelFormat::SignedDistanceField:
        fail(entry.artwork.string() + ": distance-field textures are not supported");
    }
}

} // namespace

std::vector<std::uint8_t> encode_texture(const Canvas& canvas, const ImageEntry& entry) {
    check_nothing_outside(canvas, entry);
    const TextureRect& rect = entry.texture;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) *
                bytes_per_pixel(entry.format));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            append_pixel(out, canvas.at(x, y), entry, x, y);
        }
    }
    return out;
}

} // namespace korva::assets
