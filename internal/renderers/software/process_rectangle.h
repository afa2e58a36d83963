// Decomposing a rectangle with a background brush, a border and corner radii into the simpler
// commands of a ProcessScene: gradient commands for a gradient background, one rounded
// rectangle when a corner is rounded, otherwise up to five solid rectangles (the interior and
// four border strips).
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/draw_rectangle_args.h"
#include "renderers/software/process_scene.h"

namespace korva {

void process_rectangle_impl(ProcessScene& scene, const DrawRectangleArgs& args,
                            const PhysicalRectI16& clip);

} // namespace korva
