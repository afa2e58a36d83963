// The distribution step of box layout: given each cell's bounds, wanted size and stretch, and
// the space along the layout, give every cell a size and a position. Cells first get what they
// want; the difference to the space is then shared out in proportion to stretch, pass by pass,
// each pass stopping at the first cell that reaches its bound.
#pragma once

#include <span>

namespace korva::detail {

// One cell while solving. min, max, pref and stretch are inputs; pos and size are the result.
struct LayoutData {
    float min = 0;
    float max = 0;
    float pref = 0;
    float stretch = 0;
    float pos = 0;
    float size = 0;
};

// Sizes the cells so that, with spacing between consecutive cells, they fill size as far as
// their bounds allow, and places them one after the other from start.
void layout_items(std::span<LayoutData> data, float start, float size, float spacing);

} // namespace korva::detail
