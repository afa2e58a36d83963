// Draws every embedded image onto one contact sheet, as the runtime expands the textures, and
// a line of sample text in every size of every embedded font, glyph by glyph as the renderer
// places them, so that people can look at the artwork and the type the panel shows. The sheet
// goes to the build tree; with KORVA_UPDATE_CONTACT_SHEET=1 in the environment it replaces the
// committed one beside the artwork (tools/contact_sheet does that).
#include "board/asset_section.h"
#include "core/graphics/image_inner.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/assets/embedded_images.h"
#include "renderers/software/fonts/pixel_font.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace korva {
namespace {

// Cell sizes include the gap to the next cell: of 300 x 276, a cell paints 284 x 260. The label
// and the view take 62 + 196 = 258 of that height, so raising either one means raising CELL_HEIGHT
// too.
constexpr int COLUMNS = 4;
constexpr int CELL_WIDTH = 300;
constexpr int CELL_HEIGHT = 276;
constexpr int MARGIN = 16;
constexpr int HEADER_HEIGHT = 48;
constexpr int LABEL_HEIGHT = 62;
constexpr int VIEW_WIDTH = 268;
constexpr int VIEW_HEIGHT = 196;
constexpr int MAX_ZOOM = 8;
constexpr int FONT_HEADER_HEIGHT = 54;
constexpr int FONT_LABEL_WIDTH = 80;
constexpr int SAMPLE_GAP = 10;
constexpr std::uint32_t PAGE_BACKGROUND = 0xf8fafc;
constexpr std::uint32_t PAGE_TEXT = 0x0f172b;
// Every kind of character the pages show: capitals and small letters, digits, punctuation, the
// ellipsis of elided lines and the black circle of the queue's status.
constexpr std::u32string_view SAMPLE_TEXT =
    U"Printing 3 of 12 \u25CF Copy & Scan, Ink 40% \u2026 {Quiet} 0123456789 #@$?!";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The artwork file of each image, from the image list, for the labels.
std::vector<std::string> artwork_names() {
    // Keeps the second field of each line that has at least two fields and whose first does not
    // start with '#'. Blank lines fail the extraction and are skipped, and a successful one leaves
    // number non-empty, so number[0] exists. If the list cannot be opened the result is empty, and
    // the size check in the test reports it.
    std::ifstream list(KORVA_IMAGE_LIST);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string number, artwork;
        if (fields >> number >> artwork && number[0] != '#') {
            names.push_back(artwork);
        }
    }
    return names;
}

// The image as the runtime expands it: premultiplied RGBA, transparent outside the texture.
Surface expanded_image(const StaticTextures& textures) {
    const std::optional<SharedImageBuffer> buffer =
        ImageInner::static_textures(textures).render_to_buffer(textures.size);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and the null surface tells draw_cell to stop.
    EXPECT_TRUE(buffer && buffer->as_rgba8_premultiplied());
    if (!buffer || !buffer->as_rgba8_premultiplied()) {
        return nullptr;
    }
    const SharedPixelBuffer<Rgba8Pixel>& pixels = *buffer->as_rgba8_premultiplied();
    const int width = static_cast<int>(pixels.width());
    const int height = static_cast<int>(pixels.height());
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo chooses the row length in bytes, so rows are addressed by its stride and not by width
    // * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba8Pixel& p = pixels.as_slice()[static_cast<std::size_t>(y * width + x)];
            // CAIRO_FORMAT_ARGB32 is a premultiplied 32-bit word in native byte order with alpha
            // on top, so the channels only need reordering: opaque red becomes 0xffff0000.
            const std::uint32_t word = std::uint32_t{p.a} << 24 | std::uint32_t{p.r} << 16 |
                                       std::uint32_t{p.g} << 8 | std::uint32_t{p.b};
            std::memcpy(data + y * stride + x * 4, &word, sizeof word);
        }
    }
    // Cairo must be told that the pixels were written behind its back before it uses the surface
    // as a source.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

bool has_visible_pixels(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, data + y * stride + x * 4, sizeof word);
            // The top byte is alpha; a premultiplied pixel without alpha adds nothing to what lies
            // below it.
            if (word >> 24 != 0) {
                return true;
            }
        }
    }
    return false;
}

