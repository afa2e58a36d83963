// The two units every geometric value is tagged with. Logical pixels are the unit of
// properties and layout; physical pixels are the unit of the frame buffer. Values of different
// units are different types, so that mixing them without the scale factor does not compile.
#pragma once

namespace korva {

struct LogicalPx {};
struct PhysicalPx {};

} // namespace korva
