// ComboBox: the panel's drop-down, a sub-component. A ShadowBox card 108 high with a label over
// a rounded value box that shows the model's row at `current_index` beside a chevron. Lifting
// the finger on the card opens the list (ComboBoxPopup) as a popup of the window that closes on
// a press outside it and takes the focus; touching an entry selects it and closes the list. One
// list is open at a time. Its user sets the label's text, `model`, `width` and the root's place.
//
//   local node  item                  parent  x, y, width, height
//   0           (card)                -       (the user's), width, 108
//   1, 2        (card)                0       the card's shadow and face
//   3           SimpleText            0       13, 13, natural size; 0xff473f74, 16 px
//   4           BasicBorderRectangle  0       13, 47, width - 26, 48; border 0xffcad5e2 2 wide,
//                                             radius 10
//   5           TouchArea             0       0, 0, width, 108; opens the list on a pointer up
//   6           SimpleText            4       12, (48 - h) / 2, natural size; 0xff473f74, 16 px
//   7           ImageItem             4       width - 39 - w, (48 - h) / 2, natural size; image 5
#pragma once

#include "core/base/shared_string.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/input/pointer_event.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/image_item.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/shadow_box.h"
#include "demo/ui/globals.h"

#include <cstdint>
#include <optional>

namespace korva {

struct ComboBox {
    enum Node : std::uint32_t {
        ROOT = 0,
        LABEL = 3,
        VALUE_BOX = 4,
        TOUCH_AREA = 5,
        VALUE_TEXT = 6,
        ARROW = 7,
    };
    static constexpr float HEIGHT = 108;
    static constexpr float MARGIN = 13;
    static constexpr float VALUE_BOX_Y = 47;
    static constexpr float VALUE_BOX_HEIGHT = 48;

    ShadowBox card;
    SimpleText label;
    BasicBorderRectangle value_box;
    TouchArea touch_area;
    SimpleText value_text;
    ImageItem arrow;

    Property<ModelRc<SharedString>> model;
    Property<std::int32_t> current_index;
    Property<LogicalLength> width;
    // The list's popup id while the list is open.
    std::optional<std::uint32_t> popup_id;

    SubComponentLink<ComboBox> link;
    std::optional<Rc<described::SharedGlobals>> globals;

    void init(const VRcMapped<ItemTreeVTable, ComboBox>& self_rc,
              const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the card's children; none for other nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // 108 high.
    LayoutInfo layout_info(Orientation orientation) const;

    // Opens the list; an open one is closed first. Nothing happens outside a window.
    void open_popup();
    // Closes the list, if it is open.
    void close_popup();

    // Bindings and handlers.
    LogicalLength card_width() const { return width.get(); }
    SharedString current_value() const;
    void touch_area_pointer_event(const PointerEvent& event);
    ModelRc<SharedString> popup_model() const;
    std::int32_t popup_current_index() const;
    void popup_chosen(std::int32_t index);
};

} // namespace korva