const char* format_name(TexturePixelFormat format) {
    // There is no default case, so a compiler can warn when an enumerator is added without a name
    // here. The return after the switch serves values outside the enumeration.
    switch (format) {
    case TexturePixelFormat::Rgb:
        return "Rgb";
    case TexturePixelFormat::Rgba:
        return "Rgba";
    case TexturePixelFormat::RgbaPremultiplied:
        return "RgbaPremultiplied";
    case TexturePixelFormat::AlphaMap:
        return "AlphaMap";
    case TexturePixelFormat::SignedDistanceField:
        return "SignedDistanceField";
    }
    return "";
}

void set_color(cairo_t* cr, std::uint32_t rgb) {
    // Takes 0xRRGGBB and scales each channel to cairo's range of 0 to 1. The shift binds tighter
    // than the mask, so 0xfbbf24 gives 251, 191 and 36 over 255.
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0,
                         (rgb & 0xff) / 255.0);
}

void text(cairo_t* cr, double x, double y, double size, bool bold, const std::string& s) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    // Cairo starts text at the current point, so y is the baseline and not the top of the letters.
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// A checkerboard behind the image shows its transparent pixels.
void checkerboard(cairo_t* cr, double x, double y, int width, int height) {
    constexpr int square = 8;
    for (int sy = 0; sy < height; sy += square) {
        for (int sx = 0; sx < width; sx += square) {
            set_color(cr, (sx / square + sy / square) % 2 ? 0x323d55 : 0x3c4863);
            // Squares at the right and bottom edges are cut to the area: a width of 20 gives
            // columns of 8, 8 and 4.
            cairo_rectangle(cr, x + sx, y + sy, std::min(square, width - sx),
                            std::min(square, height - sy));
            cairo_fill(cr);
        }
    }
}

void draw_image(cairo_t* cr, cairo_surface_t* image, double x, double y, int zoom) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    checkerboard(cr, x, y, width * zoom, height * zoom);
    // The translation and scale must not reach later drawing, which works in sheet coordinates, so
    // they are undone by the restore below.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_surface(cr, image, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface is the
    // source. Nearest keeps enlarged pixels as sharp squares where the default would smooth them.
    // The paint has no clip, but a surface pattern is transparent outside its surface by default,
    // so the rest of the sheet stays as it was.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The texture rectangle, where it is smaller than the image, as a dashed outline.
