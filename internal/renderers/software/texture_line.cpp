#include "renderers/software/texture_line.h"

#include <algorithm>
#include <cstddef>

namespace korva {
namespace {

// The source pixels one destination line passes: along a source row (rotations 0 and 180) or
// down a source column (90 and 270), starting at `position` (8.8) and wrapping after `extent`
// pixels.
struct SourceWalk {
    const std::uint8_t* base;
    std::size_t pixel_bytes; // between neighbours along the walk
    std::uint32_t position;
    std::uint32_t step;
    std::uint32_t extent;
};

// Source pixels in a run: ceil(left / step), a shift for the common 1:1 step.
std::uint32_t pixels_before_wrap(std::uint32_t left, std::uint32_t step) {
    return step == 256 ? (left + 255) >> 8 : (left + step - 1) / step;
}

// Calls draw(pixel, source pointer, position) for every destination pixel, in runs that do not
// wrap; backwards from the span's end when the rotation mirrors the walk. A 1:1 walk forwards,
// the common case, steps the source pointer instead of recomputing it.
template <typename Draw>
void walk_source(std::span<Rgb565Pixel> span, bool backwards, SourceWalk walk, Draw draw) {
    const std::uint32_t limit = walk.extent << 8;
    std::uint32_t position = walk.position;
    std::size_t done = 0;
    while (done < span.size()) {
        const std::size_t run = std::min<std::size_t>(
            span.size() - done, pixels_before_wrap(limit - position, walk.step));
        if (!backwards && walk.step == 256) {
            const std::uint8_t* source = walk.base + (position >> 8) * walk.pixel_bytes;
            Rgb565Pixel* pixel = span.data() + done;
            for (std::size_t i = 0; i < run; ++i, position += 256) {
                draw(pixel[i], source, position);
                source += walk.pixel_bytes;
            }
        } else if (!backwards) {
            Rgb565Pixel* pixel = span.data() + done;
            for (std::size_t i = 0; i < run; ++i, position += walk.step) {
                draw(pixel[i], walk.base + (position >> 8) * walk.pixel_bytes, position);
            }
        } else {
            const std::size_t last = span.size() - 1 - done;
            for (std::size_t i = 0; i < run; ++i, position += walk.step) {
                draw(span[last - i], walk.base + (position >> 8) * walk.pixel_bytes, position);
            }
        }
        done += run;
        if (position >= limit) {
            position %= limit;
        }
    }
}

// Opaque RGB pixels along a forward walk of a source row, as walk_source with from_rgb would
// give them: the runs at 1:1 converted as whole rows, scaled ones a pixel at a time.
void convert_rgb_walk(std::span<Rgb565Pixel> span, const SourceWalk& walk) {
    const std::uint32_t limit = walk.extent << 8;
    std::uint32_t position = walk.position;
    std::size_t done = 0;
    while (done < span.size()) {
        const std::size_t run = std::min<std::size_t>(
            span.size() - done, pixels_before_wrap(limit - position, walk.step));
        Rgb565Pixel* const out = span.data() + done;
        if (walk.step == 256) {
            Rgb565Pixel::convert_rgb({out, run}, walk.base + (position >> 8) * 3);
            position += static_cast<std::uint32_t>(run) << 8;
        } else {
            Rgb565Pixel::convert_rgb_scaled({out, run}, walk.base, position, walk.step);
            position += static_cast<std::uint32_t>(run) * walk.step;
        }
        done += run;
        if (position >= limit) {
            position %= limit;
        }
    }
}

// Blends colour at this coverage. The ends need no blend: a coverage of 0 leaves the pixel as
// it is, a full one with an opaque colour replaces it, exactly as the blend would.
struct CoverageBlend {
    Color color;
    Rgb565Pixel opaque = Rgb565Pixel::from_rgb(color.red, color.green, color.blue);

