// The software renderer side by side with cairo's image backend (Debian's libcairo2-dev, over
// pixman) on RGB565 surfaces of 480 × 272, in one process: the same primitives drawn by both
// into frames that start alike.
//
//   fill          an opaque full-frame fill (ours also against a plain 16-bit memory fill)
//   cards         50 anti-aliased rounded rectangles, radius 14, a 2-pixel border: the queue
//                 cards' white face and 0xffe2e8f0 border
//   glyphs        2000 alpha-map glyph blits of the panel's two fonts at 12 to 30 pixels
//   rgb images    the panel's RGB images (action tiles, push button, ...) blitted at 1:1
//   rgba images   its premultiplied RGBA images (icons, switch face, popup highlight) at 1:1
//
// Cairo draws what its API offers for the same picture: a solid paint; per card the outer
// rounded path filled with the border colour and the inner one with the face; a glyph as an A8
// mask under the text colour (cairo_mask_surface); an image as a source surface (RGB24 or
// premultiplied ARGB32) over its rectangle. Both frames then hold the same picture, up to
// rounding and anti-aliasing, which the table measures: the largest and the mean difference of
// a colour channel in eight-bit units (a step of a 5-bit field is 8, of the 6-bit field 4),
// over the pixels that either engine changed. Each set is laid out in pages, screenfuls in
// which no item covers another, and compared page by page; --write-images=DIR writes both
// engines' first page of every set and their difference as PNG files.
//
// The table at the end gives the median time of each primitive set for both engines, the ratio
// ours / cairo's, and the differences. Instructions come from a run of the same program under
// callgrind with --count-instructions, which counts one warm drawing of every set per engine
// and labels each count (a callgrind dump per set):
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=counts/callgrind.%p
//     build/release/bench/cairo_comparison_bench --count-instructions
// The counts, as lines "NAME INSTRUCTIONS", are then handed to the timed run with
// --instructions=FILE and appear in its table; tools/bench does both.

#include "board/simulator/png_rgb565.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/assets/embedded_images.h"
#include "median_reporter.h"
#include "renderers/software/fonts/glyph_texture.h"
#include "renderers/software/render_to_buffer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORVA_HAVE_CALLGRIND 1
#else
#define KORVA_HAVE_CALLGRIND 0
#endif

