// The names the runtime measures with: every geometric type in logical pixels (f32) and in
// physical pixels, as f32 during computation and as the integer forms of the renderer (i16 for
// its regions and commands, i32, and u32 for buffer sizes).
//
// The float physical size is PhysicalSizeF32, because PhysicalSize is the window interface's
// u32 record (window_geometry.h).
#pragma once

#include "core/geometry/border_radius.h"
#include "core/geometry/box2d.h"
#include "core/geometry/edges.h"
#include "core/geometry/length.h"
#include "core/geometry/point2d.h"
#include "core/geometry/rect.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/size2d.h"
#include "core/geometry/transform2d.h"
#include "core/geometry/units.h"
#include "core/geometry/vector2d.h"

#include <cstdint>

namespace korva {

using LogicalLength = Length<float, LogicalPx>;
using LogicalPoint = Point2D<float, LogicalPx>;
using LogicalVector = Vector2D<float, LogicalPx>;
using LogicalSize = Size2D<float, LogicalPx>;
using LogicalRect = Rect<float, LogicalPx>;
using LogicalBox = Box2D<float, LogicalPx>;
using LogicalTransform = Transform2D<float, LogicalPx>;
using LogicalEdges = Edges<float, LogicalPx>;
using LogicalBorderRadius = BorderRadius<float, LogicalPx>;

using PhysicalLength = Length<float, PhysicalPx>;
using PhysicalPoint = Point2D<float, PhysicalPx>;
using PhysicalVector = Vector2D<float, PhysicalPx>;
using PhysicalSizeF32 = Size2D<float, PhysicalPx>;
using PhysicalRect = Rect<float, PhysicalPx>;
using PhysicalBox = Box2D<float, PhysicalPx>;
using PhysicalTransform = Transform2D<float, PhysicalPx>;
using PhysicalBorderRadius = BorderRadius<float, PhysicalPx>;

using PhysicalLengthI16 = Length<std::int16_t, PhysicalPx>;
using PhysicalPointI16 = Point2D<std::int16_t, PhysicalPx>;
using PhysicalVectorI16 = Vector2D<std::int16_t, PhysicalPx>;
using PhysicalSizeI16 = Size2D<std::int16_t, PhysicalPx>;
using PhysicalRectI16 = Rect<std::int16_t, PhysicalPx>;
using PhysicalBoxI16 = Box2D<std::int16_t, PhysicalPx>;
using PhysicalBorderRadiusI16 = BorderRadius<std::int16_t, PhysicalPx>;

using PhysicalLengthI32 = Length<std::int32_t, PhysicalPx>;
using PhysicalPointI32 = Point2D<std::int32_t, PhysicalPx>;
using PhysicalVectorI32 = Vector2D<std::int32_t, PhysicalPx>;
using PhysicalSizeI32 = Size2D<std::int32_t, PhysicalPx>;
using PhysicalRectI32 = Rect<std::int32_t, PhysicalPx>;
using PhysicalBoxI32 = Box2D<std::int32_t, PhysicalPx>;

using PhysicalLengthU32 = Length<std::uint32_t, PhysicalPx>;
using PhysicalPointU32 = Point2D<std::uint32_t, PhysicalPx>;
using PhysicalSizeU32 = Size2D<std::uint32_t, PhysicalPx>;
using PhysicalRectU32 = Rect<std::uint32_t, PhysicalPx>;
using PhysicalBoxU32 = Box2D<std::uint32_t, PhysicalPx>;

} // namespace korva