void outline_texture(cairo_t* cr, const StaticTextures& image, double x, double y, int zoom) {
    // Only the first texture of the image is considered, as in the labels.
    const PhysicalRectI32 rect = image.textures.ptr[0].rect;
    if (static_cast<std::uint32_t>(rect.size.width) == image.size.width &&
        static_cast<std::uint32_t>(rect.size.height) == image.size.height) {
        return;
    }
    const double dash = 4;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_set_line_width(cr, 1);
    set_color(cr, 0xfbbf24);
    // A line one pixel wide is sharp when it runs through pixel centres, hence the half pixel.
    // With the size reduced by 1 it stays inside the rectangle: 10 texture pixels at zoom 2 cover
    // 20 sheet pixels, and the outline runs from 0.5 to 19.5.
    cairo_rectangle(cr, x + rect.origin.x * zoom + 0.5, y + rect.origin.y * zoom + 0.5,
                    rect.size.width * zoom - 1, rect.size.height * zoom - 1);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

std::string thousands(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits from there on are a multiple of three. For
        // 1234567 that is at i = 1, with 6 left, and at i = 4, with 3 left, giving 1,234,567. The
        // test for i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string description(const StaticTextures& image) {
    const StaticTexture& t = image.textures.ptr[0];
    std::ostringstream out;
    // The four numbers after "texture" are the left edge, top edge, width and height of the first
    // texture, in image pixels.
    out << image.size.width << " x " << image.size.height << "   texture " << t.rect.origin.x << ","
        << t.rect.origin.y << "," << t.rect.size.width << "," << t.rect.size.height;
    return out.str();
}

void draw_cell(cairo_t* cr, std::size_t n, const std::string& artwork, double x, double y) {
    const StaticTextures& image = *EMBEDDED_IMAGES[n];
    set_color(cr, 0x243046);
    cairo_rectangle(cr, x, y, CELL_WIDTH - MARGIN, CELL_HEIGHT - MARGIN);
    cairo_fill(cr);
    const int width = static_cast<int>(image.size.width);
    const int height = static_cast<int>(image.size.height);
    // Enlarged as far as the view allows; the image at its own size goes beside the enlarged
    // view where there is room for it.
    constexpr int GAP = 12;
    // Integer division finds the largest whole zoom that fits both ways, so width and height must
    // not be zero. An image of 32 x 32 gives min(8, 6) = 6. One larger than the view gives 0,
    // which the clamp raises to 1, so it is drawn at its own size.
    const int zoom = std::clamp(std::min(VIEW_WIDTH / width, VIEW_HEIGHT / height), 1, MAX_ZOOM);
    // For 64 x 64 the zoom is 3 and 192 + 12 + 64 = 268 just fits; for 40 x 20 the zoom is 6 and
    // 240 + 12 + 40 = 292 does not. At zoom 1 the main view already is the actual size.
    const bool show_actual_size = zoom > 1 && width * zoom + GAP + width <= VIEW_WIDTH;

    set_color(cr, 0xf1f5f9);
    text(cr, x + 10, y + 20, 14, true, std::to_string(n) + "  " + artwork);
    set_color(cr, 0xa3b1c6);
    text(cr, x + 10, y + 37, 11, false, description(image));
    text(cr, x + 10, y + 52, 11, false,
         std::string(format_name(image.textures.ptr[0].format)) + ", " + thousands(image.data.len) +
             " bytes" + (zoom > 1 ? ", shown " + std::to_string(zoom) + "x" : std::string()));

    const Surface expanded = expanded_image(image);
    // A failed assertion leaves this function only; draw_sheet goes on with the next image, so one
    // run can report several bad images.
    ASSERT_TRUE(expanded);
    EXPECT_TRUE(has_visible_pixels(expanded.get())) << "image " << n << " shows nothing";
    const double view_x = x + 10;
    const double view_y = y + LABEL_HEIGHT;
    draw_image(cr, expanded.get(), view_x, view_y, zoom);
    outline_texture(cr, image, view_x, view_y, zoom);
    if (show_actual_size) {
        draw_image(cr, expanded.get(), view_x + width * zoom + GAP, view_y, 1);
    }
}

// The sample line's height at a font size: the font's own height, as text layout uses it.
int sample_height(const PixelFont& font) {
    return font.height();
}

int sample_width(const PixelFont& font) {
    int width = 0;
    for (const char32_t c : SAMPLE_TEXT) {
        // Characters without a glyph add the advance of a default Glyph; draw_sample is what
        // reports them as failures.
        width += font.glyph_for_char(c).value_or(Glyph{}).advance;
    }
    return width;
}

// Blends coverage in the text colour over the sheet's pixel at (x, y).
void blend_coverage(unsigned char* data, int stride, int x, int y, std::uint8_t coverage) {
    std::uint32_t word = 0;
    std::memcpy(&word, data + y * stride + x * 4, sizeof word);
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t under = word >> shift & 0xff;
        const std::uint32_t over = PAGE_TEXT >> shift & 0xff;
        // Full coverage gives the text colour and zero coverage gives the old pixel back. For
        // blue, 43 over 252 at coverage 128 is (43 * 128 + 252 * 127) / 255 = 147. The shift
        // applies after the division. The top byte ends up zero, which suits the sheet's RGB24
        // format because that byte is unused there.
        blended |= (over * coverage + under * (255 - coverage)) / 255 << shift;
    }
    std::memcpy(data + y * stride + x * 4, &blended, sizeof blended);
}

