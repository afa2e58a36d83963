// ProcessScene: what the scene builder asks of a command processor. Every command is executed
// as soon as it is made; nothing is retained between commands. Rectangles are in buffer pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/draw_rectangle_args.h"
#include "renderers/software/draw_texture_args.h"
#include "renderers/software/gradient_commands.h"
#include "renderers/software/premultiplied_rgba_color.h"
#include "renderers/software/rounded_rectangle.h"
#include "renderers/software/scene_texture.h"

namespace korva {

class ProcessScene {
public:
    // A rectangle with background, border and radii, split into the commands below.
    virtual void process_rectangle(const DrawRectangleArgs& args, const PhysicalRectI16& clip) = 0;
    virtual void process_simple_rectangle(const PhysicalRectI16& rect,
                                          PremultipliedRgbaColor color) = 0;
    virtual void process_rounded_rectangle(const PhysicalRectI16& rect,
                                           const RoundedRectangle& command) = 0;
    virtual void process_linear_gradient(const PhysicalRectI16& rect,
                                         const LinearGradientCommand& command) = 0;
    virtual void process_radial_gradient(const PhysicalRectI16& rect,
                                         const RadialGradientCommand& command) = 0;
    virtual void process_conic_gradient(const PhysicalRectI16& rect,
                                        const ConicGradientCommand& command) = 0;
    // A texture scaled into destination, clipped to clip.
    virtual void process_target_texture(const DrawTextureArgs& args,
                                        const PhysicalRectI16& destination,
                                        const PhysicalRectI16& clip) = 0;
    virtual void process_scene_texture(const PhysicalRectI16& rect,
                                       const SceneTexture& texture) = 0;

protected:
    ~ProcessScene() = default;
};

} // namespace korva
