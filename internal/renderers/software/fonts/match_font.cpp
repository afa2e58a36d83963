/*
 * Picks a font in up to two passes, first within the requested family and then across all
 * families, and after that one of its stored glyph sets by scaled pixel size. Weight and size have
 * defaults, but the italic style is never relaxed. The resulting PixelFont points into the font
 * records, so these must outlive it.
 */
#include "renderers/software/fonts/match_font.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "core/text/utf8_chars.h"
#include "renderers/software/fonts/bitmap_fonts.h"

#include <cstdlib>
#include <limits>
#include <string_view>

namespace korva {
namespace {

// Used for a missing weight and for one that does not fit 16 bits.
constexpr std::uint16_t DEFAULT_WEIGHT = 400;
// In logical pixels, before scaling: at scale factor 2 a request without a size looks for 24.
constexpr float DEFAULT_PIXEL_SIZE = 12.0f;

std::uint16_t requested_weight(const FontRequest& request) {
    if (request.weight) {
        if (const std::optional<std::uint16_t> weight =
                try_numeric_cast<std::uint16_t>(*request.weight)) {
            return *weight;
        }
    }
    return DEFAULT_WEIGHT;
}

std::string_view family_name(const BitmapFont& font) {
    const std::string_view name(reinterpret_cast<const char*>(font.family_name.ptr),
                                font.family_name.len);
    if (!is_valid_utf8(name)) [[unlikely]] {
        fatal("font family name is not valid UTF-8");
    }
    return name;
}

// The font of the italic style with the weight nearest to the one requested, the first on ties;
// with a family, only fonts of that family take part.
const BitmapFont* nearest_font(std::span<const BitmapFont* const> fonts,
                               std::optional<std::string_view> family, bool italic,
                               std::uint16_t weight) {
    const BitmapFont* best = nullptr;
    int best_distance = std::numeric_limits<int>::max();
    for (const BitmapFont* font : fonts) {
        if (font->italic != italic || (family && family_name(*font) != *family)) {
            continue;
        }
        const int distance = std::abs(int{font->weight} - int{weight});
        // Strictly less keeps the earlier font: for 400, a 300 registered before a 500 wins, both
        // being 100 away.
        if (distance < best_distance) {
            best = font;
            best_distance = distance;
        }
    }
    return best;
}

// The largest stored size not above the one wanted, else the smallest.
const BitmapGlyphs& glyphs_for_size(const BitmapFont& font, std::int16_t pixel_size) {
    const std::span<const BitmapGlyphs> sets = font.glyphs.as_slice();
    if (sets.empty()) [[unlikely]] {
        fatal("index out of bounds: the len is 0 but the index is 0");
    }
    // Sets ascend in size, so the last match is the largest: from 12, 16 and 24, a wanted 20 ends
    // at 16, while 8 matches none and keeps 12.
    const BitmapGlyphs* chosen = &sets.front();
    for (const BitmapGlyphs& set : sets) {
        if (set.pixel_size <= pixel_size) {
            chosen = &set;
        }
    }
    return *chosen;
}

} // namespace

PixelFont match_font(const FontRequest& request, ScaleFactor scale_factor) {
    return match_font(registered_bitmap_fonts(), request, scale_factor);
}

PixelFont match_font(std::span<const BitmapFont* const> fonts, const FontRequest& request,
                     ScaleFactor scale_factor) {
    const std::uint16_t weight = requested_weight(request);
    const BitmapFont* font = nullptr;
    if (request.family) {
        font = nearest_font(fonts, request.family->as_str(), request.italic, weight);
    }
    // An unknown family, or one without the requested style, falls back to the nearest weight of
    // any family.
    if (font == nullptr) {
        font = nearest_font(fonts, std::nullopt, request.italic, weight);
    }
    if (font == nullptr) [[unlikely]] {
        fatal("No font fallback found. The software renderer requires enabling the "
              "`EmbedForSoftwareRenderer` option when compiling korva files.");
    }
    const float wanted =
        request.pixel_size.value_or(LogicalLength(DEFAULT_PIXEL_SIZE)).get() * scale_factor.get();
    const std::optional<std::int16_t> pixel_size = try_numeric_cast<std::int16_t>(wanted);
    if (!pixel_size) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    const BitmapGlyphs& glyphs = glyphs_for_size(*font, *pixel_size);
    // A distance field keeps the wanted size and is scaled to it; a bitmap font takes the stored
    // size, which makes its scale_delta 256.
    return PixelFont(*font, glyphs, font->sdf ? *pixel_size : glyphs.pixel_size);
}

} // namespace korva