    [[gnu::always_inline]] void operator()(Rgb565Pixel& pixel, std::uint32_t coverage) const {
        if (coverage == 0) {
            return;
        }
        if (coverage == 255) {
            pixel = opaque;
            return;
        }
        pixel.blend(PremultipliedRgbaColor::premultiply(color.red, color.green, color.blue,
                                                        static_cast<std::uint8_t>(coverage)));
    }
};

// A premultiplied pixel: all zero leaves the destination as it is, opaque replaces it.
[[gnu::always_inline]] inline void blend_premultiplied(Rgb565Pixel& pixel,
                                                       PremultipliedRgbaColor color) {
    if (color.alpha == 255) {
        pixel = Rgb565Pixel::from_opaque(color);
    } else if (color != PremultipliedRgbaColor{}) {
        pixel.blend(color);
    }
}

std::uint8_t times_alpha(std::uint32_t value, std::uint32_t alpha) {
    return static_cast<std::uint8_t>(value * alpha / 255);
}

// The coverage of a distance field at source position (x, y) in 8.8: the distance sampled
// bilinearly from the 2 × 2 neighbourhood, sharpened by the scale.
std::uint32_t distance_field_coverage(const SceneTexture& texture, std::uint32_t x,
                                      std::uint32_t y) {
    const std::uint32_t fx = x & 0xFF;
    const std::uint32_t fy = y & 0xFF;
    const std::uint8_t* at = texture.data.data() + (y >> 8) * texture.pixel_stride + (x >> 8);
    const auto distance = [](const std::uint8_t* p) {
        return static_cast<std::int32_t>(static_cast<std::int8_t>(*p));
    };
    const auto row = [&](const std::uint8_t* p) {
        return distance(p) * static_cast<std::int32_t>(256 - fx) +
               distance(p + 1) * static_cast<std::int32_t>(fx);
    };
    std::int32_t weighted = row(at) * 256;
    if ((y >> 8) + 1 < texture.source_height) {
        weighted = row(at) * static_cast<std::int32_t>(256 - fy) +
                   row(at + texture.pixel_stride) * static_cast<std::int32_t>(fy);
    }
    std::int64_t v = (std::int64_t{92672 / texture.extra.dy} * 6 * (weighted >> 8)) >> 16;
    v = std::max<std::int64_t>(v, -128) + 128;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(v, 255));
}

} // namespace

std::optional<UnscaledTexture> UnscaledTexture::of(const PhysicalRectI16& rect,
                                                   const SceneTexture& texture) {
    const SceneTextureExtra& extra = texture.extra;
    if ((extra.rotation & 3) != 0 || extra.dx != 256 || extra.dy != 256 || extra.alpha != 255) {
        return std::nullopt;
    }
    const Color color = texture.color();
    switch (texture.format) {
    case TexturePixelFormat::AlphaMap:
    case TexturePixelFormat::Rgb:
        break;
    case TexturePixelFormat::RgbaPremultiplied:
        if (color.alpha != 0) {
            return std::nullopt;
        }
        break;
    case TexturePixelFormat::Rgba:
    case TexturePixelFormat::SignedDistanceField:
        return std::nullopt;
    }
    // The start is off / 16 pixels and a fraction below one, which at 1:1 never carries; every
    // line of the rectangle must stay inside the source, where the general walk never wraps.
    const std::uint32_t first_row = extra.off_y >> 4;
    const std::uint32_t first_column = extra.off_x >> 4;
    if (rect.width() <= 0 || rect.height() <= 0 ||
        first_row + static_cast<std::uint32_t>(rect.height()) > texture.source_height ||
        first_column + static_cast<std::uint32_t>(rect.width()) > texture.source_width) {
        return std::nullopt;
    }
    const std::size_t bpp = bytes_per_pixel(texture.format);
    UnscaledTexture unscaled;
    unscaled.format_ = texture.format;
    unscaled.top_ = rect.min_y();
    unscaled.row_bytes_ = std::size_t{texture.pixel_stride} * bpp;
    unscaled.pixel_bytes_ = bpp;
    unscaled.first_ = texture.data.data() + first_row * unscaled.row_bytes_ + first_column * bpp;
    unscaled.color_ = color;
    return unscaled;
}

void UnscaledTexture::draw_line(std::int16_t y, std::span<Rgb565Pixel> span,
                                std::int16_t x_offset) const {
    const std::uint8_t* source = first_ + static_cast<std::size_t>(y - top_) * row_bytes_ +
                                 static_cast<std::size_t>(x_offset) * pixel_bytes_;
    switch (format_) {
    case TexturePixelFormat::AlphaMap: {
        const CoverageBlend tinted{color_};
        for (Rgb565Pixel& pixel : span) {
            tinted(pixel, *source++);
        }
        return;
    }
    case TexturePixelFormat::Rgb:
        Rgb565Pixel::convert_rgb(span, source);
        return;
    case TexturePixelFormat::RgbaPremultiplied:
        Rgb565Pixel::blend_premultiplied_rgba(span, source);
        return;
    case TexturePixelFormat::Rgba:
    case TexturePixelFormat::SignedDistanceField:
        return;
    }
}

