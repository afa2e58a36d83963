// ShadowBox: a white card with a rounded border over a soft shadow, a sub-component. Its root
// is a rounded rectangle without fill; the shadow is the card's shape, 2 pixels lower; the
// face lies on it. Its user places the root and binds width and height to the card's size.
//
//   local node  item                  x, y, width, height  values
//   0           BasicBorderRectangle  (the user's)         radius 14, no fill
//   1           BasicBorderRectangle  0, 2, card size      0xffeeeeee, radius 14
//   2           BasicBorderRectangle  0, 0, card size      white, border 0xffe2e8f0 of 2, radius 14
#pragma once

#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/properties/property.h"

#include <cstdint>
#include <optional>

namespace korva {

struct ShadowBox {
    enum Node : std::uint32_t { ROOT = 0, SHADOW = 1, FACE = 2 };

    static constexpr float RADIUS = 14;
    static constexpr float SHADOW_OFFSET = 2;
    static constexpr float BORDER_WIDTH = 2;
    static constexpr Color SHADOW_COLOR = Color::from_argb_encoded(0xffeeeeee);
    static constexpr Color FACE_COLOR = Color::from_argb_encoded(0xffffffff);
    static constexpr Color BORDER_COLOR = Color::from_argb_encoded(0xffe2e8f0);

    BasicBorderRectangle root;
    BasicBorderRectangle shadow;
    BasicBorderRectangle face;

    Property<LogicalLength> width;
    Property<LogicalLength> height;

    SubComponentLink<ShadowBox> link;

    void init(const VRcMapped<ItemTreeVTable, ShadowBox>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the shadow and the face, by node index in the embedding tree; none for
    // other nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
};

} // namespace korva
