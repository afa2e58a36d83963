// Switch: the panel's on/off card, a sub-component. A ShadowBox card 74 high with a label on
// the left and a rounded switch frame on the right. The frame holds a visibility clip with an
// empty rectangle, so the switch's two pictures (the face, image 9, and the check mark,
// image 10, centred in it) show only while `checked` lifts the clip. The touch area reaches
// 12 pixels beyond the frame on every side; a click on it toggles `checked`. Its user sets the
// label's text, `width` and the root's place.
//
//   local node  item                  parent  x, y, width, height
//   0           (card)                -       (the user's), width, 74
//   1, 2        (card)                0       the card's shadow and face
//   3           SimpleText            0       13, (74 - h) / 2, natural size; 0xff473f74, 16 px
//   4           BasicBorderRectangle  0       width - 61, 13, 48, 48; border 0xffcad5e2 2 wide,
//                                             radius 10
//   5           Clip                  4       0, 0, 0, 0; clip while not checked
//   6           TouchArea             4       -12, -12, 72, 72
//   7           ImageItem             5       centred in the frame, natural size; image 9
//   8           ImageItem             7       centred in the face, natural size; image 10
#pragma once

#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/image_item.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "demo/shadow_box.h"

#include <cstdint>
#include <optional>

namespace korva {

struct Switch {
    enum Node : std::uint32_t {
        ROOT = 0,
        LABEL = 3,
        FRAME = 4,
        CLIP = 5,
        TOUCH_AREA = 6,
        FACE = 7,
        CHECK = 8,
    };
    static constexpr float HEIGHT = 74;
    static constexpr float FRAME_SIZE = 48;
    static constexpr float MARGIN = 13;
    static constexpr float TOUCH_MARGIN = 12;

    ShadowBox card;
    SimpleText label;
    BasicBorderRectangle frame;
    Clip clip;
    TouchArea touch_area;
    ImageItem face;
    ImageItem check;

    Property<bool> checked;
    Property<LogicalLength> width;

    SubComponentLink<Switch> link;

    void init(const VRcMapped<ItemTreeVTable, Switch>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the card's children; none for other nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // 74 high.
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings and handlers.
    LogicalLength card_width() const { return width.get(); }
    bool clip_hides_pictures() const;
    void toggle();
};

} // namespace korva