void draw_texture_line(const PhysicalRectI16& rect, std::int16_t y, const SceneTexture& texture,
                       std::span<Rgb565Pixel> span, std::int16_t x_offset) {
    if (span.empty() || texture.source_width == 0 || texture.source_height == 0) {
        return;
    }
    const SceneTextureExtra& extra = texture.extra;
    const std::uint8_t rotation = extra.rotation & 3;
    const bool transposed = rotation == 1 || rotation == 3;
    const bool flip_line = rotation == 2 || rotation == 3;
    const bool backwards = rotation == 1 || rotation == 2;

    // The line index and the first pixel index as the source sees them.
    std::int32_t line = y - rect.min_y();
    if (flip_line) {
        line = rect.height() - line - 1;
    }
    const std::int32_t span_length = static_cast<std::int32_t>(span.size());
    const std::int32_t first = backwards ? rect.width() - x_offset - span_length : x_offset;

    // The line fixes one source coordinate, the span walks the other.
    const std::uint32_t line_step = transposed ? extra.dx : extra.dy;
    const std::uint32_t line_offset = transposed ? extra.off_x : extra.off_y;
    const std::uint32_t line_extent = transposed ? texture.source_width : texture.source_height;
    const std::uint32_t walk_step = transposed ? extra.dy : extra.dx;
    const std::uint32_t walk_offset = transposed ? extra.off_y : extra.off_x;
    const std::uint32_t walk_extent = transposed ? texture.source_height : texture.source_width;

    // Positions wrap only for tiles and clipped starts; the divisions are skipped otherwise.
    const std::uint64_t line_position_raw =
        std::uint64_t{line_offset} * 16 + std::uint64_t(line) * line_step;
    std::uint64_t line_pixel_raw = line_position_raw >> 8;
    if (line_pixel_raw >= line_extent) {
        line_pixel_raw %= line_extent;
    }
    const auto line_pixel = static_cast<std::uint32_t>(line_pixel_raw);
    const std::uint32_t line_position = line_pixel << 8 | (line_position_raw & 0xFF);
    std::uint64_t walk_position_raw =
        std::uint64_t{walk_offset} * 16 + std::uint64_t(first) * walk_step;
    if (walk_position_raw >= std::uint64_t{walk_extent} << 8) {
        walk_position_raw %= std::uint64_t{walk_extent} << 8;
    }
    const auto walk_position = static_cast<std::uint32_t>(walk_position_raw);

    const std::size_t bpp = bytes_per_pixel(texture.format);
    const std::size_t row_bytes = std::size_t{texture.pixel_stride} * bpp;
    const SourceWalk walk{
        .base = texture.data.data() + line_pixel * (transposed ? bpp : row_bytes),
        .pixel_bytes = transposed ? row_bytes : bpp,
        .position = walk_position,
        .step = std::max<std::uint32_t>(walk_step, 1),
        .extent = walk_extent,
    };

    const std::uint32_t alpha = extra.alpha;
    const Color color = texture.color();
    const bool colorized = color.alpha != 0;
    const CoverageBlend tinted{color};
    const auto tinted_by = [tinted, alpha](Rgb565Pixel& pixel, std::uint32_t value) {
        tinted(pixel, times_alpha(value, alpha));
    };

    switch (texture.format) {
    case TexturePixelFormat::Rgb:
        if (alpha == 255 && !backwards && !transposed) {
            convert_rgb_walk(span, walk);
            return;
        }
        if (alpha == 255) {
            walk_source(span, backwards, walk,
                        [](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                            pixel = Rgb565Pixel::from_rgb(p[0], p[1], p[2]);
                        });
            return;
        }
        walk_source(span, backwards, walk,
                    [alpha](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                        pixel.blend(PremultipliedRgbaColor::premultiply(
                            p[0], p[1], p[2], static_cast<std::uint8_t>(alpha)));
                    });
        return;
    case TexturePixelFormat::Rgba:
        if (colorized) {
            walk_source(span, backwards, walk,
                        [=](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                            tinted_by(pixel, p[3]);
                        });
            return;
        }
        walk_source(span, backwards, walk,
                    [alpha](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                        blend_premultiplied(pixel, PremultipliedRgbaColor::premultiply(
                                                       p[0], p[1], p[2], times_alpha(p[3], alpha)));
                    });
        return;
    case TexturePixelFormat::RgbaPremultiplied:
        if (colorized) {
            walk_source(span, backwards, walk,
                        [=](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                            tinted_by(pixel, p[3]);
                        });
            return;
        }
        if (alpha == 255) {
            walk_source(span, backwards, walk,
                        [](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                            blend_premultiplied(pixel, {p[0], p[1], p[2], p[3]});
                        });
            return;
        }
        walk_source(span, backwards, walk,
                    [alpha](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                        blend_premultiplied(pixel,
                                            {times_alpha(p[0], alpha), times_alpha(p[1], alpha),
                                             times_alpha(p[2], alpha), times_alpha(p[3], alpha)});
                    });
        return;
    case TexturePixelFormat::AlphaMap:
        // Glyphs are drawn at full alpha: their values are the coverage as they stand.
        if (alpha == 255) {
            walk_source(span, backwards, walk,
                        [=](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                            tinted(pixel, p[0]);
                        });
            return;
        }
        walk_source(span, backwards, walk,
                    [=](Rgb565Pixel& pixel, const std::uint8_t* p, std::uint32_t) {
                        tinted_by(pixel, p[0]);
                    });
        return;
    case TexturePixelFormat::SignedDistanceField:
        walk_source(span, backwards, walk,
                    [&](Rgb565Pixel& pixel, const std::uint8_t*, std::uint32_t position) {
                        const std::uint32_t x = transposed ? line_position : position;
                        const std::uint32_t y_position = transposed ? position : line_position;
                        tinted_by(pixel, distance_field_coverage(texture, x, y_position));
                    });
        return;
    }
}

} // namespace korva
