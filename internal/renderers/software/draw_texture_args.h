// DrawTextureArgs: a texture to draw into a destination rectangle, scaled to it or tiled, and
// the set-up that turns it into a SceneTexture over the part that survives the clip.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/graphics/static_textures.h"
#include "renderers/software/scene_texture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace korva {

// Pixels of one texture: `width` × `height` with `pixel_stride` pixels per line.
struct TextureSource {
    std::span<const std::uint8_t> data;
    TexturePixelFormat format = TexturePixelFormat::Rgb;
    std::uint16_t pixel_stride = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    // The pixels of one texture of an embedded image; data that does not cover the texture is
    // a fatal slice error.
    static TextureSource from_static_texture(const StaticTextures& image,
                                             const StaticTexture& texture);
};

// A tiled texture: the step in source pixels per destination pixel on each axis, and the
// source position that the destination's first pixel shows.
struct TextureTiling {
    float source_per_destination_x = 1;
    float source_per_destination_y = 1;
    std::uint32_t offset_x = 0;
    std::uint32_t offset_y = 0;
};

struct DrawTextureArgs {
    TextureSource source;
    // The colour of alpha maps and distance fields, or of a colorized image; transparent for
    // none.
    Color color;
    std::uint8_t alpha = 255;
    std::uint8_t rotation = 0; // clockwise quarter turns of the image in the buffer
    std::optional<TextureTiling> tiling;
};

struct TextureCommand {
    PhysicalRectI16 rect; // the clipped destination, in buffer pixels
    SceneTexture texture;
};

// The command that draws args scaled into destination (buffer pixels), clipped to clip. None
// when nothing is visible, or when a step or a start offset does not fit its fixed-point
// field (a step of 256 source pixels or more per destination pixel, a start beyond 4096
// source pixels).
std::optional<TextureCommand> make_scene_texture(const DrawTextureArgs& args,
                                                 const PhysicalRectI16& destination,
                                                 const PhysicalRectI16& clip);

// Stops with a fatal slice error unless the texture's data covers its source size.
void check_texture_data(const SceneTexture& texture);

} // namespace korva