namespace korva {
namespace {

constexpr std::int16_t width = 480;
constexpr std::int16_t height = 272;
const PhysicalRectI16 screen{{0, 0}, {width, height}};

constexpr Color page_color = Color::from_rgb_u8(0xee, 0xf2, 0xf6);
constexpr Color fill_color = Color::from_rgb_u8(0x20, 0x40, 0x60);
constexpr Color card_face = Color::from_rgb_u8(0xff, 0xff, 0xff);
constexpr Color card_border = Color::from_rgb_u8(0xe2, 0xe8, 0xf0);
constexpr Color text_color = Color::from_rgb_u8(0x12, 0x2f, 0x7b);
constexpr int card_radius = 14;
constexpr int card_border_width = 2;
constexpr int card_count = 50;
constexpr int glyph_count = 2000;

// --- what both engines draw -------------------------------------------------------------------

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Every set is laid out in pages, screenfuls in which no item covers another; the timed runs
// draw all pages over each other, the difference is taken page by page over a clean frame, so
// that it shows each engine's error once rather than piled up.
struct Card {
    float x, y, w, h;
    int page;
};

// A texture at 1:1: ours as its draw arguments, cairo's as a source or mask surface.
struct Blit {
    DrawTextureArgs args;
    PhysicalRectI16 destination;
    Surface surface;
    int page;
};

struct Scene {
    std::vector<Card> cards;
    std::vector<Blit> glyphs;
    std::vector<Blit> rgb_images;
    std::vector<Blit> rgba_images;
};

// Queue-card sized rectangles, three columns of four on a page.
std::vector<Card> make_cards() {
    constexpr int per_page = 12;
    std::vector<Card> cards;
    for (int i = 0; i < card_count; ++i) {
        const int slot = i % per_page;
        cards.push_back({static_cast<float>(4 + (slot % 3) * 158),
                         static_cast<float>(4 + (slot / 3) * 66), 150, 58, i / per_page});
    }
    return cards;
}

Surface a8_surface(std::span<const std::uint8_t> data, int w, int h) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        std::copy_n(data.data() + static_cast<std::size_t>(y * w), w, rows + y * stride);
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// 2000 glyphs with pixels, line after line of a queue-like text, each line in one of the two
// fonts at one of the stored sizes (12 to 30 pixels), a new page when the frame is full.
std::vector<Blit> make_glyphs() {
    constexpr std::string_view text =
        "Quarterly report 2024 (final).pdf Printing page 3 of 12 Holiday photos - beach.jpg "
        "Waiting Invoice 0042.pdf Boarding pass.pdf Cyan 71% Magenta 45% Yellow 88% Black 12% ";
    std::vector<Blit> glyphs;
    std::size_t character = 0;
    int line = 0;
    int baseline = 0;
    int page = 0;
    while (static_cast<int>(glyphs.size()) < glyph_count) {
        const BitmapFont& font = *EMBEDDED_FONTS[static_cast<std::size_t>(line % 2)];
        const std::span<const BitmapGlyphs> sizes = font.glyphs.as_slice();
        const BitmapGlyphs& set = sizes[static_cast<std::size_t>(line) % sizes.size()];
        const PixelFont pixel_font(font, set, set.pixel_size);
        baseline += pixel_font.height();
        if (baseline - pixel_font.descent() > height) {
            baseline = pixel_font.ascent();
            ++page;
        }
        for (int pen_x = 4 + (line * 7) % 24; static_cast<int>(glyphs.size()) < glyph_count;) {
            const std::optional<Glyph> glyph = pixel_font.glyph_for_char(
                static_cast<unsigned char>(text[character++ % text.size()]));
            if (!glyph || pen_x + glyph->advance > width - 4) {
                break;
            }
            const PhysicalPointI16 pen{static_cast<std::int16_t>(pen_x),
                                       static_cast<std::int16_t>(baseline)};
            if (std::optional<GlyphTexture> texture =
                    glyph_texture(pixel_font, glyph->glyph_id, pen, text_color)) {
                const TextureSource& source = texture->args.source;
                Surface mask = a8_surface(source.data, source.width, source.height);
                glyphs.push_back({texture->args, texture->destination, std::move(mask), page});
            }
            pen_x += glyph->advance;
        }
        ++line;
    }
    return glyphs;
}

// The texture's pixels as a cairo source: RGB as RGB24, premultiplied RGBA as ARGB32 (cairo's
// own premultiplied format), both as 32-bit words in native order.
Surface image_surface(const TextureSource& source) {
    const bool rgb = source.format == TexturePixelFormat::Rgb;
    Surface surface(cairo_image_surface_create(rgb ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                               source.width, source.height));
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::size_t bytes = rgb ? 3 : 4;
    for (int y = 0; y < source.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < source.width; ++x) {
            const std::uint8_t* p =
                source.data.data() + (std::size_t(y) * source.pixel_stride + x) * bytes;
            const std::uint32_t alpha = rgb ? 0xFF : p[3];
            row[x] = alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// `count` blits of the panel's images in this format, cycling through them, laid out in rows
// across the frame, a new page when it is full.
std::vector<Blit> make_image_blits(TexturePixelFormat format, int count) {
    std::vector<const StaticTextures*> images;
    for (const StaticTextures* image : EMBEDDED_IMAGES) {
        if (image->textures.as_slice()[0].format == format) {
            images.push_back(image);
        }
    }
    std::vector<Blit> blits;
    int x = 0;
    int y = 0;
    int row_height = 0;
    int page = 0;
    for (int i = 0; i < count; ++i) {
        const StaticTextures& image = *images[static_cast<std::size_t>(i) % images.size()];
        const StaticTexture& texture = image.textures.as_slice()[0];
        const TextureSource source = TextureSource::from_static_texture(image, texture);
        if (x + source.width > width) {
            x = 0;
            y += row_height + 2;
            row_height = 0;
        }
        if (y + source.height > height) {
            y = 0;
            ++page;
        }
        blits.push_back(
            {{.source = source},
             {{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
              {static_cast<std::int16_t>(source.width), static_cast<std::int16_t>(source.height)}},
             image_surface(source),
             page});
        x += source.width + 2;
        row_height = std::max<int>(row_height, source.height);
    }
    return blits;
}

const Scene& scene() {
    static const Scene built{make_cards(), make_glyphs(),
                             make_image_blits(TexturePixelFormat::Rgb, 16),
                             make_image_blits(TexturePixelFormat::RgbaPremultiplied, 60)};
    return built;
}

// --- the two frames --------------------------------------------------------------------------

struct OurFrame {
    std::vector<Rgb565Pixel> pixels = std::vector<Rgb565Pixel>(std::size_t{width} * height);
    RenderToBuffer renderer{TargetPixelSlice::from_span(pixels, width), PhysicalRegion(screen)};

    std::uint16_t at(int x, int y) const { return pixels[std::size_t(y) * width + x].value; }
    void clear(std::uint16_t value) { std::fill(pixels.begin(), pixels.end(), Rgb565Pixel{value}); }
};

struct CairoFrame {
    Surface surface{cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, width, height)};
    cairo_t* cr = cairo_create(surface.get());

    CairoFrame() = default;
    CairoFrame(const CairoFrame&) = delete;
    CairoFrame& operator=(const CairoFrame&) = delete;
    ~CairoFrame() { cairo_destroy(cr); }

    std::uint16_t at(int x, int y) const {
        cairo_surface_flush(surface.get());
        const unsigned char* rows = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint16_t*>(rows + y * stride)[x];
    }
    void clear(std::uint16_t value) {
        cairo_surface_flush(surface.get());
        unsigned char* rows = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < height; ++y) {
            std::fill_n(reinterpret_cast<std::uint16_t*>(rows + y * stride), width, value);
        }
        cairo_surface_mark_dirty(surface.get());
    }
};

void set_source(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void rounded_rectangle_path(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double quarter = M_PI / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

// --- the primitives, once per engine ---------------------------------------------------------

// One page of a set, or all of them.
using Page = std::optional<int>;
constexpr Page all_pages = std::nullopt;

template <typename Item>
bool on(Page page, const Item& item) {
    return !page || *page == item.page;
}

template <typename Item>
int page_count(const std::vector<Item>& items) {
    return items.empty() ? 0 : items.back().page + 1;
}

void ours_fill(OurFrame& frame, Page) {
    frame.renderer.process_simple_rectangle(screen, PremultipliedRgbaColor::from_color(fill_color));
}
void cairo_fill_frame(CairoFrame& frame, Page) {
    set_source(frame.cr, fill_color);
    cairo_paint(frame.cr);
}

void ours_cards(OurFrame& frame, Page page) {
    constexpr float r = card_radius;
    for (const Card& card : scene().cards) {
        if (!on(page, card)) {
            continue;
        }
        frame.renderer.process_rectangle({.background = card_face,
                                          .border = card_border,
                                          .x = card.x,
                                          .y = card.y,
                                          .width = card.w,
                                          .height = card.h,
                                          .top_left_radius = r,
                                          .top_right_radius = r,
                                          .bottom_right_radius = r,
                                          .bottom_left_radius = r,
                                          .border_width = card_border_width},
                                         screen);
    }
}
void cairo_cards(CairoFrame& frame, Page page) {
    constexpr double inset = card_border_width;
    for (const Card& card : scene().cards) {
        if (!on(page, card)) {
            continue;
        }
        rounded_rectangle_path(frame.cr, card.x, card.y, card.w, card.h, card_radius);
        set_source(frame.cr, card_border);
        cairo_fill(frame.cr);
        rounded_rectangle_path(frame.cr, card.x + inset, card.y + inset, card.w - 2 * inset,
                               card.h - 2 * inset, card_radius - inset);
        set_source(frame.cr, card_face);
        cairo_fill(frame.cr);
    }
}

void ours_blits(OurFrame& frame, const std::vector<Blit>& blits, Page page) {
    for (const Blit& blit : blits) {
        if (on(page, blit)) {
            frame.renderer.process_target_texture(blit.args, blit.destination, screen);
        }
    }
}
void cairo_masks(CairoFrame& frame, const std::vector<Blit>& blits, Page page) {
    set_source(frame.cr, text_color);
    for (const Blit& blit : blits) {
        if (on(page, blit)) {
            cairo_mask_surface(frame.cr, blit.surface.get(), blit.destination.min_x(),
                               blit.destination.min_y());
        }
    }
}
void cairo_images(CairoFrame& frame, const std::vector<Blit>& blits, Page page) {
    for (const Blit& blit : blits) {
        if (!on(page, blit)) {
            continue;
        }
        const PhysicalRectI16& d = blit.destination;
        cairo_set_source_surface(frame.cr, blit.surface.get(), d.min_x(), d.min_y());
        cairo_rectangle(frame.cr, d.min_x(), d.min_y(), d.width(), d.height());
        cairo_fill(frame.cr);
    }
}

void ours_glyphs(OurFrame& frame, Page page) {
    ours_blits(frame, scene().glyphs, page);
}
void cairo_glyphs(CairoFrame& frame, Page page) {
    cairo_masks(frame, scene().glyphs, page);
}
void ours_rgb(OurFrame& frame, Page page) {
    ours_blits(frame, scene().rgb_images, page);
}
void cairo_rgb(CairoFrame& frame, Page page) {
    cairo_images(frame, scene().rgb_images, page);
}
void ours_rgba(OurFrame& frame, Page page) {
    ours_blits(frame, scene().rgba_images, page);
}
void cairo_rgba(CairoFrame& frame, Page page) {
    cairo_images(frame, scene().rgba_images, page);
}

template <typename Item>
double area_of(const std::vector<Item>& items) {
    double pixels = 0;
    for (const Item& item : items) {
        if constexpr (std::is_same_v<Item, Card>) {
            pixels += double{item.w} * item.h;
        } else {
            pixels += static_cast<double>(item.destination.width()) * item.destination.height();
        }
    }
    return pixels;
}

struct Primitive {
    const char* name;
    double (*pixels)(); // the area of all items of the set
    int (*pages)();
    void (*ours)(OurFrame&, Page);
    void (*cairo)(CairoFrame&, Page);
};

const Primitive primitives[] = {
    {"opaque full-frame fill", [] { return double{width} * height; }, [] { return 1; }, ours_fill,
     cairo_fill_frame},
    {"50 rounded cards, radius 14, border 2", [] { return area_of(scene().cards); },
     [] { return page_count(scene().cards); }, ours_cards, cairo_cards},
    {"2000 alpha-map glyphs, 12 to 30 px", [] { return area_of(scene().glyphs); },
     [] { return page_count(scene().glyphs); }, ours_glyphs, cairo_glyphs},
    {"16 RGB image blits at 1:1", [] { return area_of(scene().rgb_images); },
     [] { return page_count(scene().rgb_images); }, ours_rgb, cairo_rgb},
    {"60 premultiplied RGBA image blits at 1:1", [] { return area_of(scene().rgba_images); },
     [] { return page_count(scene().rgba_images); }, ours_rgba, cairo_rgba},
};

std::string benchmark_name(const Primitive& p, std::string_view engine) {
    return std::string(p.name) + "/" + std::string(engine);
}

// The frames the timed runs draw into; built once, shared by the repetitions.
OurFrame& our_frame() {
    static OurFrame frame;
    return frame;
}
CairoFrame& cairo_frame() {
    static CairoFrame frame;
    return frame;
}

// --- image difference ------------------------------------------------------------------------

struct Difference {
    int largest = 0;        // of one channel, in eight-bit units
    double mean = 0;        // over the channels of the pixels compared
    std::size_t pixels = 0; // changed by either engine
};

// Both engines' pictures of one primitive set, drawn over the page colour.
struct Pictures {
    OurFrame ours;
    CairoFrame theirs;
};

std::uint16_t page_pixel() {
    return Rgb565Pixel::from_opaque(PremultipliedRgbaColor::from_color(page_color)).value;
}

std::unique_ptr<Pictures> draw_both(const Primitive& primitive, int page) {
    auto pictures = std::make_unique<Pictures>();
    pictures->ours.clear(page_pixel());
    pictures->theirs.clear(page_pixel());
    primitive.ours(pictures->ours, page);
    primitive.cairo(pictures->theirs, page);
    return pictures;
}

// The channels' differences in eight-bit units: one step of the 5-bit red and blue fields is
// 8, one of the 6-bit green field 4.
struct ChannelDifferences {
    int red, green, blue;

    int largest() const { return std::max({red, green, blue}); }
    int sum() const { return red + green + blue; }
};

ChannelDifferences channel_differences(Rgb565Pixel a, Rgb565Pixel b) {
    const auto field = [](Rgb565Pixel p, int shift, int mask) { return (p.value >> shift) & mask; };
    return {8 * std::abs(field(a, 11, 31) - field(b, 11, 31)),
            4 * std::abs(field(a, 5, 63) - field(b, 5, 63)),
            8 * std::abs(field(a, 0, 31) - field(b, 0, 31))};
}

void add_difference(const Pictures& pictures, Difference& d, double& sum) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb565Pixel a{pictures.ours.at(x, y)};
            const Rgb565Pixel b{pictures.theirs.at(x, y)};
            if (a.value == page_pixel() && b.value == page_pixel()) {
                continue;
            }
            ++d.pixels;
            const ChannelDifferences channels = channel_differences(a, b);
            d.largest = std::max(d.largest, channels.largest());
            sum += channels.sum();
        }
    }
}

// Over every page of the set.
Difference difference_of(const Primitive& primitive) {
    Difference d;
    double sum = 0;
    for (int page = 0; page < primitive.pages(); ++page) {
        add_difference(*draw_both(primitive, page), d, sum);
    }
    d.mean = d.pixels == 0 ? 0 : sum / (3.0 * static_cast<double>(d.pixels));
    return d;
}

// Writes DIR/<n>-korva.png, <n>-cairo.png and <n>-difference.png (the largest channel
// difference of each pixel, times four, as grey) for the first page of primitive n.
bool write_pictures(const std::string& directory, int n, const Pictures& pictures) {
    std::vector<Rgb565Pixel> theirs(std::size_t{width} * height);
    std::vector<Rgb565Pixel> difference(theirs.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            theirs[i] = Rgb565Pixel{pictures.theirs.at(x, y)};
            const int grey = std::min(
                255, 4 * channel_differences(pictures.ours.pixels[i], theirs[i]).largest());
            difference[i] = Rgb565Pixel::from_rgb(static_cast<std::uint8_t>(grey),
                                                  static_cast<std::uint8_t>(grey),
                                                  static_cast<std::uint8_t>(grey));
        }
    }
    const std::string stem = directory + "/" + std::to_string(n);
    return sim::write_png_rgb565(stem + "-korva.png", pictures.ours.pixels, width, height, width) &&
           sim::write_png_rgb565(stem + "-cairo.png", theirs, width, height, width) &&
           sim::write_png_rgb565(stem + "-difference.png", difference, width, height, width);
}

// --- the timed runs --------------------------------------------------------------------------

void register_benchmarks() {
    for (const Primitive& p : primitives) {
        benchmark::RegisterBenchmark(benchmark_name(p, "korva").c_str(),
                                     [&p](benchmark::State& state) {
                                         OurFrame& frame = our_frame();
                                         for (auto _ : state) {
                                             p.ours(frame, all_pages);
                                             benchmark::ClobberMemory();
                                         }
                                     });
        benchmark::RegisterBenchmark(benchmark_name(p, "cairo").c_str(),
                                     [&p](benchmark::State& state) {
                                         CairoFrame& frame = cairo_frame();
                                         for (auto _ : state) {
                                             p.cairo(frame, all_pages);
                                             cairo_surface_flush(frame.surface.get());
                                             benchmark::ClobberMemory();
                                         }
                                     });
    }
    benchmark::RegisterBenchmark("memory fill", [](benchmark::State& state) {
        OurFrame& frame = our_frame();
        auto* words = reinterpret_cast<std::uint16_t*>(frame.pixels.data());
        std::uint16_t value = 0;
        for (auto _ : state) {
            std::fill_n(words, frame.pixels.size(), ++value);
            benchmark::ClobberMemory();
        }
    });
}

// "NAME COUNT" lines, NAME being a benchmark name with its spaces kept.
std::map<std::string, double> read_instructions(const std::string& path) {
    std::map<std::string, double> counts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.rfind(' ');
        if (space != std::string::npos) {
            counts[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
        }
    }
    return counts;
}

std::string format_ratio(double ours, double theirs) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

// Instructions per pixel of a set, or "-" without a count.
std::string format_per_pixel(const std::map<std::string, double>& counts, const std::string& key,
                             double pixels) {
    const auto found = counts.find(key);
    if (found == counts.end()) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", found->second / pixels);
    return text;
}

void print_table(const std::map<std::string, double>& medians,
                 const std::map<std::string, double>& instructions) {
    std::printf("\n| primitive | pixels | korva µs | cairo µs | korva / cairo | korva ns/px | "
                "korva instr/px | cairo instr/px | instr korva / cairo | largest diff | mean diff "
                "| goal (≤ 0.33, ≤ 8) |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Primitive& p : primitives) {
        const std::string ours_name = benchmark_name(p, "korva");
        const std::string cairo_name = benchmark_name(p, "cairo");
        const auto ours = medians.find(ours_name);
        const auto theirs = medians.find(cairo_name);
        if (ours == medians.end() || theirs == medians.end()) {
            continue;
        }
        const Difference d = difference_of(p);
        const double pixels = p.pixels();
        const double ratio = ours->second / theirs->second;
        std::string instruction_ratio = "-";
        if (instructions.contains(ours_name) && instructions.contains(cairo_name)) {
            instruction_ratio =
                format_ratio(instructions.at(ours_name), instructions.at(cairo_name));
        }
        std::string verdict;
        if (ratio > 0.33) {
            verdict += "misses: time";
        }
        if (d.largest > 8) {
            verdict += verdict.empty() ? "misses: difference" : ", difference";
        }
        std::printf(
            "| %s | %.0f | %.1f | %.1f | %.2f | %.2f | %s | %s | %s | %d | %.2f | %s |\n", p.name,
            pixels, ours->second / 1e3, theirs->second / 1e3, ratio, ours->second / pixels,
            format_per_pixel(instructions, ours_name, pixels).c_str(),
            format_per_pixel(instructions, cairo_name, pixels).c_str(), instruction_ratio.c_str(),
            d.largest, d.mean, verdict.empty() ? "met" : verdict.c_str());
    }
    const auto fill = medians.find(benchmark_name(primitives[0], "korva"));
    const auto memory = medians.find("memory fill");
    if (fill != medians.end() && memory != medians.end()) {
        const double ratio = fill->second / memory->second;
        std::printf("\nOpaque full-frame fill against a plain 16-bit memory fill of the same "
                    "buffer (goal ≤ 1.2):\n\n| korva fill µs | memory fill µs | fill / memory | "
                    "goal |\n|---:|---:|---:|---|\n| %.1f | %.1f | %.2f | %s |\n",
                    fill->second / 1e3, memory->second / 1e3, ratio,
                    ratio <= 1.2 ? "met" : "misses");
    }
    std::printf("\nDifferences are of one colour channel in eight-bit units (one step of the 5-bit "
                "red and blue fields is 8, of the 6-bit green field 4), over the pixels that "
                "either engine changed, each set compared page by page so that no item lies over "
                "another.\n");
}

// --- instruction counts ----------------------------------------------------------------------

int count_instructions() {
#if KORVA_HAVE_CALLGRIND
    if (RUNNING_ON_VALGRIND == 0) {
        std::fprintf(stderr, "--count-instructions: run under valgrind --tool=callgrind "
                             "--collect-atstart=no\n");
        return 2;
    }
    const auto counted = [](const std::string& name, auto draw) {
        draw(); // warm: caches filled, lazy set-up done
        CALLGRIND_TOGGLE_COLLECT;
        draw();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    };
    (void)scene();
    for (const Primitive& p : primitives) {
        counted(benchmark_name(p, "korva"), [&p] { p.ours(our_frame(), all_pages); });
        counted(benchmark_name(p, "cairo"), [&p] {
            p.cairo(cairo_frame(), all_pages);
            cairo_surface_flush(cairo_frame().surface.get());
        });
    }
    return 0;
#else
    std::fprintf(stderr, "--count-instructions: built without valgrind/callgrind.h\n");
    return 2;
#endif
}

int write_all_pictures(const std::string& directory) {
    int n = 0;
    for (const Primitive& p : primitives) {
        if (!write_pictures(directory, ++n, *draw_both(p, 0))) {
            std::fprintf(stderr, "cannot write the pictures into %s\n", directory.c_str());
            return 1;
        }
        std::printf("%s/%d-*.png: %s\n", directory.c_str(), n, p.name);
    }
    return 0;
}

} // namespace
} // namespace korva

int main(int argc, char** argv) {
    using namespace korva;
    const std::vector<char*> args = bench::initialize_interleaved(argc, argv);
    std::string instructions_file;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--count-instructions") {
            return count_instructions();
        }
        if (arg.rfind("--write-images=", 0) == 0) {
            return write_all_pictures(
                std::string(arg.substr(std::string_view("--write-images=").size())));
        }
        if (arg.rfind("--instructions=", 0) == 0) {
            instructions_file = std::string(arg.substr(std::string_view("--instructions=").size()));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", args[i]);
            return 2;
        }
    }
    (void)scene();
    register_benchmarks();
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_table(reporter.medians, instructions_file.empty() ? std::map<std::string, double>{}
                                                            : read_instructions(instructions_file));
    benchmark::Shutdown();
    return 0;
}
