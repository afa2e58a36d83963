/*
 * Turns a bitmap font's stored glyphs and design metrics into whole pixels at the size
 * pixel_size_. glyph_for_char hands out ids one above the glyph's index, and render_glyph takes
 * that one off again, which leaves 0 to mean no glyph. Positions and sizes are integer fixed-point
 * values scaled by scale_delta, and a result that does not fit its type is fatal.
 */
#include "renderers/software/fonts/pixel_font.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"

#include <algorithm>
#include <limits>

namespace korva {
namespace {

constexpr const char* OUT_OF_RANGE = "called `Option::unwrap()` on a `None` value";

template <GeometryNumber To, GeometryNumber From>
To cast_or_fatal(From value) {
    const std::optional<To> cast = try_numeric_cast<To>(value);
    if (!cast) [[unlikely]] {
        fatal(OUT_OF_RANGE);
    }
    return *cast;
}

std::int32_t divide_or_fatal(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) [[unlikely]] {
        fatal(OUT_OF_RANGE);
    }
    return dividend / divisor;
}

const BitmapGlyph& glyph_at(const BitmapGlyphs& glyphs, std::size_t index) {
    if (index >= glyphs.glyph_data.len) [[unlikely]] {
        fatal_fmt("index out of bounds: the len is ", glyphs.glyph_data.len, " but the index is ",
                  index);
    }
    return glyphs.glyph_data.ptr[index];
}

} // namespace

std::optional<Glyph> PixelFont::glyph_for_char(char32_t c) const {
    const std::span<const CharacterMapEntry> map = font_->character_map.as_slice();
    // The binary search needs the map sorted by code point; a miss lands on the next larger entry
    // or the end.
    const auto entry = std::ranges::lower_bound(map, static_cast<std::uint32_t>(c), {},
                                                &CharacterMapEntry::code_point);
    if (entry == map.end() || entry->code_point != static_cast<std::uint32_t>(c)) {
        return std::nullopt;
    }
    // Adding one to this index would wrap to id 0, which stands for no glyph.
    if (entry->glyph_index == std::numeric_limits<std::uint16_t>::max()) [[unlikely]] {
        fatal(OUT_OF_RANGE);
    }
    const BitmapGlyph& glyph = glyph_at(*glyphs_, entry->glyph_index);
    // The stored advance is in 1/64 pixel at the stored size; round to the nearest pixel.
    const std::int32_t advance =
        (divide_or_fatal(std::int32_t{pixel_size_} * glyph.x_advance, glyphs_->pixel_size) + 32) /
        64;
    return Glyph{.glyph_id = static_cast<std::uint16_t>(entry->glyph_index + 1),
                 .advance = cast_or_fatal<std::int16_t>(advance)};
}

// With 1000 units per em, 800 font units at 20 pixels give 16.
std::int16_t PixelFont::scaled_metric(float font_units) const {
    return cast_or_fatal<std::int16_t>(font_units * static_cast<float>(pixel_size_) /
                                       font_->units_per_em);
}

std::int16_t PixelFont::ascent() const {
    return scaled_metric(font_->ascent);
}
std::int16_t PixelFont::descent() const {
    return scaled_metric(font_->descent);
}
std::int16_t PixelFont::height() const {
    return scaled_metric(font_->ascent - font_->descent);
}
std::int16_t PixelFont::x_height() const {
    return scaled_metric(font_->x_height);
}
std::int16_t PixelFont::cap_height() const {
    return scaled_metric(font_->cap_height);
}

std::uint16_t PixelFont::scale_delta() const {
    // Source pixels per destination pixel, times 256: equal sizes give 256, and 16 stored for 12
    // wanted gives 341, the fraction dropped.
    return cast_or_fatal<std::uint16_t>(
        divide_or_fatal(std::int32_t{glyphs_->pixel_size} * 256, pixel_size_));
}

std::optional<RenderableGlyph> PixelFont::render_glyph(std::uint16_t glyph_id) const {
    if (glyph_id == 0) {
        return std::nullopt;
    }
    const BitmapGlyph& glyph = glyph_at(*glyphs_, glyph_id - 1u);
    // A blank glyph has no coverage, and only a blank one.
    if (glyph.data == nullptr) {
        return std::nullopt;
    }
    const std::int32_t delta = scale_delta();
    // 1/64 source pixel to 1/256 destination pixel: times 4, times 256 / delta.
    const std::int32_t x = std::int32_t{glyph.x} * 1024 / delta;
    // y is in 1/64 pixel but height in whole pixels, hence the factor 64 times larger. At delta
    // 256, y = -128 and height 10 give 2048, a top edge 8 pixels up.
    const std::int32_t top =
        (std::int32_t{glyph.y} * 1024 + std::int32_t{glyph.height} * 65536) / delta;
    // The destination pixels whose centres the scaled bitmap covers.
    const auto destination_size = [&](std::int32_t source_size, std::int32_t position) {
        // The position's fraction uses up part of the first pixel: 10 source pixels at delta 256
        // give 10 for fraction 0, but 9 for fraction 128.
        return cast_or_fatal<std::int16_t>((source_size * 256 - (position & 0xFF) - 256) / delta +
                                           1);
    };
    const std::int16_t width = destination_size(glyph.width, x);
    // Sized from the top edge, because y below is derived from top and this height; (y >> 8) +
    // height then gives top >> 8 again.
    const std::int16_t height = destination_size(glyph.height, top);
    // The bottom edge lies height whole destination pixels below the top.
    return RenderableGlyph{.data = glyph.coverage(),
                           .x = x,
                           .y = top - std::int32_t{height} * 256,
                           .width = width,
                           .height = height,
                           .pixel_stride = glyph.width,
                           .sdf = font_->sdf};
}

} // namespace korva
