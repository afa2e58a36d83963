/*
 * Turns the text of an image list into checked entries and stops at the first fault, naming the
 * file and line. Each line is split into words, and the small parsers above read_image_manifest
 * turn one word each into a value or report that it does not fit. They do not stop the compiler
 * themselves, so the caller can put the position into the message. The length of the result so far
 * doubles as the next expected image number.
 */
#include "image_manifest.h"

#include "failure.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace korva::assets {
namespace {

// SignedDistanceField has no name here, so a list cannot ask for it and encode_texture's case for
// it is not reached from one.
std::optional<TexturePixelFormat> format_named(const std::string& name) {
    if (name == "rgb") {
        return TexturePixelFormat::Rgb;
    }
    if (name == "rgba") {
        return TexturePixelFormat::Rgba;
    }
    if (name == "rgba-premultiplied") {
        return TexturePixelFormat::RgbaPremultiplied;
    }
    if (name == "alpha-map") {
        return TexturePixelFormat::AlphaMap;
    }
    return std::nullopt;
}

// "#rrggbb" (opaque) or "#rrggbbaa".
std::optional<Color> color_named(const std::string& text) {
    unsigned value = 0;
    int consumed = 0;
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    // %n is not counted in sscanf's result, so one conversion is the full success. Comparing
    // consumed with the length refuses trailing characters: "#12345g" stops after 6 of its 7.
    if (std::sscanf(text.c_str(), "#%x%n", &value, &consumed) != 1 ||
        consumed != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    // Six digits leave alpha out, so they move up a byte and get 0xff: "#102030" becomes
    // 0x102030ff, whose top byte 0x10 is red.
    if (text.size() == 7) {
        value = value << 8 | 0xff;
    }
    return Color{static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Peeking for the end refuses anything after the height, so "20x20" passes and "20x20px" does not.
bool read_size(const std::string& text, int& width, int& height) {
    char x = 0;
    std::istringstream in(text);
    return in >> width >> x >> height && x == 'x' && in.peek() == EOF && width > 0 && height > 0;
}

bool read_rect(const std::string& text, TextureRect& rect) {
    char c1 = 0;
    char c2 = 0;
    char c3 = 0;
    std::istringstream in(text);
    return in >> rect.x >> c1 >> rect.y >> c2 >> rect.width >> c3 >> rect.height && c1 == ',' &&
           c2 == ',' && c3 == ',' && in.peek() == EOF && rect.width > 0 && rect.height > 0;
}

// Expects the positive sizes read_rect ensures. The far edges may touch the image's: 1,0,18,19
// ends at 19 and 19, within 20x20.
bool rect_inside(const TextureRect& rect, int width, int height) {
    return rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= width &&
           rect.y + rect.height <= height;
}

} // namespace

std::vector<ImageEntry> read_image_manifest(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        fail("cannot read the image list " + path.string());
    }
    std::vector<ImageEntry> entries;
    std::string line;
    for (int line_number = 1; std::getline(file, line); ++line_number) {
        const std::string where = path.string() + ":" + std::to_string(line_number) + ": ";
        std::istringstream fields(line);
        std::string number, artwork, size, rect, format, color;
        if (!(fields >> number) || number[0] == '#') {
            continue; // a blank line, or a comment (colours start with '#' too, so only whole
                      // lines)
        }
        if (!(fields >> artwork >> size >> rect >> format)) {
            fail(where + "expected: number artwork size rectangle format [colour]");
        }
        // A missing colour leaves the string empty; whether that is right depends on the format,
        // checked below.
        fields >> color;
        ImageEntry entry;
        entry.artwork = path.parent_path() / artwork;
        // Compared as text, so "01" is refused where 1 comes next, as are gaps and duplicates.
        if (number != std::to_string(entries.size())) {
            fail(where + "image number " + number + " where " + std::to_string(entries.size()) +
                 " comes next");
        }
        entry.number = static_cast<int>(entries.size());
        if (!read_size(size, entry.width, entry.height)) {
            fail(where + "size \"" + size + "\" is not WIDTHxHEIGHT");
        }
        if (!read_rect(rect, entry.texture)) {
            fail(where + "texture rectangle \"" + rect + "\" is not X,Y,WIDTH,HEIGHT");
        }
        if (!rect_inside(entry.texture, entry.width, entry.height)) {
            fail(where + "texture rectangle " + rect + " reaches outside the " + size + " image");
        }
        const auto pixel_format = format_named(format);
        if (!pixel_format) {
            fail(where + "unknown pixel format \"" + format +
                 "\" (rgb, rgba, rgba-premultiplied, alpha-map)");
        }
        entry.format = *pixel_format;
        const bool alpha_map = entry.format == TexturePixelFormat::AlphaMap;
        // Both sides are true for an alpha map with a colour and both false for another format
        // without one; a mismatch is a fault either way.
        if (alpha_map != !color.empty()) {
            fail(where + (alpha_map ? "an alpha map needs the colour of its pixels"
                                    : "only alpha maps have a colour"));
        }
        if (alpha_map) {
            const auto pixel_color = color_named(color);
            if (!pixel_color) {
                fail(where + "colour \"" + color + "\" is not #rrggbb or #rrggbbaa");
            }
            entry.color = *pixel_color;
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace korva::assets
