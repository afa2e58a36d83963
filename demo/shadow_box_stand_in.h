// ShadowBoxStandIn: the card behind the form widgets, until the panel's shared ShadowBox takes
// its place (same nodes, same values). A rounded rectangle without fill holding two children
// of its own size: a grey shadow two pixels lower, then the white face with its thin border.
// The widget that embeds it shares its root: the card's root is the widget's root, and the
// shadow and the face are the widget's first two children.
//
//   local node  item                  x, y, width, height  values
//   0           BasicBorderRectangle  (the user's)         radius 14, no fill
//   1           BasicBorderRectangle  0, 2, card size      shadow: 0xffeeeeee, radius 14
//   2           BasicBorderRectangle  0, 0, card size      face: white, border 0xffe2e8f0 2 wide,
//                                                          radius 14
#pragma once

#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"

#include <cstdint>
#include <optional>

namespace korva {

struct ShadowBoxStandIn {
    enum Node : std::uint32_t { ROOT = 0, SHADOW = 1, FACE = 2 };

    BasicBorderRectangle root;
    BasicBorderRectangle shadow;
    BasicBorderRectangle face;

    SubComponentLink<ShadowBoxStandIn> link;

    void init(const VRcMapped<ItemTreeVTable, ShadowBoxStandIn>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The shadow's and the face's rectangles on a card of the given size; none for other
    // nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node, LogicalSize card) const;
};

} // namespace korva
