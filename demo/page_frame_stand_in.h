// PageFrameStandIn: the first items of every page, until the panel's shared page frame takes
// its place (same nodes, same values). A page is as large as the item that hosts it (its
// `size`, which the page binds); a white 45-pixel header with the page's title and a separator
// line under it sits above the content area, which holds the page's own items. The header and
// the content area are the two cells of a vertical box layout over the page's height, whose
// cache is `layout_cache` (header position and height, content position and height).
//
//   local node  item        parent  x, y, width, height              values
//   0           Empty       -       0, 0, size                       the page's root
//   1           TouchArea   0       0, 0, size                       catches every touch
//   2           Rectangle   0       0, cache[0], width, 45           white
//   3           Empty       0       0, cache[2], width, cache[3]     the content area
//   4           SimpleText  2       12, (45 - h) / 2, natural size   0xff473f74, 22 px, title
//   5           Rectangle   2       0, 44, width, 1                  0xffe2e8f0
#pragma once

#include "core/base/shared_string.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/properties/property.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

struct PageFrameStandIn {
    enum Node : std::uint32_t {
        ROOT = 0,
        TOUCH_AREA = 1,
        HEADER = 2,
        CONTENT = 3,
        TITLE = 4,
        SEPARATOR = 5,
    };
    static constexpr float HEADER_HEIGHT = 45;

    Empty root;
    TouchArea touch_area;
    Rectangle header;
    Empty content;
    SimpleText title;
    Rectangle separator;

    // The page's size; the page binds it.
    Property<LogicalSize> size;
    Property<SharedVector<float>> layout_cache;

    SubComponentLink<PageFrameStandIn> link;

    void init(const VRcMapped<ItemTreeVTable, PageFrameStandIn>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child, std::string_view title_text);

    // The geometry of the frame's own nodes; none for the page's items.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // The content area's size, where the page lays out its items.
    LogicalSize content_size() const;

    SharedVector<float> solve_layout() const;
};

} // namespace korva
