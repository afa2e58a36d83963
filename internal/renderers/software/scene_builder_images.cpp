// The scene builder's images: an image item fitted into its box (nine-slice images cell by
// cell), an image or cached pixmap at its natural size, each drawn as texture commands over the
// parts of its source that the fit shows, tiled where the fit repeats the source.
#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "renderers/software/draw_texture_args.h"
#include "renderers/software/scene_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace korva {
namespace {

TextureSource texture_source_of(const SharedImageBuffer& buffer) {
    const PhysicalSizeU32 size = buffer.size();
    TextureSource source{
        .pixel_stride = saturating_cast<std::uint16_t>(size.width),
        .width = saturating_cast<std::uint16_t>(size.width),
        .height = saturating_cast<std::uint16_t>(size.height),
    };
    switch (buffer.kind()) {
    case SharedImageBufferKind::Rgb8:
        source.data = buffer.as_rgb8()->as_bytes();
        source.format = TexturePixelFormat::Rgb;
        break;
    case SharedImageBufferKind::Rgba8:
        source.data = buffer.as_rgba8()->as_bytes();
        source.format = TexturePixelFormat::Rgba;
        break;
    case SharedImageBufferKind::Rgba8Premultiplied:
        source.data = buffer.as_rgba8_premultiplied()->as_bytes();
        source.format = TexturePixelFormat::RgbaPremultiplied;
        break;
    }
    return source;
}

// The pixels of the part of source that lies at part, both in the source's own pixels.
TextureSource sub_texture(const TextureSource& source, const PhysicalRectI32& part) {
    const std::size_t first = (static_cast<std::size_t>(part.min_y()) * source.pixel_stride +
                               static_cast<std::size_t>(part.min_x())) *
                              bytes_per_pixel(source.format);
    TextureSource sub = source;
    sub.data = source.data.subspan(std::min(first, source.data.size()));
    sub.width = saturating_cast<std::uint16_t>(part.width());
    sub.height = saturating_cast<std::uint16_t>(part.height());
    return sub;
}

// Coverage formats take their colour from the texture unless the image is colorized.
bool is_coverage(TexturePixelFormat format) {
    return format == TexturePixelFormat::AlphaMap ||
           format == TexturePixelFormat::SignedDistanceField;
}

// A whole image at one image pixel per physical pixel.
FitResult natural_size_fit(PhysicalSizeU32 size) {
    return {
        .clip_rect = {{0, 0},
                      {saturating_cast<std::int32_t>(size.width),
                       saturating_cast<std::int32_t>(size.height)}},
        .source_to_target_x = 1,
        .source_to_target_y = 1,
        .size = {static_cast<float>(size.width), static_cast<float>(size.height)},
    };
}

std::uint32_t wrapped(std::int64_t value, std::int32_t period) {
    const std::int64_t rest = value % period;
    return static_cast<std::uint32_t>(rest < 0 ? rest + period : rest);
}

} // namespace

struct SceneBuilder::ImageTexture {
    TextureSource source;
    // Where the pixels lie in the source grid.
    PhysicalRectI32 rect;
    // Of a coverage texture or a colorized image; transparent for none.
    Color color;
};

void SceneBuilder::draw_image(RenderImageRef item, const ItemRc&, LogicalSize size) {
    const LogicalRect rect = LogicalRect::from_size(size);
    if (!should_draw(rect)) {
        return;
    }
    // An image paints inside its item only, which is all that its item marks dirty: a fit
    // that covers the item crops whole source pixels and may reach a column past it, and the
    // corners of a nine-slice image in an item smaller than its edges stand out of it.
    struct RestoreClip {
        LogicalRect& clip;
        LogicalRect saved;
        ~RestoreClip() { clip = saved; }
    } restore_clip{current_.clip, current_.clip};
    current_.clip = current_.clip.intersection(rect).value_or(LogicalRect{});
    const RenderImageVTable& table = *item.vtable();
    const Image source = table.source(item);
    const PhysicalSizeF32 target = size * frame_.scale_factor;
    const Color colorize = table.colorize(item).color();
    const ImageInner& inner = source.inner();
    if (const NineSliceImage* nine = inner.as_nine_slice()) {
        const NineSliceFit cells =
            fit9slice(nine->inner.size(), nine->edges, target, frame_.scale_factor,
                      table.alignment(item), table.tiling(item));
        for (const std::optional<FitResult>& cell : cells) {
            if (cell) {
                draw_image_impl(nine->inner, *cell, colorize);
            }
        }
        return;
    }
    const PhysicalSizeU32 image_size = source.size();
    const PhysicalRectI32 whole{{0, 0},
                                {saturating_cast<std::int32_t>(image_size.width),
                                 saturating_cast<std::int32_t>(image_size.height)}};
    PhysicalRectI32 source_clip = whole;
    if (const std::optional<PhysicalRectI32> clip = table.source_clip(item)) {
        const std::optional<PhysicalRectI32> inside = clip->intersection(whole);
        if (!inside) {
            return;
        }
        source_clip = *inside;
    }
    draw_image_impl(inner,
                    fit(table.image_fit(item), source_clip, frame_.scale_factor, target,
                        table.alignment(item), table.tiling(item)),
                    colorize);
}

