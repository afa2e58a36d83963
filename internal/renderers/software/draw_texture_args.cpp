/*
 * Turns a request to draw a texture into a command for the visible part of its destination, with
 * the step and start position for reading the source. make_scene_texture clips the destination,
 * maps what was cut off to the source's axes according to the rotation, and works out both in
 * fixed point: steps in 1/256 and offsets in 1/16 of a source pixel. Requests whose numbers do not
 * fit the command's 16-bit fields yield no command, whereas a source with too few bytes is fatal.
 */
#include "renderers/software/draw_texture_args.h"

#include "core/base/fatal.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace korva {
namespace {

[[noreturn]] void slice_index_fatal(std::size_t end, std::size_t length) {
    fatal_fmt("range end index ", end, " out of range for slice of length ", length);
}

// The bytes a texture of this size occupies: full lines but the last, which needs only its
// pixels, and the trailing byte that a distance field's bilinear sampling reads.
std::size_t texture_bytes(TexturePixelFormat format, std::size_t stride, std::size_t width,
                          std::size_t height) {
    // Besides needing no bytes, a zero height would make height - 1 wrap around.
    if (width == 0 || height == 0) {
        return 0;
    }
    const std::size_t trailing = format == TexturePixelFormat::SignedDistanceField ? 1 : 0;
    // With a stride of 10, a width of 8, a height of 3 and 2 bytes per pixel this is (2 * 10 + 8)
    // * 2 = 56 bytes, not 60.
    return ((height - 1) * stride + width) * bytes_per_pixel(format) + trailing;
}

// How much was clipped away on each side of the destination.
struct ClippedAway {
    std::int32_t left, top, right, bottom;
};

// The start offsets along the source's x and y axes: the sides of the buffer rectangle where
// the source's first column and first row appear after a clockwise rotation.
std::pair<std::int32_t, std::int32_t> source_start_offsets(const ClippedAway& c,
                                                           std::uint8_t rotation) {
    switch (rotation & 3) {
    case 1:
        return {c.top, c.right};
    case 2:
        return {c.right, c.bottom};
    case 3:
        return {c.bottom, c.left};
    default:
        return {c.left, c.top};
    }
}

// Source pixels per destination pixel in 1/256: 100 pixels stretched over 200 give 128, one half.
// The minimum of 1 keeps a strongly enlarged source from having a step of zero. The destination is
// a divisor and must not be zero.
std::uint32_t scaled_step(std::uint32_t source, std::int32_t destination) {
    return std::max<std::uint32_t>(source * 256 / static_cast<std::uint32_t>(destination), 1);
}

// The same 1/256 unit from a given ratio. Large ratios stop at 65536, a value that
// make_scene_texture turns down because it does not fit 16 bits.
std::uint32_t tiled_step(float source_per_destination) {
    const float step = source_per_destination * 256;
    return step >= 65536.0f ? 65536
                            : std::max<std::uint32_t>(saturating_cast<std::uint32_t>(step), 1);
}

} // namespace

TextureSource TextureSource::from_static_texture(const StaticTextures& image,
                                                 const StaticTexture& texture) {
    const std::span<const std::uint8_t> all = image.data.as_slice();
    const std::size_t end = std::size_t{texture.index} + texture.data_length();
    // Checked before subspan, which does no bounds check of its own.
    if (end > all.size()) {
        slice_index_fatal(end, all.size());
    }
    const auto width = saturating_cast<std::uint16_t>(texture.rect.width());
    return {
        .data = all.subspan(texture.index, texture.data_length()),
        .format = texture.format,
        .pixel_stride = width,
        .width = width,
        .height = saturating_cast<std::uint16_t>(texture.rect.height()),
    };
}

void check_texture_data(const SceneTexture& texture) {
    const std::size_t needed = texture_bytes(texture.format, texture.pixel_stride,
                                             texture.source_width, texture.source_height);
    // A stride below the width is fatal even when there are enough bytes, since a line could not
    // hold its pixels.
    if (needed > texture.data.size() || texture.pixel_stride < texture.source_width) {
        slice_index_fatal(needed, texture.data.size());
    }
}

std::optional<TextureCommand> make_scene_texture(const DrawTextureArgs& args,
                                                 const PhysicalRectI16& destination,
                                                 const PhysicalRectI16& clip) {
    const std::optional<PhysicalRectI16> clipped = destination.intersection(clip);
    const TextureSource& source = args.source;
    // The size test also protects the remainders by source.width and source.height further down.
    if (!clipped || source.width == 0 || source.height == 0) {
        return std::nullopt;
    }
    const ClippedAway away{
        clipped->min_x() - destination.min_x(), clipped->min_y() - destination.min_y(),
        destination.max_x() - clipped->max_x(), destination.max_y() - clipped->max_y()};
    const auto [start_x, start_y] = source_start_offsets(away, args.rotation);

    // Steps along the source's axes: a quarter turn lays the source's x along the buffer's y.
    const bool transposed = (args.rotation & 1) != 0;
    std::uint32_t dx = 0;
    std::uint32_t dy = 0;
    if (args.tiling) {
        dx = tiled_step(args.tiling->source_per_destination_x);
        dy = tiled_step(args.tiling->source_per_destination_y);
    } else {
        // The division uses the whole destination, not the clipped part, so clipping never changes
        // the scale.
        dx = scaled_step(source.width, transposed ? destination.height() : destination.width());
        dy = scaled_step(source.height, transposed ? destination.width() : destination.height());
    }
    // The steps are tested first, so each product of a 16-bit step and an offset fits 32 bits. A
    // product below 0x100000 is below 0x10000 after the shift by 4 and so fits its field.
    if (dx >= 65536 || dy >= 65536 || dx * static_cast<std::uint32_t>(start_x) >= 0x100000 ||
        dy * static_cast<std::uint32_t>(start_y) >= 0x100000) {
        return std::nullopt;
    }
    // The shift turns 1/256 into 1/16 of a pixel. With a step of 128 and 10 pixels cut off, 1280
    // >> 4 is 80, which is 5 source pixels.
    std::uint32_t off_x = (dx * static_cast<std::uint32_t>(start_x)) >> 4;
    std::uint32_t off_y = (dy * static_cast<std::uint32_t>(start_y)) >> 4;
    if (args.tiling) {
        // Tiles repeat, so the start can be brought back into the first tile.
        off_x = (off_x + 16 * (args.tiling->offset_x % source.width)) % (16u * source.width);
        // With a height of 32, a start of 80 and a tile offset of 40, this is (80 + 16 * 8) % 512
        // = 208, or row 13.
        off_y = (off_y + 16 * (args.tiling->offset_y % source.height)) % (16u * source.height);
    }
    // Can only happen with tiling: a source more than 4096 pixels wide or high allows starts of
    // 65536 and more, even within its first tile.
    if (off_x > 0xFFFF || off_y > 0xFFFF) {
        return std::nullopt;
    }

    TextureCommand command{
        .rect = *clipped,
        .texture =
            {
                .data = source.data,
                .pixel_stride = source.pixel_stride,
                .format = source.format,
                .source_width = source.width,
                .source_height = source.height,
                .extra =
                    {
                        .color = args.color.as_argb_encoded(),
                        .dx = static_cast<std::uint16_t>(dx),
                        .dy = static_cast<std::uint16_t>(dy),
                        .off_x = static_cast<std::uint16_t>(off_x),
                        .off_y = static_cast<std::uint16_t>(off_y),
                        .alpha = args.alpha,
                        .rotation = static_cast<std::uint8_t>(args.rotation & 3),
                    },
            },
    };
    check_texture_data(command.texture);
    return command;
}

} // namespace korva