// Draws the sample text with its baseline at (x, baseline), glyph by glyph where the renderer
// places them, and nothing right of `right`; returns how many coverage bytes were not zero.
std::size_t draw_sample(cairo_surface_t* sheet, const PixelFont& font, int x, int baseline,
                        int right) {
    // The pixels are changed directly below, so cairo first has to finish its pending drawing; the
    // mark_dirty at the end hands the surface back to it.
    cairo_surface_flush(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    std::size_t inked = 0;
    for (const char32_t c : SAMPLE_TEXT) {
        const std::optional<Glyph> glyph = font.glyph_for_char(c);
        EXPECT_TRUE(glyph) << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(c);
        if (!glyph) {
            continue;
        }
        if (const std::optional<RenderableGlyph> bitmap = font.render_glyph(glyph->glyph_id)) {
            const int left = x + (bitmap->x >> 8);
            // The glyph's y is measured upwards from the baseline to the bitmap's lower edge,
            // while sheet rows count downwards. With the baseline at 100, a shifted y of -3 and a
            // height of 12, the top is row 91 and the last row is 102.
            const int top = baseline - (bitmap->y >> 8) - bitmap->height;
            for (int row = 0; row < bitmap->height; ++row) {
                for (int column = 0; column < bitmap->width && left + column < right; ++column) {
                    const std::uint8_t coverage =
                        bitmap->data[static_cast<std::size_t>(row * bitmap->pixel_stride + column)];
                    inked += coverage != 0;
                    blend_coverage(data, stride, left + column, top + row, coverage);
                }
            }
        }
        // Glyphs without a bitmap still move the pen. The step for a missing glyph is skipped by
        // the continue above.
        x += glyph->advance;
    }
    cairo_surface_mark_dirty(sheet);
    return inked;
}

std::string family_of(const BitmapFont& font) {
    // The name comes as a pointer and a length, so no terminator is relied on.
    return {reinterpret_cast<const char*>(font.family_name.ptr), font.family_name.len};
}

int font_block_height(const BitmapFont& font) {
    int height = FONT_HEADER_HEIGHT;
    for (const BitmapGlyphs& set : font.glyphs.as_slice()) {
        // Must stay in step with draw_font, which moves down by the same amount for each size;
        // otherwise samples would run out of their panel or into the next font. The margin added
        // at the end is the gap below the panel.
        height += sample_height(PixelFont(font, set, set.pixel_size)) + SAMPLE_GAP;
    }
    return height + MARGIN;
}

// One font: its name and figures, then the sample at every stored size on the page's
// background.
void draw_font(cairo_surface_t* sheet, cairo_t* cr, std::size_t number, const BitmapFont& font,
               int y) {
    // 4 * 300 - 16 = 1184, so the panel ends at 1200, level with the right edge of the last image
    // column.
    const int width = COLUMNS * CELL_WIDTH - MARGIN;
    set_color(cr, 0x243046);
    cairo_rectangle(cr, MARGIN, y, width, font_block_height(font) - MARGIN);
    cairo_fill(cr);
    set_color(cr, 0xf1f5f9);
    text(cr, MARGIN + 10, y + 22, 14, true,
         std::to_string(number) + "  \"" + family_of(font) + "\", weight " +
             std::to_string(font.weight));
    set_color(cr, 0xa3b1c6);
    std::size_t glyphs = 0;
    for (const BitmapGlyphs& set : font.glyphs.as_slice()) {
        for (const BitmapGlyph& glyph : set.glyph_data.as_slice()) {
            glyphs += glyph.coverage().size();
        }
    }
    text(cr, MARGIN + 10, y + 39, 11, false,
         std::to_string(font.character_map.len) + " characters, " +
             std::to_string(font.glyphs.len) + " sizes, " + thousands(glyphs) + " bytes of glyphs");
    // Starting half a gap early leaves the other half free below the last line, because the lines
    // together are exactly the panel's height less the header.
    int line_y = y + FONT_HEADER_HEIGHT - SAMPLE_GAP / 2;
    for (const BitmapGlyphs& set : font.glyphs.as_slice()) {
        const PixelFont pixel_font(font, set, set.pixel_size);
        const int height = sample_height(pixel_font) + SAMPLE_GAP;
        set_color(cr, PAGE_BACKGROUND);
        // The strip has to be filled before draw_sample runs, which blends with the pixels it
        // finds. It spans 96 to 1190, and the sample's limits of 106 and 1180 leave 10 pixels on
        // either side.
        cairo_rectangle(cr, MARGIN + FONT_LABEL_WIDTH, line_y, width - FONT_LABEL_WIDTH - 10,
                        height);
        cairo_fill(cr);
        set_color(cr, 0xa3b1c6);
        const int baseline = line_y + SAMPLE_GAP / 2 + pixel_font.ascent();
        text(cr, MARGIN + 10, baseline, 11, false, std::to_string(set.pixel_size) + " px");
        const int left = MARGIN + FONT_LABEL_WIDTH + 10;
        const int right = MARGIN + width - 20;
        EXPECT_GT(draw_sample(sheet, pixel_font, left, baseline, right), 0u)
            << family_of(font) << " " << set.pixel_size << " px draws nothing";
        // draw_sample cuts the text at the right limit, so a sample that is too long would go
        // unnoticed without measuring its full width here.
        EXPECT_LE(left + sample_width(pixel_font), right)
            << "the sample does not fit at " << set.pixel_size
            << " px: " << sample_width(pixel_font) << " pixels";
        line_y += height;
    }
}

Surface draw_sheet(const std::vector<std::string>& names) {
    // Rounds up so that a partly filled last row gets its space: 9 images give (9 + 3) / 4 = 3
    // rows.
    const int rows = static_cast<int>((EMBEDDED_IMAGES.size() + COLUMNS - 1) / COLUMNS);
    const int images_height = HEADER_HEIGHT + rows * CELL_HEIGHT;
    int fonts_height = 0;
    for (const BitmapFont* font : EMBEDDED_FONTS) {
        fonts_height += font_block_height(*font);
    }
    const Surface sheet(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, COLUMNS * CELL_WIDTH + MARGIN, images_height + fonts_height + MARGIN));
    const Context cr(cairo_create(sheet.get()));
    set_color(cr.get(), 0x151c2a);
    cairo_paint(cr.get());
    set_color(cr.get(), 0xf1f5f9);
    text(cr.get(), MARGIN, 32, 18, true,
         "Korva panel: " + std::to_string(EMBEDDED_IMAGES.size()) + " embedded images and " +
             std::to_string(EMBEDDED_FONTS.size()) + " fonts, " +
             thousands(embedded_asset_section().size()) + " bytes in the asset section");
    for (std::size_t n = 0; n < EMBEDDED_IMAGES.size(); ++n) {
        const int column = static_cast<int>(n) % COLUMNS;
        const int row = static_cast<int>(n) / COLUMNS;
        // The names are indexed without a check, so there must be one for each embedded image; the
        // test asserts equal counts before it calls this function.
        draw_cell(cr.get(), n, names[n], MARGIN + column * CELL_WIDTH,
                  HEADER_HEIGHT + row * CELL_HEIGHT);
    }
    int y = images_height;
    for (std::size_t f = 0; f < EMBEDDED_FONTS.size(); ++f) {
        // Font numbers carry on from the image numbers: after 9 images, numbered 0 to 8, the first
        // font is 9.
        draw_font(sheet.get(), cr.get(), EMBEDDED_IMAGES.size() + f, *EMBEDDED_FONTS[f], y);
        y += font_block_height(*EMBEDDED_FONTS[f]);
    }
    // The local surface is const and cannot be moved out, so the caller gets a reference of its
    // own. The context and the local handle then drop theirs, which leaves the caller as the only
    // owner.
    return Surface(cairo_surface_reference(sheet.get()));
}

TEST(ContactSheetTest, ShowsEveryImageAndEveryFontSize) {
    const std::vector<std::string> names = artwork_names();
    ASSERT_EQ(names.size(), EMBEDDED_IMAGES.size());
    const char* update = std::getenv("KORVA_UPDATE_CONTACT_SHEET");
    const bool replace_committed = update && std::string(update) == "1";
    const char* path = replace_committed ? KORVA_COMMITTED_CONTACT_SHEET : KORVA_CONTACT_SHEET;
    {
        // The inner scope destroys the sheet before cairo's static data is reset below, which is
        // only allowed once no cairo objects are alive.
        const Surface sheet = draw_sheet(names);
        EXPECT_EQ(cairo_surface_write_to_png(sheet.get(), path), CAIRO_STATUS_SUCCESS) << path;
    }
    // Cairo and fontconfig keep font caches until told otherwise; the leak checker would
    // report them.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset because the fonts cairo caches hold fontconfig objects, which have
    // to be released first.
    FcFini();
}

} // namespace
} // namespace korva