void SceneBuilder::draw_image_impl(const ImageInner& image, const FitResult& fit, Color colorize) {
    switch (image.kind()) {
    case ImageInnerKind::None:
        return;
    case ImageInnerKind::NineSlice:
        fatal("internal error: entered unreachable code");
    case ImageInnerKind::StaticTextures: {
        const StaticTextures& textures = *image.as_static_textures();
        if (textures.source_size.is_empty()) {
            return;
        }
        // Textures lie in the grid of the source image, which may have been scaled to the
        // presented size when it was embedded.
        const float adjust_x = static_cast<float>(textures.size.width) /
                               static_cast<float>(textures.source_size.width);
        const float adjust_y = static_cast<float>(textures.size.height) /
                               static_cast<float>(textures.source_size.height);
        const PhysicalRectI32& clip = fit.clip_rect;
        const PhysicalRect requested{{static_cast<float>(clip.min_x()) / adjust_x,
                                      static_cast<float>(clip.min_y()) / adjust_y},
                                     {static_cast<float>(clip.width()) / adjust_x,
                                      static_cast<float>(clip.height()) / adjust_y}};
        for (const StaticTexture& texture : textures.textures.as_slice()) {
            const ImageTexture part{
                TextureSource::from_static_texture(textures, texture), texture.rect,
                colorize.alpha != 0 ? colorize
                                    : (is_coverage(texture.format) ? texture.color : Color{})};
            draw_image_texture(part, requested, fit.source_to_target_x * adjust_x,
                               fit.source_to_target_y * adjust_y, fit);
        }
        return;
    }
    case ImageInnerKind::EmbeddedImage:
    case ImageInnerKind::BackendStorage:
    case ImageInnerKind::BorrowedTexture:
        break;
    }
    const std::optional<SharedImageBuffer> buffer = image.render_to_buffer(image.size());
    if (!buffer) {
        fatal("not yet implemented: converting from a signed distance field to an image");
    }
    const TextureSource source = texture_source_of(*buffer);
    const ImageTexture whole{source, {{0, 0}, {source.width, source.height}}, colorize};
    draw_image_texture(whole, fit.clip_rect.cast<float>(), fit.source_to_target_x,
                       fit.source_to_target_y, fit);
}

void SceneBuilder::draw_image_texture(const ImageTexture& texture, const PhysicalRect& requested,
                                      float scale_x, float scale_y, const FitResult& fit) {
    const std::optional<PhysicalRect> overlap = texture.rect.cast<float>().intersection(requested);
    if (!overlap) {
        return;
    }
    const std::optional<PhysicalRectI32> part =
        overlap->round_out().cast<std::int32_t>().intersection(texture.rect);
    if (!part) {
        return;
    }
    const PhysicalRectI32 in_texture = part->translate(-texture.rect.origin.to_vector());

    std::uint8_t alpha = alpha_byte();
    if (texture.color.alpha != 0) {
        alpha = static_cast<std::uint8_t>(alpha * texture.color.alpha / 255);
    }
    DrawTextureArgs args{
        .source = sub_texture(texture.source, in_texture),
        .color = texture.color,
        .alpha = alpha,
        .rotation = quarter_turns(frame_.rotation),
    };

    const PhysicalPoint item_origin =
        PhysicalPoint{} + current_.offset * frame_.scale_factor + fit.offset.to_vector();
    PhysicalRect destination;
    if (fit.tiled) {
        // The tiles cover the whole fitted area; the pattern starts at the tile offset, counted
        // from the requested part's corner.
        destination = {item_origin, fit.size};
        const PhysicalPointI32 start = part->origin;
        args.tiling = TextureTiling{
            .source_per_destination_x = 1.0f / scale_x,
            .source_per_destination_y = 1.0f / scale_y,
            .offset_x = wrapped(std::int64_t{fit.tiled->x} -
                                    (start.x - static_cast<std::int32_t>(requested.min_x())),
                                part->width()),
            .offset_y = wrapped(std::int64_t{fit.tiled->y} -
                                    (start.y - static_cast<std::int32_t>(requested.min_y())),
                                part->height()),
        };
    } else {
        const float left = (static_cast<float>(part->min_x()) - requested.min_x()) * scale_x;
        const float top = (static_cast<float>(part->min_y()) - requested.min_y()) * scale_y;
        destination = {{item_origin.x + left, item_origin.y + top},
                       {static_cast<float>(part->width()) * scale_x,
                        static_cast<float>(part->height()) * scale_y}};
    }
    const PhysicalRectI16 in_buffer =
        rotated_rect(to_whole_pixels(destination), frame_.window_size, frame_.rotation);
    processor_.process_target_texture(args, in_buffer, physical_clip());
}

void SceneBuilder::draw_cached_pixmap(const ItemRc&, CachedPixmapSource source) {
    const std::optional<SharedPixelBuffer<Rgba8Pixel>> pixels = source.produce(source.context);
    if (!pixels) {
        return;
    }
    const SharedImageBuffer buffer = SharedImageBuffer::rgba8_premultiplied(*pixels);
    const TextureSource texture = texture_source_of(buffer);
    const FitResult natural = natural_size_fit(buffer.size());
    draw_image_texture({texture, natural.clip_rect, Color{}}, natural.clip_rect.cast<float>(), 1, 1,
                       natural);
}

void SceneBuilder::draw_image_direct(const Image& image) {
    const ImageInner& inner = image.inner();
    const NineSliceImage* nine = inner.as_nine_slice();
    draw_image_impl(nine != nullptr ? nine->inner : inner, natural_size_fit(image.size()), Color{});
}

} // namespace korva
