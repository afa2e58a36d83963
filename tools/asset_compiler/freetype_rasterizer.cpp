/*
 * Renders the requested characters of one font file to 8-bit coverage at each pixel size with
 * FreeType, and gathers the font's names and metrics. rasterize_font opens the library and the
 * face, rasterize_size sets the face's size, and rasterize_glyph loads and copies one glyph. The
 * face is shared state: it holds the current size and a single glyph slot that the next load
 * overwrites, so the size must be set first and each bitmap copied at once. Values given in the
 * request take precedence over those in the file.
 */
#include "freetype_rasterizer.h"

#include "failure.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <limits>
#include <memory>

namespace korva::assets {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Starts at the fourth hexadecimal digit, or at the sixth above 0xFFFF: 0x41 gives U+0041 and
// 0x1F600 gives U+01F600.
std::string hex(char32_t c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        text += digits[(c >> shift) & 0xF];
    }
    return "U+" + text;
}

// Takes a long so that the range is tested before a cast to std::int16_t could change the value.
bool fits_i16(long value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Light hinting snaps only vertical stems, which keeps the glyph shapes and spacing of the
// design at small sizes while the baseline and x-height stay crisp.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

RasterizedGlyph rasterize_glyph(FT_Face face, char32_t c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is the font's missing-glyph shape, which would otherwise be rendered in place of the
    // character.
    if (index == 0) {
        fail("the font has no glyph for " + hex(c));
    }
    if (FT_Load_Glyph(face, index, LOAD_FLAGS) != 0) {
        fail("FreeType cannot render " + hex(c));
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph without width, such as a space, has no pixels whose format could matter.
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        fail("FreeType gave no 8-bit coverage for " + hex(c));
    }
    // Offsets are in 1/64 pixel, the unit of advance.x. y is the bitmap's bottom edge relative to
    // the baseline, upwards positive: bitmap_top 9 with 12 rows gives (9 - 12) * 64 = -192, three
    // pixels below it.
    const long x = long{slot->bitmap_left} * 64;
    const long y = (long{slot->bitmap_top} - long{bitmap.rows}) * 64;
    // The factor 64 limits the offsets to whole pixels from -512 to 511.
    if (!fits_i16(x) || !fits_i16(y) || !fits_i16(bitmap.width) || !fits_i16(bitmap.rows) ||
        !fits_i16(slot->advance.x)) {
        fail("the glyph of " + hex(c) + " is too large");
    }
    RasterizedGlyph glyph{static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y),
                          static_cast<std::int16_t>(bitmap.width),
                          static_cast<std::int16_t>(bitmap.rows),
                          static_cast<std::int16_t>(slot->advance.x),
                          {}};
    if (bitmap.width == 0 || bitmap.rows == 0) {
        // Blank glyphs have no data at all.
        glyph.width = 0;
        // Both dimensions become 0 even if only one was, to match the empty coverage; the advance
        // stays, so a space still takes up room.
        glyph.height = 0;
        return glyph;
    }
    glyph.coverage.reserve(std::size_t{bitmap.width} * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // pitch is the byte distance between rows and can exceed the width, so rows are copied
        // singly to leave the padding out. The cast keeps the product signed, as pitch can be
        // negative.
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), line, line + bitmap.width);
    }
    return glyph;
}

RasterizedGlyphSet rasterize_size(FT_Face face, const std::vector<char32_t>& code_points,
                                  std::int16_t pixel_size) {
    // Width 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        fail("the font cannot be set to " + std::to_string(pixel_size) + " pixels");
    }
    RasterizedGlyphSet set{pixel_size, {}};
    for (const char32_t c : code_points) {
        // Glyphs keep the order of code_points, so the same position means the same character in
        // every set.
        set.glyphs.push_back(rasterize_glyph(face, c));
    }
    return set;
}

FontMetrics file_metrics(FT_Face face, const TT_OS2* os2) {
    FontMetrics metrics{static_cast<float>(face->units_per_EM), static_cast<float>(face->ascender),
                        static_cast<float>(face->descender)};
    // The OS/2 table has the x-height and cap height from its version 2 on.
    if (os2 != nullptr && os2->version >= 2) {
        metrics.x_height = os2->sxHeight;
        metrics.cap_height = os2->sCapHeight;
    }
    return metrics;
}

} // namespace

RasterizedFont rasterize_font(const FontRasterization& request) {
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) {
        fail("FreeType does not start");
    }
    // Declared before face and so destroyed after it: FT_Done_Face needs the library still alive.
    const Library library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), request.font_file.c_str(), 0, &raw_face) != 0) {
        fail("cannot read the font " + request.font_file.string());
    }
    const Face face(raw_face);
    if (!FT_IS_SCALABLE(face.get())) {
        fail("the font " + request.font_file.string() + " is not scalable");
    }
    // Null when the font has no OS/2 table; the face owns the table, so it is not freed here.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));

    RasterizedFont font;
    font.source_name = request.font_file.filename().string();
    // family_name can be null, and a std::string cannot be made from a null pointer.
    font.family_name =
        request.family_name.value_or(face->family_name != nullptr ? face->family_name : "");
    font.weight = request.weight.value_or(os2 != nullptr ? os2->usWeightClass : 400);
    font.italic = request.italic.value_or((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
    // Requested metrics replace the file's as a whole, not value by value.
    font.metrics = request.metrics.value_or(file_metrics(face.get(), os2));
    font.code_points = request.code_points;
    for (const std::int16_t pixel_size : request.pixel_sizes) {
        font.glyph_sets.push_back(rasterize_size(face.get(), request.code_points, pixel_size));
    }
    return font;
}

} // namespace korva::assets
