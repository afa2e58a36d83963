#include "renderers/software/scene_builder.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "core/items/clip.h"
#include "core/items/item_geometry.h"
#include "core/items/opacity.h"
#include "core/properties/current_binding.h"
#include "core/text/utf8_chars.h"
#include "core/text/white_space.h"
#include "renderers/software/draw_texture_args.h"
#include "renderers/software/fonts/glyph_texture.h"
#include "renderers/software/fonts/matched_font.h"
#include "renderers/software/render_component_items.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

namespace korva {
namespace {

[[noreturn]] void unwrap_none() {
    fatal("called `Option::unwrap()` on a `None` value");
}

PhysicalRectI16 to_whole_pixels(const PhysicalRect& rect) {
    const std::optional<PhysicalRectI16> whole = rect.round().try_cast<std::int16_t>();
    if (!whole) {
        unwrap_none();
    }
    return *whole;
}

PhysicalSizeF32 to_float(PhysicalSizeI16 size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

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

// Whether a text has nothing but whitespace to show.
bool is_blank(std::string_view text) {
    Utf8Chars chars(text);
    while (const std::optional<DecodedChar> c = chars.next()) {
        if (!is_white_space(c->value)) {
            return false;
        }
    }
    return true;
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

ClipContentBox clip_content_box(const LogicalRect& rect, LogicalLength border_width,
                                const LogicalBorderRadius& radius) {
    // Written so that a border width that is not a number counts as 0.
    const float half = std::min(rect.width(), rect.height()) / 2;
    const float border = std::max(0.0f, std::min(border_width.get(), half));
    const auto reduced = [border](float r) { return std::max(r - border, 0.0f); };
    return {rect.deflate(border, border),
            {reduced(radius.top_left), reduced(radius.top_right), reduced(radius.bottom_right),
             reduced(radius.bottom_left)}};
}

SceneBuilder::SceneBuilder(const FrameGeometry& frame, TargetPixelSlice buffer,
                           const PhysicalRegion& region, WindowInner* window)
    : frame_(frame)
    , processor_(buffer, region)
    , current_{LogicalRect::from_size(frame.logical_window_size()), {}, 1.0f}
    , window_(window) {
    // Deeper than the panel's trees, so that a frame allocates its stack once.
    constexpr std::size_t usual_depth = 16;
    state_stack_.reserve(usual_depth);
}

bool SceneBuilder::should_draw(const LogicalRect& rect) const {
    return !rect.is_empty() && current_.alpha > 0.01f && rect.intersects(current_.clip);
}

PhysicalRect SceneBuilder::physical_window_rect(const LogicalRect& rect) const {
    return LogicalRect{rect.origin + current_.offset, rect.size} * frame_.scale_factor;
}

PhysicalRect SceneBuilder::physical_geometry(const LogicalRect& rect) const {
    return rotated_rect(physical_window_rect(rect), to_float(frame_.window_size), frame_.rotation);
}

PhysicalRectI16 SceneBuilder::physical_clip() const {
    const LogicalRect& clip = current_.clip;
    const PhysicalRectI16 in_window = to_whole_pixels(
        LogicalRect{clip.origin + current_.offset, clip.size} * frame_.scale_factor);
    return rotated_rect(in_window, frame_.window_size, frame_.rotation);
}

std::uint8_t SceneBuilder::alpha_byte() const {
    return saturating_cast<std::uint8_t>(std::clamp(current_.alpha * 255.0f, 0.0f, 255.0f));
}

void SceneBuilder::process_rectangle(const PhysicalRect& geometry, DrawRectangleArgs args) {
    args.x = geometry.origin.x;
    args.y = geometry.origin.y;
    args.width = geometry.size.width;
    args.height = geometry.size.height;
    args.rotation = quarter_turns(frame_.rotation);
    args.alpha = alpha_byte();
    processor_.process_rectangle(args, physical_clip());
}

void SceneBuilder::draw_rectangle(RenderRectangleRef item, const ItemRc&, LogicalSize size) {
    const LogicalRect rect = LogicalRect::from_size(size);
    if (!should_draw(rect)) {
        return;
    }
    process_rectangle(physical_geometry(rect), {.background = item.vtable()->background(item)});
}

void SceneBuilder::draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc&,
                                         LogicalSize size) {
    const LogicalRect rect = LogicalRect::from_size(size);
    if (!should_draw(rect)) {
        return;
    }
    const RenderBorderRectangleVTable& table = *item.vtable();
    const PhysicalRect geometry = physical_geometry(rect);
    const float limit = std::min(geometry.width(), geometry.height()) / 2;
    const PhysicalBorderRadius radius =
        rotated_radius(table.border_radius(item) * frame_.scale_factor, frame_.rotation);
    const float border_width = table.border_width(item).get() * frame_.scale_factor.get();
    process_rectangle(geometry,
                      {
                          .background = table.background(item),
                          .border = border_width > 0.01f ? table.border_color(item) : Brush(),
                          .top_left_radius = std::min(radius.top_left, limit),
                          .top_right_radius = std::min(radius.top_right, limit),
                          .bottom_right_radius = std::min(radius.bottom_right, limit),
                          .bottom_left_radius = std::min(radius.bottom_left, limit),
                          .border_width = border_width,
                      });
}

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

Color SceneBuilder::text_color(Color color) const {
    if (current_.alpha < 1.0f) {
        color.alpha = saturating_cast<std::uint8_t>(
            std::clamp(current_.alpha * static_cast<float>(color.alpha), 0.0f, 255.0f));
    }
    return color;
}

void SceneBuilder::draw_text(RenderTextRef item, const ItemRc& self_rc, LogicalSize size) {
    const RenderTextVTable& text = *item.vtable();
    const MatchedFont font(text.font_request(item, self_rc), frame_.scale_factor);
    const SharedString content = text.text(item);
    const LogicalRect rect = LogicalRect::from_size(size);
    if (is_blank(content.as_str()) || !should_draw(rect)) {
        return;
    }
    const Color color = text_color(text.color(item).color());
    const PhysicalRectI16 item_rect = to_whole_pixels(physical_window_rect(rect));
    const std::optional<PhysicalRectI16> clip =
        rotated_rect(item_rect, frame_.window_size, frame_.rotation).intersection(physical_clip());
    if (color.alpha == 0 || !clip) {
        return;
    }
    const PhysicalSizeF32 box = size * frame_.scale_factor;
    const TextAlignment alignment = text.alignment(item);
    const std::int32_t max_lines = text.max_lines(item);
    const TextParagraphLayout paragraph{
        .text = content.as_str(),
        .layout = font.layout(),
        .max_width = saturating_cast<std::int16_t>(box.width),
        .max_height = saturating_cast<std::int16_t>(box.height),
        .horizontal_alignment = alignment.horizontal,
        .vertical_alignment = alignment.vertical,
        .wrap = text.wrap(item),
        .overflow = text.overflow(item),
        .max_lines = max_lines > 0 ? std::optional<std::size_t>(max_lines) : std::nullopt,
    };
    draw_paragraph(paragraph, font.font(), item_rect.origin, *clip, color);
}

void SceneBuilder::draw_string(std::string_view text, const FontRequest& font_request,
                               Color color) {
    const MatchedFont font(font_request, frame_.scale_factor);
    color = text_color(color);
    if (is_blank(text) || color.alpha == 0 || current_.alpha <= 0.01f) {
        return;
    }
    constexpr std::int16_t unbounded = std::numeric_limits<std::int16_t>::max();
    const TextParagraphLayout paragraph{
        .text = text,
        .layout = font.layout(),
        .max_width = unbounded,
        .max_height = unbounded,
    };
    const PhysicalPointI16 origin = to_whole_pixels(physical_window_rect({})).origin;
    draw_paragraph(paragraph, font.font(), origin, physical_clip(), color);
}

void SceneBuilder::draw_paragraph(const TextParagraphLayout& paragraph, const PixelFont& font,
                                  PhysicalPointI16 origin, const PhysicalRectI16& clip,
                                  Color color) {
    const auto draw_glyph = [&](std::uint16_t glyph_id, std::int32_t x, std::int32_t baseline) {
        const PhysicalPointI16 pen{saturating_cast<std::int16_t>(origin.x + x),
                                   saturating_cast<std::int16_t>(origin.y + baseline)};
        std::optional<GlyphTexture> glyph = glyph_texture(font, glyph_id, pen, color);
        if (!glyph) {
            return;
        }
        glyph->args.rotation = quarter_turns(frame_.rotation);
        processor_.process_target_texture(
            glyph->args, rotated_rect(glyph->destination, frame_.window_size, frame_.rotation),
            clip);
    };
    paragraph.layout_lines([&](const LaidOutLine& line) {
        std::int32_t x = line.position.x;
        for (const Glyph& glyph : line.glyphs) {
            draw_glyph(glyph.glyph_id, x + glyph.offset_x, line.baseline_y - glyph.offset_y);
            x += glyph.advance;
        }
        if (line.elision_glyph) {
            draw_glyph(line.elision_glyph->glyph_id, x, line.baseline_y);
        }
    });
}

RenderingResult SceneBuilder::visit_opacity(const Opacity& item, const ItemRc&, LogicalSize) {
    apply_opacity(item.opacity.get());
    return RenderingResult::ContinueRenderingChildren;
}

RenderingResult SceneBuilder::visit_clip(const Clip& item, const ItemRc&, LogicalSize size) {
    if (!item.clip.get()) {
        return RenderingResult::ContinueRenderingChildren;
    }
    const ClipContentBox content = clip_content_box(
        LogicalRect::from_size(size), item.border_width.get(), item.logical_border_radius());
    return combine_clip(content.rect, content.radius, LogicalLength(0))
               ? RenderingResult::ContinueRenderingChildren
               : RenderingResult::ContinueRenderingWithoutChildren;
}

bool SceneBuilder::combine_clip(LogicalRect rect, LogicalBorderRadius radius,
                                LogicalLength border_width) {
    const ClipContentBox content = clip_content_box(rect, border_width, radius);
    const std::optional<LogicalRect> common = current_.clip.intersection(content.rect);
    if (!common) {
        current_.clip = LogicalRect{};
        return false;
    }
    current_.clip = *common;
    if (!content.radius.is_zero()) {
        enter_rounded_clip(content);
    }
    return true;
}

void SceneBuilder::enter_rounded_clip(const ClipContentBox& content) {
    // The shape in whole buffer pixels, rounded as the rectangle clip is, with the radii kept
    // within half the shape and cut to whole pixels as a rounded rectangle's are.
    const PhysicalRect geometry = physical_geometry(content.rect);
    const PhysicalRectI16 rect = to_whole_pixels(geometry);
    const PhysicalBorderRadius radius =
        rotated_radius(content.radius * frame_.scale_factor, frame_.rotation);
    const float half = std::min(geometry.width(), geometry.height()) / 2;
    const auto limit = static_cast<std::int16_t>(std::min(rect.width(), rect.height()) / 2);
    const auto clamp = [half, limit](float r) {
        return std::clamp<std::int16_t>(saturating_cast<std::int16_t>(std::min(r, half)), 0, limit);
    };
    const PhysicalBorderRadiusI16 whole{clamp(radius.top_left), clamp(radius.top_right),
                                        clamp(radius.bottom_right), clamp(radius.bottom_left)};
    if (whole.is_zero()) {
        return;
    }
    RoundedClipStack& clips = processor_.rounded_clips();
    clips.push({rect, whole});
    current_.rounded_clips = static_cast<std::uint8_t>(clips.depth());
}

void SceneBuilder::translate(LogicalVector distance) {
    current_.offset += distance;
    current_.clip.origin -= distance;
}

void SceneBuilder::restore_state() {
    if (state_stack_.empty()) {
        unwrap_none();
    }
    current_ = state_stack_.back();
    state_stack_.pop_back();
    processor_.rounded_clips().set_depth(current_.rounded_clips);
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

ItemFilterResult SceneBuilder::filter_item(const ItemRc& item, WindowAdapter& window_adapter) {
    const LogicalRect geometry = item.geometry();
    const LogicalRect bounds = current_binding_storage::set(
        nullptr, [&] { return bounding_rect(item, geometry, window_adapter); });
    return {geometry, bounds.intersects(current_.clip)};
}

WindowInner& SceneBuilder::window() {
    if (window_ == nullptr) {
        unwrap_none();
    }
    return *window_;
}

void render_component_to_buffer(const ItemTreeRc& component, WindowAdapter& window_adapter,
                                const FrameGeometry& frame, TargetPixelSlice buffer,
                                const PhysicalRegion& region, LogicalPoint origin) {
    SceneBuilder builder(frame, buffer, region);
    render_component_items(component, builder.as_item_renderer(), origin, window_adapter);
}

} // namespace korva
